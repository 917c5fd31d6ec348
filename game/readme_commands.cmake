# The README's table of runner commands is the one the game prints: run by CTest as
#   cmake -DGAME=build/durnholt -DREADME=README.md -P readme_commands.cmake
execute_process(COMMAND ${GAME} --commands RESULT_VARIABLE status OUTPUT_VARIABLE table)
if(NOT status EQUAL 0 OR NOT table MATCHES "^\\| command \\| does \\|\n")
  message(FATAL_ERROR "durnholt --commands: status ${status}, printed: ${table}")
endif()
file(READ ${README} readme)
string(FIND "${readme}" "${table}" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md's command table is not what `durnholt --commands` prints:\n${table}")
endif()
