// The tests' own files are compiled with the precompiled header this file is compiled with.
