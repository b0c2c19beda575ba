# The one place that sets up Wine for the suite; sourced by tools/test, tools/run, tools/wine-run, tools/screenshot.
# BUILD_DIR (default: build/ in the checkout) holds the private Wine prefix and the state of what we started.

SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${BUILD_DIR:=$SUITE_ROOT/build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$SUITE_ROOT/$BUILD_DIR ;; esac
export BUILD_DIR
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
# A test entry run by tools/test-entry has a prefix, wineserver and display of its own (SUITE_PRIVATE=1);
# everything sourcing this file then uses those.
if [ -z "${SUITE_PRIVATE:-}" ]; then
    export WINEPREFIX="$BUILD_DIR/wineprefix"
    SUITE_STATE="$BUILD_DIR/.wine-state"
fi
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or Gecko installers; no winemenubuilder, which made host menu entries at every session's start and
# was a fifth of a session's start-up time.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The ANSI code page follows the locale Wine starts with (936 here). It is set on each Wine command only:
# this machine need not have the locale, and the shell would complain on exporting it.
SUITE_LOCALE=${SUITE_LOCALE:-zh_CN.UTF-8}
suite_wine() { LC_ALL=$SUITE_LOCALE "$WINE" "$@"; }

# Starts an Xvfb display when none is set; remembers it so suite_env_stop ends only what we started.
suite_start_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    mkdir -p "$SUITE_STATE"
    if [ -f "$SUITE_STATE/display" ] && kill -0 "$(cat "$SUITE_STATE/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
        export DISPLAY=$(cat "$SUITE_STATE/display")
        return 0
    fi
    # Xvfb picks a free display itself and writes its number once it accepts connections, so two
    # runs starting at the same moment never share (and later kill) one display.
    local fifo="$SUITE_STATE/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$fifo" </dev/null >/dev/null 2>&1 &
    echo $! >"$SUITE_STATE/xvfb.pid"
    local n=""
    read -r -t 20 n <"$fifo"
    rm -f "$fifo"
    if [ -z "$n" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    echo ":$n" >"$SUITE_STATE/display"
    export DISPLAY=":$n"
    local helper
    helper=$(suite_wm_state_helper) && "$helper" </dev/null >/dev/null 2>&1 &
    return 0
}

# tools/wm-state.c, built for the host once per build folder: it sets WM_STATE on a display's windows as a
# window manager would (see the source). Prints its path; fails when it cannot be built.
suite_wm_state_helper() {
    local out="$BUILD_DIR/host/wm-state" src="$SUITE_ROOT/tools/wm-state.c"
    if [ ! -x "$out" ] || [ "$src" -nt "$out" ]; then
        mkdir -p "$BUILD_DIR/host"
        (
            flock 9
            if [ ! -x "$out" ] || [ "$src" -nt "$out" ]; then
                gcc -O2 -o "$out.tmp" "$src" -lX11 && mv "$out.tmp" "$out"
            fi
        ) 9>"$BUILD_DIR/host/.lock" || return 1
    fi
    [ -x "$out" ] && echo "$out"
}

# Creates the prefix on first use and keeps a persistent wineserver so programs start quickly. Wine's own
# background processes (services, explorer) are started here with /dev/null as their output, so that they
# never hold the pipe of whoever runs the tests.
suite_start_wine() {
    mkdir -p "$BUILD_DIR" "$SUITE_STATE"
    LC_ALL=$SUITE_LOCALE "$WINESERVER" -p </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/.suite-ready" ]; then
        suite_wine wineboot -i </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.suite-ready"
    else
        suite_wine wineboot </dev/null >/dev/null 2>&1
    fi
}

suite_env_start() {
    suite_start_display && suite_start_wine
}

# Stops the wineserver of our prefix and the Xvfb we started.
suite_env_stop() {
    "$WINESERVER" -k >/dev/null 2>&1 || true
    if [ -f "$SUITE_STATE/xvfb.pid" ]; then
        kill "$(cat "$SUITE_STATE/xvfb.pid")" 2>/dev/null || true
        rm -f "$SUITE_STATE/xvfb.pid" "$SUITE_STATE/display"
    fi
}

# The booted prefix that private prefixes are cloned from: made once per build folder (under a lock, as
# parallel test entries may ask at the same moment), its wineserver ended so the registry is on disk.
# Private prefixes run on displays without a tray, so the template's user registry turns off Wine's
# stand-alone tray window: the program's tray icon brought it up, and taking the icon away waited 2 s on it
# (journeys' prefixes do the same). The plug-and-play and event-log services, which no program here uses,
# do not start with each session. The marker's name changes with what the template holds, so older build
# folders make it again.
SUITE_TEMPLATE="$BUILD_DIR/wineprefix-template"
SUITE_TEMPLATE_MARK=".suite-ready-lean"
suite_template_prefix() {
    [ -f "$SUITE_TEMPLATE/$SUITE_TEMPLATE_MARK" ] && return 0
    mkdir -p "$BUILD_DIR"
    (
        flock 9
        [ -f "$SUITE_TEMPLATE/$SUITE_TEMPLATE_MARK" ] && exit 0
        rm -rf "$SUITE_TEMPLATE"
        mkdir -p "$SUITE_TEMPLATE"
        WINEPREFIX=$SUITE_TEMPLATE LC_ALL=$SUITE_LOCALE "$WINE" wineboot -i </dev/null >/dev/null 2>&1
        suite_disable_unused_services "$SUITE_TEMPLATE"
        WINEPREFIX=$SUITE_TEMPLATE "$WINESERVER" -k >/dev/null 2>&1
        WINEPREFIX=$SUITE_TEMPLATE "$WINESERVER" -w >/dev/null 2>&1
        printf '\n[Software\\\\Wine\\\\X11 Driver] 0\n"ShowSystray"="n"\n' >>"$SUITE_TEMPLATE/user.reg"
        touch "$SUITE_TEMPLATE/$SUITE_TEMPLATE_MARK"
    ) 9>"$BUILD_DIR/.wineprefix-template.lock"
}

# Turns off, in the booted prefix given, the services no program here uses (plug and play, event log): they
# started with every session, a part of each session's start-up. The journeys' templates call it too.
suite_disable_unused_services() {
    local service
    for service in PlugPlay Eventlog; do
        WINEPREFIX=$1 "$WINE" reg add "HKLM\\System\\CurrentControlSet\\Services\\$service" \
            /v Start /t REG_DWORD /d 4 /f </dev/null >/dev/null 2>&1
    done
}

# Clones the template prefix into a new folder: programs and libraries (most of its 700 MB, never written)
# as hard links, everything else (registry, INI and data files, which Wine rewrites in place when they
# have several links) as copies.
suite_clone_prefix() {
    local dest=$1
    suite_template_prefix || return 1
    rm -rf "$dest"
    mkdir -p "$dest"
    (cd "$SUITE_TEMPLATE" && find . -type d -print0) | (cd "$dest" && xargs -0 mkdir -p)
    (cd "$SUITE_TEMPLATE" && find . -type l -print0) | (cd "$SUITE_TEMPLATE" && xargs -0 -r cp -a --parents -t "$dest")
    local bin='.*\.\(dll\|exe\|sys\|drv\|ocx\|acm\|tlb\|cpl\|ax\|ds\|vxd\|mod\|com\|msstyles\)'
    (cd "$SUITE_TEMPLATE" && find . -type f -iregex "$bin" -print0) |
        (cd "$SUITE_TEMPLATE" && xargs -0 -r cp -l --parents -t "$dest")
    (cd "$SUITE_TEMPLATE" && find . -type f ! -iregex "$bin" -print0) |
        (cd "$SUITE_TEMPLATE" && xargs -0 -r cp -p --parents -t "$dest")
    [ -f "$dest/$SUITE_TEMPLATE_MARK" ]
}

# Gives this shell, and what it starts, a prefix cloned from the template, a wineserver and an Xvfb display
# of its own, so that test entries can run side by side: window searches, focus, the cursor, named objects
# and the single-instance rule stay apart. suite_private_stop ends them and removes the prefix.
suite_private_start() {
    local name=$1
    mkdir -p "$BUILD_DIR/prefixes"
    SUITE_PRIVATE_DIR=$(mktemp -d "$BUILD_DIR/prefixes/$name.XXXXXX") || return 1
    export SUITE_PRIVATE=1 SUITE_PRIVATE_DIR
    export WINEPREFIX="$SUITE_PRIVATE_DIR/prefix"
    export SUITE_STATE="$SUITE_PRIVATE_DIR/state"
    suite_clone_prefix "$WINEPREFIX" || return 1
    unset DISPLAY
    suite_start_display || return 1
    LC_ALL=$SUITE_LOCALE "$WINESERVER" -p </dev/null >/dev/null 2>&1
}

suite_private_stop() {
    [ -n "${SUITE_PRIVATE_DIR:-}" ] || return 0
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    [ -f "$SUITE_STATE/xvfb.pid" ] && kill "$(cat "$SUITE_STATE/xvfb.pid")" 2>/dev/null
    rm -rf "$SUITE_PRIVATE_DIR"
}
