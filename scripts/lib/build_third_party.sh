#!/usr/bin/env bash
# Cross-builds the unpacked third-party sources as static i686 libraries into
# one prefix. A library is rebuilt only when its stamp (name and version) is
# missing, so a second run costs nothing.
set -euo pipefail

SRC="$1"
PREFIX="$2"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TOOLCHAIN="$ROOT/cmake/mingw-i686.cmake"
JOBS="$(nproc)"
WORK="$PREFIX/../work"
mkdir -p "$PREFIX" "$WORK"

log() { printf '[kvl] %s\n' "$*" >&2; }

cmake_lib() {
    local name="$1" dir="$2"; shift 2
    local stamp="$PREFIX/.built-$name"
    [ -f "$stamp" ] && return 0
    log "building $name"
    rm -rf "${WORK:?}/$name"
    if ! {
        cmake -S "$dir" -B "$WORK/$name" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
            -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" &&
            cmake --build "$WORK/$name" -j "$JOBS" &&
            cmake --install "$WORK/$name"
    } >"$WORK/$name.log" 2>&1; then
        tail -n 30 "$WORK/$name.log" >&2
        log "building $name failed; the whole log: $WORK/$name.log"
        exit 1
    fi
    touch "$stamp"
}

cmake_lib jsoncpp-1.9.5 "$SRC/libjsoncpp-1.9.5" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
    -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF

cmake_lib libpng-1.6.39 "$SRC/libpng1.6-1.6.39" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON

cmake_lib libjpeg-turbo-2.1.5 "$SRC/libjpeg-turbo-2.1.5" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

cmake_lib openjpeg-2.5.0 "$SRC/openjpeg2-2.5.0" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF

# giflib ships only a Makefile for Unix; its library is eight C files.
if [ ! -f "$PREFIX/.built-giflib-5.2.1" ]; then
    log "building giflib-5.2.1"
    gsrc="$SRC/giflib-5.2.1" gwork="$WORK/giflib"
    rm -rf "$gwork"; mkdir -p "$gwork"
    for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        i686-w64-mingw32-gcc-posix -O2 -c "$gsrc/$f.c" -I "$gsrc" -o "$gwork/$f.o"
    done
    mkdir -p "$PREFIX/lib" "$PREFIX/include"
    i686-w64-mingw32-ar rcs "$PREFIX/lib/libgif.a" "$gwork"/*.o
    cp "$gsrc/gif_lib.h" "$PREFIX/include/"
    touch "$PREFIX/.built-giflib-5.2.1"
fi

# Duktape ships its default configuration already prepared in src/: one C
# file, built as it is; its headers go to a folder of their own.
if [ ! -f "$PREFIX/.built-duktape-2.7.0" ]; then
    log "building duktape-2.7.0"
    dsrc="$SRC/duktape-2.7.0/src" dwork="$WORK/duktape"
    rm -rf "$dwork"; mkdir -p "$dwork" "$PREFIX/lib" "$PREFIX/include/duktape"
    i686-w64-mingw32-gcc-posix -O2 -c "$dsrc/duktape.c" -I "$dsrc" -o "$dwork/duktape.o" ||
        { log "building duktape-2.7.0 failed"; exit 1; }
    i686-w64-mingw32-ar rcs "$PREFIX/lib/libduktape.a" "$dwork/duktape.o"
    cp "$dsrc/duktape.h" "$dsrc/duk_config.h" "$PREFIX/include/duktape/"
    touch "$PREFIX/.built-duktape-2.7.0"
fi
