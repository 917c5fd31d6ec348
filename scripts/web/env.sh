# Sourced by the web scripts: where the browser build finds its tools and its libraries.
# Debian's emscripten runs its JavaScript tools on the system node, which must find Debian's
# node modules (acorn and friends) there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The libraries' versions name their cache folder, so a Debian update builds a fresh one and
# every clone on the machine (CI included) shares the built libraries.
web_source_packages=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d sqlite3 libsdl2-mixer)
web_version_of() {  # the candidate version of a binary package, without the epoch and Debian revision
  apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *\([0-9]*:\)\{0,1\}\([^+~-]*\).*/\2/p'
}
web_cache_root=${DURNHOLT_WEB_CACHE:-$HOME/.cache/durnholt}
web_key="sdl$(web_version_of libsdl2-dev)-img$(web_version_of libsdl2-image-dev)-ttf$(web_version_of libsdl2-ttf-dev)"
web_key+="-ft$(web_version_of libfreetype-dev)-box2d$(web_version_of libbox2d-dev)-sqlite$(web_version_of libsqlite3-dev)"
web_key+="-mixer$(web_version_of libsdl2-mixer-dev)-emcc$(web_version_of emscripten)"
# The revision of build-libs' own options (sizes, features left out): a change there names a
# fresh folder too, and the clones still on the former options keep theirs.
web_key+="-small3"
web_prefix=$web_cache_root/web-$web_key
web_sources=$web_cache_root/web-sources-$web_key
