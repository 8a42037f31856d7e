#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from the Debian source packages of the very
# versions the native build uses, into a folder of include/ and lib/.
# The build is kept under ~/.cache/zuno/web-libs/ (ZUNO_WEB_CACHE), one folder per set of source
# versions, emscripten version and this script, so a clean clone on the same machine reuses it.
# build/web-libs/prefix links to the folder of the current versions.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK="$ROOT/build/web-libs"
JOBS=$(nproc)

# Source package: the installed package whose version we follow.
LIBRARIES=(bullet:libbullet-dev recastnavigation:librecast-dev sqlite3:libsqlite3-dev libsdl2:libsdl2-dev
    imgui:libimgui-dev libstb:libstb-dev)

source_version() {
    dpkg-query -W -f='${source:Version}' "$1"
}

key() {
    local entry
    {
        for entry in "${LIBRARIES[@]}"; do
            echo "${entry%%:*}=$(source_version "${entry#*:}")"
        done
        emcc --version | head -n 1
        cat "$0"
    } | sha256sum | cut -c1-16
}

CACHE=${ZUNO_WEB_CACHE:-$HOME/.cache/zuno/web-libs}
PREFIX="$CACHE/$(key)"
mkdir -p "$WORK"
ln -sfn "$PREFIX" "$WORK/prefix"
if [ -f "$PREFIX/done" ]; then
    echo "the libraries are built already in $PREFIX"
    exit 0
fi

# apt reads the deb-src lines from a configuration of our own under build/, so the system's
# sources stay as they are.
APT="$WORK/apt"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$WORK/src"
cat >"$APT/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_src() {
    apt-get -q -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o APT::Sandbox::User=root "$@"
}

fetch() {
    local name=$1 version=$2 dir
    dir=$(find "$WORK/src" -maxdepth 1 -type d -name "$name-${version%%-*}" | head -n 1)
    if [ -z "$dir" ]; then
        (cd "$WORK/src" && apt_src source "$name=$version" >&2)
        dir=$(find "$WORK/src" -maxdepth 1 -type d -name "$name-*" | head -n 1)
    fi
    echo "$dir"
}

apt_src update 
declare -A SRC
for entry in "${LIBRARIES[@]}"; do
    name=${entry%%:*}
    SRC[$name]=$(fetch "$name" "$(source_version "${entry#*:}")")
done

rm -rf "$PREFIX"
mkdir -p "$PREFIX/include" "$PREFIX/lib"
B="$WORK/obj"
rm -rf "$B"
mkdir -p "$B"
export NODE_PATH=/usr/share/nodejs
FLAGS="-O2"

cmake_lib() {
    local name=$1
    shift
    emcmake cmake -S "${SRC[$name]}" -B "$B/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$FLAGS" \
        -DCMAKE_CXX_FLAGS="$FLAGS" "$@" 
    cmake --build "$B/$name" -j "$JOBS" 
    cmake --install "$B/$name" 
}

# Single precision, as Debian's libBullet*.so (the double build carries a suffix).
cmake_lib bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
cmake_lib recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
# No threads in the page.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

# SQLite's amalgamation is made by its own build (native tools and tclsh), then compiled alone.
mkdir -p "$B/sqlite3"
(cd "$B/sqlite3" && "${SRC[sqlite3]}/configure" --disable-tcl && make -j "$JOBS" sqlite3.c)
# No threads; a file's sync has nowhere to go in the page (the page keeps the save's folder in
# IndexedDB as it changes), and there it would wait on the browser without a frame loop to return to.
emcc $FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_NO_SYNC -c "$B/sqlite3/sqlite3.c" -o "$B/sqlite3/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$B/sqlite3/sqlite3.o"
cp "$B/sqlite3/sqlite3.h" "${SRC[sqlite3]}/src/sqlite3ext.h" "$PREFIX/include/"

# stb: the headers (stb_vorbis.c as stb_vorbis.h, the engine compiles the decoder itself) and one
# unit with the others' implementations, as Debian's libstb carries.
mkdir -p "$PREFIX/include/stb" "$B/stb"
cp "${SRC[libstb]}"/stb_*.h "$PREFIX/include/stb/"
cp "${SRC[libstb]}/stb_vorbis.c" "$PREFIX/include/stb/stb_vorbis.h"
cat >"$B/stb/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
EOF
emcc $FLAGS -I"$PREFIX/include/stb" -c "$B/stb/stb.c" -o "$B/stb/stb.o"
emar rcs "$PREFIX/lib/libstb.a" "$B/stb/stb.o"

# Dear ImGui with the SDL2 and OpenGL3 backends, as Debian's libimgui.a.
IM=${SRC[imgui]}
mkdir -p "$PREFIX/include/imgui/backends" "$B/imgui"
cp "$IM"/*.h "$PREFIX/include/imgui/"
cp "$IM"/backends/imgui_impl_sdl.h "$IM"/backends/imgui_impl_opengl3*.h "$PREFIX/include/imgui/backends/"
for src in "$IM"/imgui.cpp "$IM"/imgui_draw.cpp "$IM"/imgui_tables.cpp "$IM"/imgui_widgets.cpp \
    "$IM"/imgui_demo.cpp "$IM"/backends/imgui_impl_sdl.cpp "$IM"/backends/imgui_impl_opengl3.cpp; do
    em++ $FLAGS -I"$IM" -I"$PREFIX/include/SDL2" -I"$PREFIX/include/stb" -c "$src" \
        -o "$B/imgui/$(basename "$src" .cpp).o" &
done
wait
emar rcs "$PREFIX/lib/libimgui.a" "$B"/imgui/*.o

# Header-only libraries come from the installed Debian packages.
cp -r /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"

touch "$PREFIX/done"
echo "built the libraries into $PREFIX"
