# The player, one library per subsystem folder: <folder>_core holds the folder's
# window-free rules (built natively too, so they are unit-tested fast), <folder>_win its
# Win32 code. Each library links only what lies below it:
#
#   app_win ──> settings_win, files_win, playback_win, display_win, emu_win
#   files_win ──> playback_win ──> settings_win, display_win, emu_win
#   display_win ──> emu_win
#   every *_win ──> app_toolkit (window classes, the main object, shell state) and its core
#   app_core ──> settings_core, emu_core, display_core
#   display_core ──> settings_core, files_core, snesapu_interface
#   playback_core ──> settings_core, display_core
#   emu_core ──> files_core (Script700 looks beside the current file)
#   files_core, emu_core ──> snesapu_interface (the library's interface and file layout)
#
# Core libraries never link a Win32 library. Every build checks the includes against these
# links (cmake/check_layers.cmake), so a header used against the arrows fails the build.
# The one call against them, the transport asking the play list what follows an ended
# item, goes through a handler that start-up installs (playback/transport.h).
#
# The sources are globbed per folder, so a new file is picked up without editing this;
# a folder without sources yet becomes an empty interface library.

# Further arguments name sources of the folder that belong to no library.
function(lumivox_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(left_out ${ARGN})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${left_out})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

function(lumivox_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

foreach(folder settings display emu files playback app)
  lumivox_library(${folder}_core ${folder}/core)
endforeach()
lumivox_link(emu_core files_core snesapu_interface)
lumivox_link(files_core snesapu_interface)
lumivox_link(display_core settings_core files_core snesapu_interface)
lumivox_link(playback_core settings_core display_core)
lumivox_link(app_core settings_core emu_core display_core)

if(WIN32)
  lumivox_library(app_toolkit app/toolkit)
  lumivox_link(app_toolkit app_core files_core user32 gdi32 comdlg32)

  foreach(folder settings display emu files playback)
    lumivox_library(${folder}_win ${folder})
  endforeach()
  lumivox_library(app_win app app/main.cpp)
  lumivox_link(emu_win emu_core files_core snesapu_interface version)
  lumivox_link(settings_win settings_core playback_core files_core app_toolkit winmm)
  lumivox_link(display_win display_core playback_core emu_win app_toolkit gdi32)
  lumivox_link(playback_win playback_core files_core settings_win display_win emu_win app_toolkit
    winmm)
  lumivox_link(files_win files_core playback_win settings_win app_toolkit comdlg32 shell32)
  lumivox_link(app_win app_core settings_win files_win playback_win display_win emu_win
    app_toolkit user32)

  include(cmake/view_bitmaps.cmake)
  if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
    add_executable(Lumivox WIN32 ${CMAKE_SOURCE_DIR}/app/main.cpp)
    lumivox_embed_view_bitmaps(Lumivox ${CMAKE_SOURCE_DIR}/resources/lumivox.rc)
    target_link_libraries(Lumivox PRIVATE app_win)
    set_target_properties(Lumivox PROPERTIES OUTPUT_NAME Lumivox
      RUNTIME_OUTPUT_DIRECTORY ${LUMIVOX_DIST_DIR})
  endif()
endif()

# The links above are the rule for includes as well: a file may include the headers of its
# own library and of the libraries that library links, directly or through others.
# cmake/check_layers.cmake holds every player file to that on every build.
function(lumivox_uses library out)
  set(found ${library})
  set(pending ${library})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links})
      if(TARGET ${link} AND NOT link IN_LIST found)
        list(APPEND found ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(layers "")
foreach(folder settings display emu files playback app)
  foreach(library ${folder}_core ${folder}_win)
    if(TARGET ${library})
      lumivox_uses(${library} uses)
      string(APPEND layers "set(${library}_uses ${uses})\n")
    endif()
  endforeach()
endforeach()
if(TARGET app_toolkit)
  lumivox_uses(app_toolkit uses)
  string(APPEND layers "set(app_toolkit_uses ${uses})\n")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/player_layers.cmake "${layers}")
add_custom_target(player_layers ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DLAYERS=${CMAKE_BINARY_DIR}/player_layers.cmake -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking the player's includes against its module links"
  VERBATIM)
