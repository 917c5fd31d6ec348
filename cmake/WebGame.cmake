# The browser build of the game (included by game/CMakeLists.txt when DURNHOLT_WEB is on):
# durnholt.html from the page in web/, with its scripts, and the files it loads: the
# generated pictures and sounds and the DejaVu Sans font at the paths the game reads.
set(web_page_dir ${CMAKE_SOURCE_DIR}/web)
set_target_properties(durnholt PROPERTIES SUFFIX ".html")
set(web_font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(durnholt PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # emcc 3.1.6's HTML minifier fails on this page
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  "SHELL:--shell-file ${web_page_dir}/shell.html"
  "SHELL:--pre-js ${web_page_dir}/pre.js"
  "SHELL:--pre-js ${web_page_dir}/page.js"
  "SHELL:--preload-file ${DURNHOLT_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans.ttf@${web_font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans-Bold.ttf@${web_font_dir}/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file .generated-pictures-and-sounds")
set_property(TARGET durnholt APPEND PROPERTY LINK_DEPENDS
  ${web_page_dir}/shell.html ${web_page_dir}/pre.js ${web_page_dir}/page.js)
