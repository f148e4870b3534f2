// Reading a replay script from a file, as the replay tool reads its script and the viewer the
// recording it plays: line by line, as the steps are taken.
#pragma once

#include <memory>
#include <string>

#include "script/script.h"

// The steps of the script in the file at path, or on standard input for "-". A refusal is a
// ScriptError that names where the script came from: "cannot read PATH: why" (at once, for a
// file that cannot be opened, a directory, or a device that is neither a file nor a pipe; or
// when a read fails), or "PATH: line N: what is wrong" ("standard input: line N: ...") when
// that line is reached. A script that comes as bytes is refused by parseScript alone, "line N:
// what is wrong", and its reader names it.
std::unique_ptr<StepSource> openScriptFile(const std::string& path);

// The whole text of the script in the file at path ("-": standard input), read through to its
// end as a script: refused as openScriptFile's steps are, at its first line that is wrong.
std::string readScriptFile(const std::string& path);
