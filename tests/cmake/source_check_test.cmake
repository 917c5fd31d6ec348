# A source file that no target lists fails the configure step with its name, and the same tree
# configures once the file is listed. Run by CTest as
#   cmake -DSOURCE_CHECK=cmake/SourceCheck.cmake -DWORK=DIR -P source_check_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree/area/inner)
file(WRITE ${WORK}/tree/area/listed.cpp "int listed() { return 1; }\n")
file(WRITE ${WORK}/tree/area/inner/forgotten.cpp "int forgotten() { return 2; }\n")
file(WRITE ${WORK}/tree/area/other_build.cpp "int otherBuild() { return 3; }\n")

function(configure_tree listed_sources expect_success)
  file(WRITE ${WORK}/tree/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\nproject(check LANGUAGES NONE)\n"
       "include(${SOURCE_CHECK})\nadd_subdirectory(area)\ndurnholt_check_sources(area)\n")
  file(WRITE ${WORK}/tree/area/CMakeLists.txt
       "add_custom_target(area SOURCES ${listed_sources})\ndurnholt_built_elsewhere(other_build.cpp)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/build-${expect_success}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

configure_tree("listed.cpp" no)
if(status EQUAL 0 OR NOT said MATCHES "built by no target" OR NOT said MATCHES "area/inner/forgotten.cpp"
   OR said MATCHES "listed.cpp" OR said MATCHES "other_build.cpp")
  message(FATAL_ERROR "an unlisted file was not named (status ${status}):\n${said}")
endif()
configure_tree("listed.cpp inner/forgotten.cpp" yes)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a tree with every file listed failed to configure:\n${said}")
endif()
