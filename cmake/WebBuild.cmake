# The browser build (DURNHOLT_WEB): Debian's emscripten, with the libraries that
# scripts/web/build-libs built from Debian's source packages into DURNHOLT_WEB_PREFIX, and the
# pictures and sounds the native build generated in DURNHOLT_WEB_ASSETS. `make web` passes both.
set(DURNHOLT_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (scripts/web/build-libs prints it)")
set(DURNHOLT_WEB_ASSETS "" CACHE PATH "The generated assets folder of the native build")
if(NOT EXISTS "${DURNHOLT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "DURNHOLT_WEB_PREFIX (${DURNHOLT_WEB_PREFIX}) holds no web libraries: run scripts/web/build-libs")
endif()
# A build folder configured before on another prefix (other library versions or build options)
# finds every library afresh, not at the paths of the former prefix that its cache remembers.
get_filename_component(web_cache_root ${DURNHOLT_WEB_PREFIX} DIRECTORY)
get_cmake_property(cached_names CACHE_VARIABLES)
foreach(name IN LISTS cached_names)
  if(NOT name STREQUAL "DURNHOLT_WEB_PREFIX" AND "${${name}}" MATCHES "^${web_cache_root}/web-"
     AND NOT "${${name}}/" MATCHES "^${DURNHOLT_WEB_PREFIX}/")
    unset(${name} CACHE)
  endif()
endforeach()
# Ahead of emscripten's own sysroot, whose SDL2 package would ask for its download-only port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${DURNHOLT_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${DURNHOLT_WEB_PREFIX})
set(SDL2_DIR ${DURNHOLT_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2's package of the web libraries" FORCE)

# The game has no exceptions and one thread; the browser has no native C++ library of ours.
add_compile_options(-fno-exceptions)
# A phone downloads the code before the first screen, so it is built (and optimised at the link)
# for size; the race keeps its 60 frames a second in a phone's browser (bench/web/run), and it
# drives the same to the bit, as floating point is not reordered at any level.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image decodes PNG and JPEG with the stb_image it ships, yet its package file still asks
# for libpng and libjpeg: empty stand-ins answer it.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
add_library(durnholt_web_sdl INTERFACE)
target_link_libraries(durnholt_web_sdl INTERFACE SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static
                      SDL2::SDL2-static)

# dr_mp3 and dr_wav from SDL2_mixer's source: the sound decoders of the browser build.
add_library(durnholt_web_decoders INTERFACE)
target_include_directories(durnholt_web_decoders SYSTEM INTERFACE ${DURNHOLT_WEB_PREFIX}/include)

# GoogleTest from Debian's source package, for the logic tests that run under node.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The tests' programs run under node; a node with fetch of its own cannot load a local .wasm.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
