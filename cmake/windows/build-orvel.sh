#!/usr/bin/env bash
# Cross-builds ORVEL into build-windows/ against the cached Windows Qt and libical, runs the tests
# under Wine (unless told not to) and makes the installer. Called by scripts/windows.
#   build-orvel.sh PREFIX RUN_TESTS(1|0)
set -euo pipefail
prefix=$1
tests=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${ORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}
jobs=$(nproc 2>/dev/null || echo 2)
cache=$(dirname "$prefix")

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
export PKG_CONFIG_LIBDIR="$prefix/ical/lib/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR=/
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
        -DMINGW_PREFIXES="$prefix/qt;$prefix/ical" \
        -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix/ical" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DORVEL_WERROR=ON
fi
cmake --build "$build" --parallel "$jobs"

# Wine, as the tests and the installer check use it: a prefix of its own in the cache, no
# installers of its own add-ons, the DLLs found in the cross-built folders.
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="$prefix/qt/bin;$prefix/ical/bin;$gccdir;/usr/x86_64-w64-mingw32/lib"
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true

if [ "$tests" = 1 ]; then
    # A CJK font in Wine's fonts folder, as Traditional Chinese Windows has one, for the PDF test
    # and the tests' offscreen platform.
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ -d "$fonts" ] && [ ! -e "$fonts/NotoSansCJK-Regular.ttc" ]; then
        cp /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
            /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc "$fonts/" 2>/dev/null || true
    fi
    # Qt's own Chinese texts where the cross-built Qt looks for them (the installer ships them
    # beside the programs).
    mkdir -p "$prefix/qt/translations"
    cp -u /usr/share/qt6/translations/qtbase_zh_TW.qm "$prefix/qt/translations/"
    # Every test program, on Qt's offscreen platform (the tests' environment names it twice:
    # Wine hands a Windows program no QT_ variable, only WINEQT_ ones without their WINE).
    ctest --test-dir "$build" --output-on-failure --timeout 600
fi

# The installer and, beside it, the portable zip (cmake/windows/installer.cmake).
(cd "$build" && cpack -G "NSIS;ZIP" >cpack.log 2>&1) || { tail -30 "$build/cpack.log" >&2; exit 1; }
ls -l "$build"/ORVEL-*-win64.exe "$build"/ORVEL-*-win64-portable.zip

if [ "$tests" = 1 ]; then
    # From end to end against the Linux build's simulator and orvel-cli.
    linux=${ORVEL_BUILD_DIR:-$root/build}
    [ -x "$linux/src/station/orvel-station" ] || (cd "$root" && scripts/build)
    "$here/check-wine.sh" "$build" "$linux"
fi
