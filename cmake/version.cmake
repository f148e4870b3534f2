# The version and its release date, written once, in the newest entry of the package's changelog;
# the programs' --version, the package, the manual pages and the AppStream release take them
# from there. Sets MANDELBROT_VERSION and MANDELBROT_RELEASE_DATE (YYYY-MM-DD).

set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
# A tree without debian/, such as the sources exported alone, still builds, as a plain version
# of the day it is built (or of SOURCE_DATE_EPOCH).
if(NOT EXISTS ${changelog})
  set(MANDELBROT_VERSION 0.0)
  string(TIMESTAMP MANDELBROT_RELEASE_DATE "%Y-%m-%d" UTC)
  message(STATUS "No debian/changelog to take the version from: version ${MANDELBROT_VERSION}")
  return()
endif()

file(STRINGS ${changelog} changelog_lines REGEX "^(mandelbrot \\(| -- )")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
list(GET changelog_lines 0 changelog_heading)
list(GET changelog_lines 1 changelog_trailer)
string(REGEX MATCH "^mandelbrot \\(([0-9.]+)\\)" matched "${changelog_heading}")
set(MANDELBROT_VERSION ${CMAKE_MATCH_1})
# The date of that entry, "Thu, 24 Dec 2026 02:45:00 +0000", as 2026-12-24.
string(REGEX MATCH ", 0?([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " matched "${changelog_trailer}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
foreach(part day month)
  if(${part} LESS 10)
    string(PREPEND ${part} 0)
  endif()
endforeach()
set(MANDELBROT_RELEASE_DATE ${year}-${month}-${day})
