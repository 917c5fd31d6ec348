# The browser build of the game (included by game/CMakeLists.txt when DURNHOLT_WEB is on):
# durnholt.html from the page in web/, with its scripts, and the files it loads first: the
# pictures the start-up's interlude draws. The rest of the asset folder, with the fonts, is split
# into late parts (asset-parts/parts), fetched when the game needs them or just after the start
# (scripts/web/split-assets).
set(web_page_dir ${CMAKE_SOURCE_DIR}/web)
set(web_asset_parts ${CMAKE_BINARY_DIR}/asset-parts)
# Debian's DejaVu fonts in two cuts (scripts/web/subset-fonts), the Latin letters and the other
# scripts', both late parts of the asset folder (fonts/latin/, fonts/).
set(web_font_dir /usr/share/fonts/truetype/dejavu)
set(web_fonts ${CMAKE_BINARY_DIR}/font-cuts)
if(NOT EXISTS ${web_fonts}/fonts/latin/DejaVuSans-Bold.ttf)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web/subset-fonts ${web_font_dir} ${web_fonts}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
set(web_split_assets ${CMAKE_SOURCE_DIR}/scripts/web/split-assets ${DURNHOLT_WEB_ASSETS} ${web_asset_parts}
    ${web_fonts})
# Split once at configure time too, so the files the link depends on are there for its rules.
if(NOT EXISTS ${web_asset_parts}/first.stamp OR NOT EXISTS ${web_asset_parts}/parts/fonts.pack)
  execute_process(COMMAND ${web_split_assets} COMMAND_ERROR_IS_FATAL ANY)
endif()
# Run on every build; it rewrites only what changed, and first.stamp only when the first load did.
add_custom_target(web_asset_parts ALL
  COMMAND ${web_split_assets}
  BYPRODUCTS ${web_asset_parts}/first.stamp ${web_asset_parts}/parts/index.json
  VERBATIM)
add_dependencies(durnholt web_asset_parts)
set_target_properties(durnholt PROPERTIES SUFFIX ".html")
target_link_options(durnholt PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # emcc 3.1.6's HTML minifier fails on this page
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  "SHELL:--shell-file ${web_page_dir}/shell.html"
  "SHELL:--pre-js ${web_page_dir}/pre.js"
  "SHELL:--pre-js ${web_page_dir}/page.js"
  "SHELL:--js-library ${web_page_dir}/pixel_budget.js"
  "SHELL:--preload-file ${web_asset_parts}/first@/assets")
set_property(TARGET durnholt APPEND PROPERTY LINK_DEPENDS
  ${web_page_dir}/shell.html ${web_page_dir}/pre.js ${web_page_dir}/page.js ${web_page_dir}/pixel_budget.js
  ${web_asset_parts}/first.stamp)
