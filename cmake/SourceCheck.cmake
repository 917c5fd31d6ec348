# A source file that no target lists is never built, and nothing else would say so: after every
# area has declared its targets, the configure step fails naming each C or C++ file under a
# source folder that no target of this build lists. A file that only another build compiles
# (the browser build's, a sanitizer's) is named by durnholt_built_elsewhere() in its folder's
# CMakeLists.txt.

# Files of this folder that another configuration of the build compiles, not this one.
function(durnholt_built_elsewhere)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY DURNHOLT_BUILT_ELSEWHERE ${path})
  endforeach()
endfunction()

function(_durnholt_listed_sources dir out)
  set(listed)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "\\$<")
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${base})
        list(APPEND listed ${path})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    _durnholt_listed_sources(${subdir} below)
    list(APPEND listed ${below})
  endforeach()
  set(${out} ${listed} PARENT_SCOPE)
endfunction()

# Fails the configure step when a file under one of `folders` (relative to the source tree) is
# listed by no target.
function(durnholt_check_sources)
  _durnholt_listed_sources(${CMAKE_SOURCE_DIR} listed)
  get_property(elsewhere GLOBAL PROPERTY DURNHOLT_BUILT_ELSEWHERE)
  set(unlisted)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/*.cc ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    list(FILTER found EXCLUDE REGEX "/node_modules/")  # the browser tests' own packages
    foreach(file ${found})
      if(NOT file IN_LIST listed AND NOT file IN_LIST elsewhere)
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${file})
        list(APPEND unlisted ${name})
      endif()
    endforeach()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "These source files are built by no target; add each to its folder's "
                        "CMakeLists.txt (or to durnholt_built_elsewhere() there):\n  ${names}")
  endif()
endfunction()
