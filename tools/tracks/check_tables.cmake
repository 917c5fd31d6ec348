# The checked-in track tables are exactly what the track design writes, and the design script
# writes nothing but where it is told. Run by CTest:
#   cmake -DPYTHON=... -DSCRIPT=.../design_tracks.py -DTABLES=.../race/data -DWORK=<empty dir> -P check_tables.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)

# Calls that are not "one output folder" print the usage and write nothing: argument, status.
set(calls "--help|0" "-h|0" "|2" "--bogus|2" "--out|2" "${WORK}/out extra|2" "${WORK}/missing|2")
foreach(call IN LISTS calls)
  string(REPLACE "|" ";" parts "${call}")
  list(GET parts 0 args)
  list(GET parts 1 expected)
  separate_arguments(args)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} ${args} WORKING_DIRECTORY ${WORK}/out RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected OR NOT "${out}${err}" MATCHES "^usage: ")
    message(FATAL_ERROR "design_tracks.py ${args}: status ${status} (expected ${expected}), said: ${out}${err}")
  endif()
  file(GLOB written ${WORK}/out/*)
  if(written)
    message(FATAL_ERROR "design_tracks.py ${args} wrote ${written}")
  endif()
endforeach()

execute_process(COMMAND ${PYTHON} ${SCRIPT} ${WORK}/out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "design_tracks.py failed with status ${status}")
endif()
foreach(table outline_table.hpp paths_table.hpp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/out/${table} ${TABLES}/${table}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "race/data/${table} is not what tools/tracks/design_tracks.py writes "
                        "(compare with ${WORK}/out/${table}; run the script on race/data)")
  endif()
endforeach()
