#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html with the
# game's script, its WebAssembly and its packed data, ready for any static
# web server.
#
#   scripts/build-web.sh
#
# The compiler is Debian's own emscripten. The libraries (SDL2, Lua 5.1,
# libpng, zlib, libmpg123, libzip) are built for the browser from Debian's
# source packages into build-web/deps/ (kept, so a second run only
# rebuilds the game). The data (pictures, sounds, music, maps) is the same
# as on the desktop: it is made by the native tools in build-web/native/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-web
deps=$out/deps
prefix=$deps/prefix
jobs=${KAVUN_JOBS:-$(nproc)}

# ---- What the build needs from Debian ---------------------------------------
bash scripts/install-deps.sh web
# Emscripten's tools are node scripts that use Debian's JavaScript modules,
# which a node from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian ships emscripten's system libraries already built (its cache is
# frozen): nothing of emscripten's own is built or downloaded here.

mkdir -p "$deps" "$prefix/lib" "$prefix/include"
cflags="-O2"

# ---- Libraries from Debian's sources ----------------------------------------
mapfile -t sources < <(bash scripts/debian-source.sh "$deps/src" zlib libpng1.6 lua5.1 libsdl2 mpg123 libzip)
zlib_src=${sources[0]} png_src=${sources[1]} lua_src=${sources[2]}
sdl_src=${sources[3]} mpg123_src=${sources[4]} zip_src=${sources[5]}

# Each library is built once; its stamp names the source it came from.
Built() { [ "$(cat "$deps/$1.stamp" 2>/dev/null)" = "$2" ]; }
Done() { echo "$2" >"$deps/$1.stamp"; }

CMakeDep() {
  local name=$1 src=$2; shift 2
  Built "$name" "$src" && return 0
  echo "== $name (from $(basename "$src"))"
  rm -rf "$deps/build-$name"
  emcmake cmake -S "$src" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build-$name" -j"$jobs" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  cmake --install "$deps/build-$name" >>"$deps/$name.log" 2>&1 || { tail -30 "$deps/$name.log"; exit 1; }
  Done "$name" "$src"
}

# A library compiled file by file into a static archive (for those whose
# own build makes programs or needs files Debian leaves out).
ArchiveDep() {
  local name=$1 lib=$2 c o
  shift 2
  local objects=()
  rm -rf "$deps/build-$name" && mkdir -p "$deps/build-$name"
  for c in "$@"; do
    o=$deps/build-$name/$(basename "${c%.c}").o
    emcc $cflags -c "$c" -o "$o"
    objects+=("$o")
  done
  rm -f "$prefix/lib/$lib"
  emar rcs "$prefix/lib/$lib" "${objects[@]}"
}

# NAME VERSION LIBS INCLUDE-SUBFOLDER
PkgConfigFile() {
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: %s\nDescription: %s for the browser\nVersion: %s\nLibs: -L${prefix}/lib %s\nCflags: -I${prefix}/include%s\n' \
    "$prefix" "$1" "$1" "$2" "$3" "$4" >"$prefix/lib/pkgconfig/$1.pc"
}

# zlib's CMake build wants the Windows resources Debian's source leaves out.
if ! Built zlib "$zlib_src"; then
  echo "== zlib (from $(basename "$zlib_src"))"
  cflags="$cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H" ArchiveDep zlib libz.a "$zlib_src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$zlib_src"/{zlib.h,zconf.h} "$prefix/include/"
  PkgConfigFile zlib 1.2.13 -lz ""
  Done zlib "$zlib_src"
