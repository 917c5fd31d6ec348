# A changed count of tracks or classes alone fails to build with messages that name every table
# to change, and the tables as they are build. Run by CTest as
#   cmake -DCXX=... -DSOURCE_DIR=... -DWORK=DIR -P count_checks_test.cmake
# Each case compiles, without linking, the sources that hold a row per track or per class.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/tables.cpp
     "#include \"race/data/track_names.hpp\"\n#include \"race/rules/car_classes.hpp\"\n"
     "#include \"shell/profile_keys_cars.hpp\"\n#include \"shell/profile_keys_champ.hpp\"\n"
     "#include \"shell/profile_keys_tracks.hpp\"\n#include \"tools/tracks/track_styles.hpp\"\n"
     "#include \"modes/champ/champ_rules.hpp\"\n#include \"formats/protocol.hpp\"\n"
     "#include \"tools/assets/manifest.hpp\"\n")
set(sources ${WORK}/tables.cpp ${SOURCE_DIR}/race/data/track_data.cpp ${SOURCE_DIR}/race/rules/car_classes.cpp
            ${SOURCE_DIR}/formats/protocol.cpp)

function(compile_with definitions)
  set(said "")
  set(failed FALSE)
  foreach(source ${sources})
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${definitions} ${source}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(APPEND said "${out}${err}")
    if(NOT status EQUAL 0)
      set(failed TRUE)
    endif()
  endforeach()
  set(failed ${failed} PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()

compile_with("")
if(failed)
  message(FATAL_ERROR "the tables as they are do not build:\n${said}")
endif()

# count, what the build must name (a list of "|"-separated messages)
set(cases
    "-DDURNHOLT_TRACKS=11|race/data/track_names.hpp|tools/tracks/design_tracks.py|tools/tracks/track_styles.hpp|formats/protocol.hpp"
    "-DDURNHOLT_TRACKS=9|race/data/track_names.hpp|tools/tracks/design_tracks.py|tools/tracks/track_styles.hpp|formats/protocol.hpp"
    "-DDURNHOLT_CLASSES=5|race/rules/car_classes.hpp|formats/protocol.hpp")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(POP_FRONT parts definition)
  compile_with(${definition})
  if(NOT failed)
    message(FATAL_ERROR "${definition} built with the tables as they are")
  endif()
  foreach(named IN LISTS parts)
    string(FIND "${said}" "${named}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${definition}: the build did not name ${named}:\n${said}")
    endif()
  endforeach()
endforeach()
