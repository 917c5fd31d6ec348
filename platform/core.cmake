# The platform core: display tree, motion, input, rendering, native dialogs, device,
# adverts, leaderboards and the two backends.
if(NOT DURNHOLT_WEB)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
endif()

file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/display/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/motion/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/input/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/native/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/device/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ads/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/leaderboards/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/*.cpp)
# The browser backend's files: its main loop and page go into the browser build; its HTTP
# client and sound decoder stand in for the net and audio services' own (their CMakeLists).
list(FILTER core_sources EXCLUDE REGEX "/backends/web/")
if(DURNHOLT_WEB)
  list(APPEND core_sources ${CMAKE_CURRENT_SOURCE_DIR}/backends/web/browser_page.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/backends/web/browser_storage.cpp)
endif()
add_library(durnholt_platform STATIC ${core_sources} ${CMAKE_CURRENT_SOURCE_DIR}/platform.cpp)
target_include_directories(durnholt_platform PUBLIC ${CMAKE_SOURCE_DIR})
# The leaderboards client sends the requests formats/protocol.hpp declares.
target_link_libraries(durnholt_platform PRIVATE durnholt_formats)
if(DURNHOLT_WEB)
  target_link_libraries(durnholt_platform PUBLIC durnholt_log durnholt_web_sdl)
  target_link_options(durnholt_platform INTERFACE -lidbfs.js)
else()
  target_link_libraries(durnholt_platform PUBLIC durnholt_log PRIVATE PkgConfig::SDL2)
endif()
foreach(service durnholt_store durnholt_files durnholt_audio durnholt_net)
  if(TARGET ${service})
    target_link_libraries(durnholt_platform PUBLIC ${service})
  endif()
endforeach()
