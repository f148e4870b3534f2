# The web edition: the system compiled to WebAssembly by Emscripten, with threads and 128-bit
# SIMD. Included by the top-level CMakeLists.txt when configured through emcmake. The programs
# come out as .js files with their .wasm beside them; the tools among them run under node.

option(MANDELBROT_WEB_SIMD "WebAssembly SIMD128 kernel (off: the portable counter only)" ON)
option(MANDELBROT_WEB_THREADS "Threads (off: the viewer alone, for pages without them)" ON)

# Emscripten's JavaScript optimizer, which node runs as an optimized program links, needs
# Debian's acorn; a node that is not Debian's own finds Debian's modules only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The program ends by an exception, which Emscripten catches only when asked to.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)
if(MANDELBROT_WEB_THREADS)
  # A pthread build must be one throughout, libraries included. Growing the memory under
  # threads makes every view of it be looked up again; the warning says so once per link.
  add_compile_options(-pthread)
  add_link_options(-pthread -Wno-pthreads-mem-growth)
endif()
# SIMD128 on the layer of vector code alone, the fast engine's, which is built once more
# without it for the editions without SIMD (add_layer): the rest of the code is the same in
# every edition with threads, and a module without SIMD must hold no vector instruction at all.
if(MANDELBROT_WEB_SIMD)
  set(MANDELBROT_SIMD_OPTIONS -msimd128)
  set(MANDELBROT_SIMD_LAYERS render_fast)
endif()

# Workers are made ahead, one per logical core and two more (the system's own thread and the
# main program's), since a thread started later waits for the browser's next turn.
set(MANDELBROT_WEB_POOL
    "(typeof navigator!=='undefined'?navigator.hardwareConcurrency:require('os').cpus().length)+2")

# Node runs the tools and the tests; Emscripten's output under Node 18 and later needs its
# own loading of the .wasm, not fetch.
find_program(NODE NAMES node nodejs REQUIRED)
set(WEB_NODE ${NODE} --no-experimental-fetch)

# Programs run under node: the host's files seen directly, and with threads main on a thread of
# its own (so the node main thread stays free to carry out its file and thread requests).
# Each gets an executable launcher of its output's name beside its .js, taking the same
# arguments.
function(mandelbrot_node_programs)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES SUFFIX .js)
    target_link_options(${target} PRIVATE -sNODERAWFS=1)
    if(MANDELBROT_WEB_THREADS)
      target_link_options(${target} PRIVATE -sPROXY_TO_PTHREAD=1
                          "SHELL:-s PTHREAD_POOL_SIZE=\"${MANDELBROT_WEB_POOL}\"")
    endif()
    string(JOIN " " node ${WEB_NODE})
    get_target_property(name ${target} OUTPUT_NAME)
    get_target_property(directory ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT name)
      set(name ${target})
    endif()
    if(NOT directory)
      set(directory ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(launcher ${directory}/${name})
    file(MAKE_DIRECTORY ${directory})
    file(WRITE ${launcher} "#!/bin/sh\n# ${name} of the web build, run by node.\n"
         "exec ${node} \"$(dirname \"$0\")/${name}.js\" \"$@\"\n")
    file(CHMOD ${launcher} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endfunction()

# A program run in a page of the site build-web/www/: main on a thread of its own, so that the
# page's thread never blocks; the program comes out as NAME.js beside the page.
function(mandelbrot_page_program target name page)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
  target_link_options(${target} PRIVATE -sPROXY_TO_PTHREAD=1 -sENVIRONMENT=web,worker
                      "SHELL:-s PTHREAD_POOL_SIZE=\"${MANDELBROT_WEB_POOL}\"")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${page}
      ${WEB_SITE}/)
endfunction()

include(ExternalProject)

# The site, build-web/www/: the page's files and every edition's viewer.
set(WEB_SITE ${CMAKE_BINARY_DIR}/www)

# The build's own tools, built for this machine by its own compiler in a build of their own,
# build-web/host-tools/, once: the edition built apart (below) is handed them.
set(MANDELBROT_HOST_TOOLS "" CACHE PATH "The host tools of the build this edition is part of")
if(MANDELBROT_HOST_TOOLS)
  set(HOST_TOOLS ${MANDELBROT_HOST_TOOLS})
else()
  set(HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
    BINARY_DIR ${HOST_TOOLS}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${HOST_TOOLS}/psf_to_cpp)
endif()
set(PSF_TO_CPP ${HOST_TOOLS}/psf_to_cpp)

# An edition of the site built apart: this project configured once more in build-web/NAME/ with
# the OPTIONS given, building the TARGETS alone, with the host tools of this build. The
# SITE_FILES of its www/ join this site; OUTPUTS names the other files of it that this build
# uses.
function(mandelbrot_web_edition name)
  cmake_parse_arguments(EDITION "" "" "OPTIONS;TARGETS;SITE_FILES;OUTPUTS" ${ARGN})
  set(binary_dir ${CMAKE_BINARY_DIR}/${name})
  list(TRANSFORM EDITION_SITE_FILES PREPEND ${binary_dir}/www/ OUTPUT_VARIABLE built_site_files)
  ExternalProject_Add(${name}_edition
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DBUILD_TESTING=OFF -DMANDELBROT_HOST_TOOLS=${HOST_TOOLS}
      -DCMAKE_UNITY_BUILD=${CMAKE_UNITY_BUILD} ${EDITION_OPTIONS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${EDITION_TARGETS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS host_tools
    BUILD_BYPRODUCTS ${built_site_files} ${EDITION_OUTPUTS})
  list(TRANSFORM EDITION_SITE_FILES PREPEND ${WEB_SITE}/ OUTPUT_VARIABLE site_files)
  add_custom_command(OUTPUT ${site_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${built_site_files} ${WEB_SITE}
    DEPENDS ${built_site_files}
    COMMENT "The ${name} edition's viewers into ${WEB_SITE}")
  add_custom_target(${name}_site_files ALL DEPENDS ${site_files})
endfunction()
