# server/README.md's table of options is what `durnholt-server --help` prints: each row of the
# table, its backticks left out, is a line of the help, in the same order. Run by CTest as
#   cmake -DSERVER=build/durnholt-server -DREADME=server/README.md -P readme_options.cmake
execute_process(COMMAND ${SERVER} --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
if(NOT status EQUAL 0 OR NOT help MATCHES "^usage: durnholt-server")
  message(FATAL_ERROR "durnholt-server --help: status ${status}, printed: ${help}")
endif()
file(READ ${README} readme)

# The lines of a text as a CMake list; a semicolon stands as <semicolon> meanwhile.
function(lines_of text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

lines_of("${help}" help_lines)
set(printed "")
foreach(line IN LISTS help_lines)
  if(line MATCHES "^  --")
    string(APPEND printed "${line}\n")
  endif()
endforeach()

lines_of("${readme}" readme_lines)
set(in_table FALSE)
set(table "")
foreach(line IN LISTS readme_lines)
  if(line STREQUAL "| option | meaning |")
    set(in_table TRUE)
  elseif(in_table AND line MATCHES "^\\| (.+) \\| (.+) \\|$")
    string(APPEND table "  ${CMAKE_MATCH_1}  ${CMAKE_MATCH_2}\n")
  elseif(in_table AND NOT line MATCHES "^\\|---")
    break()
  endif()
endforeach()
string(REPLACE "`" "" table "${table}")
if(NOT table STREQUAL printed OR printed STREQUAL "")
  string(REPLACE "<semicolon>" ";" printed "${printed}")
  string(REPLACE "<semicolon>" ";" table "${table}")
  message(FATAL_ERROR "server/README.md's options table is not what `durnholt-server --help` prints.\n"
                      "The help's options:\n${printed}\nThe README's rows:\n${table}")
endif()
