#!/usr/bin/env bash
# Builds the Windows x86-64 game folder build-win/kavun/ and its zip
# build-win/kavun-VERSION-windows-x64.zip with Debian's MinGW-w64 toolchain.
#
#   scripts/build-windows.sh
#
# The libraries (SDL2, Lua 5.1, libpng, zlib, libmpg123, libzip) are built
# for Windows from Debian's own source packages of this release, statically,
# into build-win/deps/ (kept, so a second run only rebuilds the game). The
# game's data is the same on every platform: a native build's tools make it
# (build-win/native/, or the build KAVUN_NATIVE_BUILD names) and it is
# copied into the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-win
deps=$out/deps
prefix=$deps/prefix
host=x86_64-w64-mingw32
jobs=${KAVUN_JOBS:-$(nproc)}

# ---- Tools -----------------------------------------------------------------
# MinGW-w64 and what builds the libraries (and the native game's own
# libraries, for the data tools).
bash scripts/install-deps.sh windows

# ---- Libraries -------------------------------------------------------------
mkdir -p "$deps/src" "$prefix"
mapfile -t sources < <(bash scripts/debian-source.sh "$deps/src" zlib libpng1.6 mpg123 lua5.1 libsdl2 libzip)
src_zlib=${sources[0]} src_png=${sources[1]} src_mpg123=${sources[2]}
src_lua=${sources[3]} src_sdl=${sources[4]} src_zip=${sources[5]}

