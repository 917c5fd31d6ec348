# Box2D compiled by the game itself, from Debian's source package, in the desktop and the
# browser build alike: the same source, the same patch and the same flags everywhere, so a race
# steps the same to the bit on every build (design.md, "Determinism").
#
# scripts/box2d-source brings the source into ~/.cache/durnholt/box2d-<version> (once per
# machine); the configure step copies it into the build tree and applies
# cmake/box2d-portable.patch there: the rotations' sine, cosine and arc tangent become the
# game's portable ones (race/engine/physics/box2d_trig.cpp), new contact pairs are handed on
# sorted by their proxies, and the step's profile timers read no clock (a third of a step's
# time went to them). The pristine cache is never changed.
set(DURNHOLT_BOX2D_SOURCE "" CACHE PATH "An unpacked Box2D 2.4 source tree (default: fetched by scripts/box2d-source)")
if(NOT DURNHOLT_BOX2D_SOURCE)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/box2d-source
                  OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Box2D's source could not be fetched (scripts/box2d-source)")
  endif()
  string(REGEX REPLACE ".*\n" "" fetched "${fetched}")
  set(DURNHOLT_BOX2D_SOURCE "${fetched}" CACHE PATH "" FORCE)
endif()

set(box2d_patch ${CMAKE_SOURCE_DIR}/cmake/box2d-portable.patch)
set(box2d_tree ${CMAKE_BINARY_DIR}/box2d)
file(SHA256 ${box2d_patch} patch_hash)
set(box2d_stamp "${DURNHOLT_BOX2D_SOURCE} ${patch_hash}")
if(EXISTS ${box2d_tree}/.patched)
  file(READ ${box2d_tree}/.patched applied)
endif()
if(NOT applied STREQUAL box2d_stamp)
  file(REMOVE_RECURSE ${box2d_tree})
  file(COPY ${DURNHOLT_BOX2D_SOURCE}/include ${DURNHOLT_BOX2D_SOURCE}/src DESTINATION ${box2d_tree})
  execute_process(COMMAND patch -p1 -s -i ${box2d_patch} WORKING_DIRECTORY ${box2d_tree} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/box2d-portable.patch does not apply to ${DURNHOLT_BOX2D_SOURCE}")
  endif()
  file(WRITE ${box2d_tree}/.patched "${box2d_stamp}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${box2d_patch})

# Every file but the rope (which no race uses; it calls expf).
file(GLOB box2d_sources ${box2d_tree}/src/collision/*.cpp ${box2d_tree}/src/common/*.cpp
     ${box2d_tree}/src/dynamics/*.cpp)
add_library(durnholt_box2d STATIC ${box2d_sources} ${CMAKE_SOURCE_DIR}/race/engine/physics/box2d_trig.cpp)
target_include_directories(durnholt_box2d SYSTEM PUBLIC ${box2d_tree}/include)
target_include_directories(durnholt_box2d PRIVATE ${box2d_tree}/src ${CMAKE_SOURCE_DIR})
target_link_libraries(durnholt_box2d PRIVATE durnholt_maths)
durnholt_deterministic(durnholt_box2d)
target_compile_options(durnholt_box2d PRIVATE -w)  # not our code: its warnings are not ours to mend
