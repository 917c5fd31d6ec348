# The race rules without any drawing: physics world, cars, opponents, laps, clocks, grid and
# the autopilot. The game compiles these sources itself (with the scene); this library lets
# the tests and benchmarks run races without the platform core.
include(${CMAKE_SOURCE_DIR}/shell/profile_keys.cmake)
if(NOT TARGET durnholt_race_core)
  add_library(durnholt_race_core STATIC
    ${CMAKE_SOURCE_DIR}/race/race_clock.cpp
    ${CMAKE_SOURCE_DIR}/race/opponent_driver.cpp
    ${CMAKE_SOURCE_DIR}/race/lap_counter.cpp
    ${CMAKE_SOURCE_DIR}/race/race_setup.cpp
    ${CMAKE_SOURCE_DIR}/race/race_world.cpp
    ${CMAKE_SOURCE_DIR}/race/autopilot.cpp)
  target_include_directories(durnholt_race_core PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(durnholt_race_core PUBLIC durnholt_race_rules durnholt_trackdata durnholt_physics durnholt_formats durnholt_log
                        durnholt_profile_keys)
endif()
