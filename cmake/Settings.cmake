# Build settings of the game: the addresses and identifiers a publisher fills in.
# They are CMake cache variables, so `cmake -DDURNHOLT_SERVER_URL=...` changes them;
# there is no configuration file at run time.
set(DURNHOLT_SERVER_URL "http://127.0.0.1:8088" CACHE STRING "Base address of the online race service")
set(DURNHOLT_BANNER_UNIT "house-banner-1" CACHE STRING "Advert unit id of the banner")
set(DURNHOLT_INTERSTITIAL_UNIT "house-interstitial-1" CACHE STRING "Advert unit id of the interstitial")
set(DURNHOLT_STORE_ID "com.durnholt.dirtoval" CACHE STRING "Store identifier of the game")
set(DURNHOLT_STORE_URL "https://durnholt.example/store/com.durnholt.dirtoval" CACHE STRING "Store page of the game")
set(DURNHOLT_SOCIAL_URL "https://durnholt.example/social" CACHE STRING "The maker's social-media page")
set(DURNHOLT_MOREGAMES_URL "${DURNHOLT_SERVER_URL}/apps/android.asp?game=marlok2" CACHE STRING
    "The maker's more-games page (the race service serves one)")
set(DURNHOLT_DOWNLOAD_URL "https://durnholt.example/download" CACHE STRING "The game's download page")
set(DURNHOLT_APPLINK_SCHEME "dhgame" CACHE STRING "App-link scheme word of the more-games page (six letters)")
set(DURNHOLT_PACKAGE_PREFIX "com.durnholt." CACHE STRING "The maker's package prefix for store identifiers")
set(DURNHOLT_LEADERBOARD_PREFIX "durnholt-track-" CACHE STRING "Leaderboard id of track n is this prefix followed by n")

configure_file(${CMAKE_SOURCE_DIR}/settings/build_settings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.hpp @ONLY)
add_library(durnholt_settings INTERFACE)
target_include_directories(durnholt_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
