# Run with cmake -P on every build: fails when a player file includes a header of a library
# that its own library does not link, directly or through others. LAYERS names the file,
# written at configure time, that sets <library>_uses for every player library of this build.
cmake_minimum_required(VERSION 3.20)
include(${LAYERS})

# The library a player file belongs to, from its path below the source root; empty for
# files outside the player's folders.
function(library_of path out)
  set(library "")
  if(path MATCHES "^app/toolkit/")
    set(library app_toolkit)
  elseif(path MATCHES "^(app|emu|playback|files|settings|display)/core/")
    set(library ${CMAKE_MATCH_1}_core)
  elseif(path MATCHES "^(app|emu|playback|files|settings|display)/")
    set(library ${CMAKE_MATCH_1}_win)
  endif()
  set(${out} ${library} PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/emu/*.h ${SOURCE_DIR}/emu/*.cpp
  ${SOURCE_DIR}/playback/*.h ${SOURCE_DIR}/playback/*.cpp ${SOURCE_DIR}/files/*.h
  ${SOURCE_DIR}/files/*.cpp ${SOURCE_DIR}/settings/*.h ${SOURCE_DIR}/settings/*.cpp
  ${SOURCE_DIR}/display/*.h ${SOURCE_DIR}/display/*.cpp)
foreach(file ${files})
  library_of(${file} owner)
  # A library this build does not make (the Win32 ones natively) is not checked here.
  if(NOT DEFINED ${owner}_uses)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    library_of(${header} used)
    if(used AND NOT used IN_LIST ${owner}_uses)
      string(APPEND faults "\n  ${file} (${owner}) includes ${header} (${used})")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the direction of the module links:${faults}")
endif()
