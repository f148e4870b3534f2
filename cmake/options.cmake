# The compiler options of the project's own code, on one target, mandelbrot_options, that each
# of its libraries, programs and tools links; code of others built here (GoogleTest from source
# in the web build) keeps its own.
include_guard(GLOBAL)

add_library(mandelbrot_options INTERFACE)
# Pictures must be bit-identical everywhere: no fused multiply-adds, no fast-math.
target_compile_options(mandelbrot_options INTERFACE -ffp-contract=off -fno-fast-math)
target_compile_options(mandelbrot_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                       -Wno-sign-conversion)

option(MANDELBROT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MANDELBROT_SANITIZE)
  target_compile_options(mandelbrot_options INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(mandelbrot_options INTERFACE -fsanitize=address,undefined)
  # A report ends a process with a status of its own, one that no test expects of the program,
  # so a report fails the test that saw it, also from a child process.
  set(SANITIZER_ENVIRONMENT ASAN_OPTIONS=exitcode=86)
endif()

# Coverage-guided fuzzing of the number texts, the replay scripts and the field editor (clang):
# the code the fuzz targets reach is instrumented (fuzz/CMakeLists.txt), and each fuzz target
# links libFuzzer itself.
option(MANDELBROT_FUZZ "Build the libFuzzer targets and run each for a bounded time as a test" OFF)
set(MANDELBROT_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz test runs")
if(MANDELBROT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
endif()
