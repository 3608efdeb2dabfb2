# Shared set-up for the two user commands: packages, third-party sources, the
# cross build, and the wine/Xvfb environment the binaries run in.
# Sourced, not run. Expects ROOT to be the repository root.
# shellcheck shell=bash

set -euo pipefail

BUILD_DIR="${KVL_BUILD_DIR:-$ROOT/build}"
DEPS_DIR="$ROOT/.deps"
DEPS_PREFIX="$DEPS_DIR/i686"
JOBS="$(nproc)"

export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# A program that crashes ends at once with its exception's code instead of
# waiting in wine's debugger until ctest's time-out.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winedbg.exe=d}"

log() { printf '[kvl] %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

APT_PACKAGES=(
    g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev
    wine wine32:i386 xvfb xauth cmake make googletest dpkg-dev
    fonts-wqy-microhei
)

ensure_packages() {
    local missing=()
    for p in "${APT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq
    # Through env: sudo would drop the variable from the environment.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src entry; it mirrors the machine's own deb entry.
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
        return 0
    fi
    local uri
    uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$uri" ] || uri=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$uri" ] || { log "no Debian deb entry found to mirror as deb-src"; exit 1; }
    log "adding deb-src entry for $uri"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    as_root apt-get update -qq
}

# Unpacks each locked source package (Debian patches applied) into .deps/src.
ensure_sources() {
    mkdir -p "$DEPS_DIR/src"
    local pkg ver
    while read -r pkg ver; do
        case "$pkg" in ''|'#'*) continue ;; esac
        local upstream="${ver#*:}"; upstream="${upstream%-*}"
        local dir="$DEPS_DIR/src/$pkg-$upstream"
        [ -d "$dir" ] && continue
        ensure_deb_src
        log "fetching source $pkg $ver"
        (cd "$DEPS_DIR/src" && apt-get source -qq --download-only "$pkg=$ver" >/dev/null 2>&1) ||
            (cd "$DEPS_DIR/src" && as_root apt-get update -qq && apt-get source -qq --download-only "$pkg=$ver" >/dev/null)
        # The .dsc name carries the version without its epoch.
        local dsc="$DEPS_DIR/src/${pkg}_${ver#*:}.dsc"
        # apt has verified the files against the signed archive index; the
        # maintainers' keys for the .dsc signatures are not on the machine.
        (cd "$DEPS_DIR/src" && dpkg-source --no-check -x "$dsc" "$dir" >/dev/null 2>&1) ||
            { log "unpacking $dsc failed"; exit 1; }
    done < "$ROOT/scripts/lib/third_party.lock"
}

ensure_third_party() {
    ensure_sources
    "$ROOT/scripts/lib/build_third_party.sh" "$DEPS_DIR/src" "$DEPS_PREFIX"
}

configure_and_build() {
    ensure_packages
    ensure_third_party
    cmake -S "$ROOT" -B "$BUILD_DIR" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DKVL_DEPS_PREFIX="$DEPS_PREFIX" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Wine's background services inherit whatever pipes the first wine process
# has; start them detached so ctest and friends never wait on them.
XVFB_PID=""
start_runtime() {
    # The display comes first: wine's desktop process, started with the
    # server, keeps the display it found.
    if [ -z "${DISPLAY:-}" ]; then
        local n=99
        while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    fi
    trap stop_runtime EXIT
    mkdir -p "$WINEPREFIX"
    # -p fails harmlessly when a server for this prefix is already up.
    (wineserver -p || true; wine cmd /c exit || true) </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/.kvl-fonts" ]; then
        wine regedit "$ROOT/scripts/lib/fonts.reg" </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.kvl-fonts"
    fi
    # No window manager runs on these displays: wine must not hand windows to
    # one, or destroying a window that had the focus waits two seconds for a
    # manager's answer that never comes.
    if [ ! -f "$WINEPREFIX/.kvl-unmanaged" ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.kvl-unmanaged"
    fi
}

stop_runtime() {
    wineserver -k 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""; fi
}
