# The one place that sets up Wine for the suite; sourced by tools/test, tools/run, tools/wine-run, tools/screenshot.
# BUILD_DIR (default: build/ in the checkout) holds the private Wine prefix and the state of what we started.

SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${BUILD_DIR:=$SUITE_ROOT/build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$SUITE_ROOT/$BUILD_DIR ;; esac
export BUILD_DIR
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# The ANSI code page follows the locale Wine starts with (936 here). It is set on each Wine command only:
# this machine need not have the locale, and the shell would complain on exporting it.
SUITE_LOCALE=${SUITE_LOCALE:-zh_CN.UTF-8}
suite_wine() { LC_ALL=$SUITE_LOCALE "$WINE" "$@"; }
SUITE_STATE="$BUILD_DIR/.wine-state"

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
