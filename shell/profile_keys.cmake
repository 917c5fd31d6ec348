# The profile's key declarations and their readers: plain C++ that the race rules read the
# profile through as well as every scene.
add_library(durnholt_profile_keys STATIC ${CMAKE_SOURCE_DIR}/shell/profile_keys.cpp)
target_include_directories(durnholt_profile_keys PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(durnholt_profile_keys PUBLIC durnholt_log)