fi
CMakeDep png "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
CMakeDep sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
# CMake measures types in the browser by a compiled probe it misreads:
# the sizes are given.
CMakeDep zip "$zip_src" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# Lua's own makefile builds the interpreter too; the library is its core
# and standard libraries, compiled as C so errors unwind with longjmp as on
# the desktop.
if ! Built lua "$lua_src"; then
  echo "== lua (from $(basename "$lua_src"))"
  lua_files=()
  for c in "$lua_src"/src/*.c; do
    case $(basename "$c") in lua.c | luac.c | print.c) ;; *) lua_files+=("$c") ;; esac
  done
  # Debian's luaconf.h names the platform's folder for Lua's C modules
  # (which the game never loads) in a header its build writes.
  mkdir -p "$prefix/include/lua5.1"
  printf '#define DEB_HOST_MULTIARCH "wasm32-emscripten"\n' >"$prefix/include/lua5.1/lua5.1-deb-multiarch.h"
  cflags="$cflags -DLUA_USE_POSIX -I$prefix/include/lua5.1" ArchiveDep lua liblua5.1.a "${lua_files[@]}"
  cp "$lua_src"/src/{lua.h,luaconf.h,lualib.h,lauxlib.h} "$lua_src"/etc/lua.hpp "$prefix/include/lua5.1/"
  PkgConfigFile lua5.1 5.1.5 -llua5.1 /lua5.1
  Done lua "$lua_src"
fi

# libmpg123 alone (no player, no output library), in plain C for any
# processor: the browser has no assembler of its own. Its configure does not
# know emscripten by name; the host given only has to pass for a 32-bit
# Unix, emconfigure supplies the compiler.
if ! Built mpg123 "$mpg123_src"; then
  echo "== mpg123 (from $(basename "$mpg123_src"))"
  rm -rf "$deps/build-mpg123" && mkdir -p "$deps/build-mpg123"
  (cd "$deps/build-mpg123" &&
    emconfigure "$mpg123_src/configure" --host=wasm32-unknown-linux-gnu --prefix="$prefix" \
      --disable-shared --enable-static --with-cpu=generic_fpu --with-audio=dummy --disable-modules \
      --disable-network CFLAGS="$cflags" >"$deps/mpg123.log" 2>&1 &&
    emmake make -j"$jobs" src/libmpg123/libmpg123.la >>"$deps/mpg123.log" 2>&1) ||
    { tail -30 "$deps/mpg123.log"; exit 1; }
  cp "$deps/build-mpg123/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
  cp "$deps/build-mpg123/src/libmpg123/mpg123.h" "$mpg123_src/src/libmpg123/fmt123.h" "$prefix/include/"
  PkgConfigFile libmpg123 1.31.2 "-lmpg123 -lm" ""
  Done mpg123 "$mpg123_src"
fi

# ---- The data, made by the native tools ---------------------------------------
# KAVUN_WEB_DATA names a native game folder already built (the tests'
# build, in CI) to take the data from instead.
data_dir=${KAVUN_WEB_DATA:-}
if [ -z "$data_dir" ]; then
  echo "== data (native tools in build-web/native)"
  cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF >"$out/native.log" 2>&1 ||
    { tail -30 "$out/native.log"; exit 1; }
  cmake --build "$out/native" --target game_data -j"$jobs" >>"$out/native.log" 2>&1 || { tail -30 "$out/native.log"; exit 1; }
  data_dir=$out/native/game
fi
[ -f "$data_dir/enemy.lua" ] || { echo "$0: no game data in $data_dir" >&2; exit 1; }
# The page's data: the game folder less the desktop's program, what a run
# from it leaves there, and the map editor's files.
rm -rf "$out/stage" && mkdir -p "$out/stage"
cp -r "$data_dir" "$out/stage/game"
rm -rf "$out/stage/game/kavun" "$out/stage/game/tiled" "$out/stage/game"/config.* "$out/stage/game"/kavun.ini \
  "$out/stage/game"/endless_record.txt
(cd "$out/stage" && python3 /usr/share/emscripten/tools/file_packager.py "$out/kavun.data" --preload game@/game \
  --js-output="$out/kavun-data.js" >/dev/null)

# ---- The game ---------------------------------------------------------------------
echo "== game"
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= \
  emcmake cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF \
  >"$out/game.log" 2>&1 || { tail -30 "$out/game.log"; exit 1; }
cmake --build "$out/build" --target kavun -j"$jobs" >>"$out/game.log" 2>&1 ||
  { grep -m20 -A5 "error" "$out/game.log"; exit 1; }
cp "$out/build/game/kavun.js" "$out/build/game/kavun.wasm" "$out/"
cp web/index.html web/page.css web/page.js "$out/"
echo "build-web/index.html is ready: serve build-web/ with any static web server"
