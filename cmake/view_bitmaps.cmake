# The view area's two bitmaps are made at build time from their text sources
# (resources/glyphs.txt, resources/ramps.txt) and embedded through resources/view_bitmaps.rc.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LUMIVOX_BITMAP_DIR ${CMAKE_BINARY_DIR}/resources)
set(bitmap_tool ${CMAKE_SOURCE_DIR}/resources/make_bitmaps.py)
file(MAKE_DIRECTORY ${LUMIVOX_BITMAP_DIR})
foreach(kind glyphs ramps)
  add_custom_command(OUTPUT ${LUMIVOX_BITMAP_DIR}/${kind}.bmp
    COMMAND Python3::Interpreter ${bitmap_tool} ${kind} ${CMAKE_SOURCE_DIR}/resources/${kind}.txt
            ${LUMIVOX_BITMAP_DIR}/${kind}.bmp
    DEPENDS ${bitmap_tool} ${CMAKE_SOURCE_DIR}/resources/${kind}.txt
    COMMENT "Drawing ${kind}.bmp from its text source")
endforeach()
set(LUMIVOX_VIEW_BITMAPS ${LUMIVOX_BITMAP_DIR}/glyphs.bmp ${LUMIVOX_BITMAP_DIR}/ramps.bmp)
add_custom_target(view_bitmaps DEPENDS ${LUMIVOX_VIEW_BITMAPS})

# Gives target the two bitmaps: rc_file is the resource script that names them.
function(lumivox_embed_view_bitmaps target rc_file)
  target_sources(${target} PRIVATE ${rc_file})
  target_include_directories(${target} PRIVATE ${LUMIVOX_BITMAP_DIR})
  set_source_files_properties(${rc_file} TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS "${LUMIVOX_VIEW_BITMAPS}")
  add_dependencies(${target} view_bitmaps)
endfunction()