toolchain=$root/cmake/mingw_w64_x86_64.cmake
export KAVUN_WINDOWS_PREFIX=$prefix
cross_cmake=(-G "Unix Makefiles" -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

# A library is built once per unpacked source: its stamp names the source.
Built() { [ "$(cat "$deps/$1.stamp" 2>/dev/null)" = "$2" ]; }
Stamp() { echo "$2" > "$deps/$1.stamp"; echo "windows: built $1 from $(basename "$2")"; }

# Each library builds in its own folder, so a failed one starts clean again.
Fresh() { rm -rf "$deps/build/$1"; mkdir -p "$deps/build/$1"; echo "$deps/build/$1"; }

if ! Built zlib "$src_zlib"; then
  b=$(Fresh zlib)
  core=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr
        zutil)
  printf '%s\n' "${core[@]}" |
    xargs -P "$jobs" -I{} $host-gcc-posix -O2 -D_LARGEFILE64_SOURCE=1 -c "$src_zlib/{}.c" -o "$b/{}.o"
  $host-ar rcs "$b/libz.a" "$b"/*.o
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$src_zlib/zlib.h" "$src_zlib/zconf.h" "$prefix/include/"
  cp "$b/libz.a" "$prefix/lib/"
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: 1.2\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" > "$prefix/lib/pkgconfig/zlib.pc"
  Stamp zlib "$src_zlib"
fi
zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

if ! Built libpng "$src_png"; then
  b=$(Fresh libpng)
  cmake -S "$src_png" -B "$b" "${cross_cmake[@]}" "${zlib_args[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON >/dev/null
  cmake --build "$b" -j"$jobs" --target install >/dev/null
  Stamp libpng "$src_png"
fi

if ! Built mpg123 "$src_mpg123"; then
  b=$(Fresh mpg123)
  (cd "$b" && "$src_mpg123/configure" -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
     --with-cpu=x86-64 >/dev/null)
  # The library alone: the player programs and the other libraries of the
  # source are not needed.
  make -s -C "$b" -j"$jobs" src/libmpg123/libmpg123.la libmpg123.pc >/dev/null
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$b/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
  cp "$b/src/libmpg123/mpg123.h" "$src_mpg123/src/libmpg123/fmt123.h" "$prefix/include/"
  cp "$b/libmpg123.pc" "$prefix/lib/pkgconfig/"
  Stamp mpg123 "$src_mpg123"
fi

if ! Built lua5.1 "$src_lua"; then
  b=$(Fresh lua5.1)
  core=(lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate lstring ltable ltm
        lundump lvm lzio lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib loadlib linit)
  printf '%s\n' "${core[@]}" |
    xargs -P "$jobs" -I{} $host-gcc-posix -O2 -Wall -D__USE_MINGW_ANSI_STDIO=1 -c "$src_lua/src/{}.c" -o "$b/{}.o"
  $host-ar rcs "$b/liblua5.1.a" "$b"/*.o
  mkdir -p "$prefix/include/lua5.1" "$prefix/lib/pkgconfig"
  cp "$src_lua"/src/{lua.h,luaconf.h,lualib.h,lauxlib.h} "$src_lua"/etc/lua.hpp "$prefix/include/lua5.1/"
  cp "$b/liblua5.1.a" "$prefix/lib/"
  printf 'prefix=%s\nName: Lua\nDescription: Lua 5.1\nVersion: 5.1.5\nLibs: -L${prefix}/lib -llua5.1\nCflags: -I${prefix}/include/lua5.1\n' \
    "$prefix" > "$prefix/lib/pkgconfig/lua5.1.pc"
  Stamp lua5.1 "$src_lua"
fi

if ! Built sdl2 "$src_sdl"; then
  b=$(Fresh sdl2)
  cmake -S "$src_sdl" -B "$b" "${cross_cmake[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON >/dev/null
  cmake --build "$b" -j"$jobs" --target install >/dev/null
  Stamp sdl2 "$src_sdl"
fi

if ! Built libzip "$src_zip"; then
  b=$(Fresh libzip)
  # Only zlib: the archives are deflated, and encrypted with AES through
  # Windows' own cryptography.
  cmake -S "$src_zip" -B "$b" "${cross_cmake[@]}" "${zlib_args[@]}" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
  cmake --build "$b" -j"$jobs" --target install >/dev/null
  Stamp libzip "$src_zip"
fi

# ---- The data and the icon, made natively ----------------------------------
# KAVUN_NATIVE_BUILD names a native build folder that already made them (CI
# passes its test build); otherwise build-win/native/ is made here.
if [ -n "${KAVUN_NATIVE_BUILD:-}" ]; then
  native=$(cd "$KAVUN_NATIVE_BUILD" && pwd)
else
  native=$out/native
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target kavun windows_icon >/dev/null

# ---- The game --------------------------------------------------------------
cross=$out/cross
cmake -S . -B "$cross" "${cross_cmake[@]}" -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF \
  -DKAVUN_WINDOWS_ICON="$native/dist/kavun.ico" >/dev/null
cmake --build "$cross" -j"$jobs" --target kavun >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cross/CMakeCache.txt")

# ---- The folder and its zip ------------------------------------------------
game=$out/kavun
rm -rf "$game" "$game.part"
mkdir -p "$game.part"
# The native game folder less its executable and whatever a run left there.
(cd "$native/game" && find . -type f ! -name kavun ! -name config.dat ! -name config.ini ! -name kavun.ini \
   ! -name endless_record.txt ! -name '*.tmp*' ! -name '.kavun-write-test*' -print0) |
  (cd "$native/game" && xargs -0 cp --parents -t "$game.part")
$host-strip -o "$game.part/kavun.exe" "$cross/game/kavun.exe"
mkdir -p "$game.part/LICENSES/libraries"
cp LICENSES/*.txt "$game.part/LICENSES/"
# The libraries linked into kavun.exe, each with its Debian copyright file.
for src in "$src_zlib" "$src_png" "$src_mpg123" "$src_lua" "$src_sdl" "$src_zip"; do
  cp "$src/debian/copyright" "$game.part/LICENSES/libraries/$(basename "$src").txt"
done
sed "s/@VERSION@/$version/g" dist/windows-readme.txt | sed 's/$/\r/' > "$game.part/README.txt"
mv "$game.part" "$game"

zip=$out/kavun-$version-windows-x64.zip
rm -f "$zip" "$zip.part"
(cd "$out" && zip -q -r -X "$zip.part" kavun)
mv "$zip.part" "$zip"
echo "windows: $game"
echo "windows: $zip"
