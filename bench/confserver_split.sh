#!/usr/bin/env bash
# Runs the conference server benchmark with the server and its clients in separate Wine prefixes (each with
# its own wineserver), so that the clients' socket calls do not queue behind the server's:
# bench/confserver_split.sh [SECONDS [CLIENT_PROCESSES]]   (defaults: 10 s, 1 process)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../tools/env.sh"
suite_start_display >/dev/null 2>&1 || exit 1
cd "$BUILD_DIR/bin" || exit 1
seconds=${1:-10}
processes=${2:-1}
port=47123
prefixes=("$BUILD_DIR/wineprefix-bench-server")
(
    export WINEPREFIX="${prefixes[0]}"
    suite_start_wine >/dev/null 2>&1
    suite_wine confserver_bench.exe --serve $port | sed "s/^/[server] /"
) &
server=$!
for _ in $(seq 1 240); do # a fresh prefix takes a while to boot
    (: >/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
    sleep 0.5
done
for k in $(seq 0 $((processes - 1))); do
    prefixes+=("$BUILD_DIR/wineprefix-bench-clients$k")
    (
        export WINEPREFIX="$BUILD_DIR/wineprefix-bench-clients$k"
        suite_start_wine >/dev/null 2>&1
        suite_wine confserver_bench.exe "$seconds" --port $port --share "$k" "$processes" | sed "s/^/[$k] /"
    ) &
    clients+=($!)
done
wait "${clients[@]}"
for p in "${prefixes[@]}"; do
    WINEPREFIX="$p" "$WINESERVER" -k >/dev/null 2>&1
done
wait "$server" # not a bare wait: the Xvfb the display helper may have started is a child of this shell too
