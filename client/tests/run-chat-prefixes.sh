#!/usr/bin/env bash
# Runs the two-process chat test: the test program twice at once, each in a Wine prefix (and wineserver) of
# its own, one in code page 936 (zh_CN: it also hosts Servers.exe) and one in code page 950 (zh_TW). The two
# runs meet through files in a scratch folder both see; the test fails when either run fails.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/env.sh"
suite_start_display || exit 1
program=$1
shift
meet=$(mktemp -d)
# The folder as the Windows programs see it (drive Z: is the Unix root).
meet_win="Z:$(echo "$meet" | tr '/' '\\')"

# Boots a prefix on first use and starts its wineserver.
prepare_prefix() {
    local prefix=$1 locale=$2
    mkdir -p "$prefix"
    WINEPREFIX=$prefix LC_ALL=$locale "$WINESERVER" -p </dev/null >/dev/null 2>&1
    if [ ! -f "$prefix/.suite-ready" ]; then
        WINEPREFIX=$prefix LC_ALL=$locale "$WINE" wineboot -i </dev/null >/dev/null 2>&1
        touch "$prefix/.suite-ready"
    fi
}

# Runs the program in one prefix in one role; its output goes to the file given.
run_role() {
    local prefix=$1 locale=$2 role=$3 out=$4
    WINEPREFIX=$prefix LC_ALL=$locale QUENLORI_CHAT_ROLE=$role QUENLORI_CHAT_MEET=$meet_win \
        "$WINE" "$program" --gtest_filter='QuenloriChatTest.*' "$@" >"$out" 2>&1 </dev/null
}

name=$(basename "$program" .exe)
prefix_cn="$BUILD_DIR/wineprefix-$name-936"
prefix_tw="$BUILD_DIR/wineprefix-$name-950"
# (Waits for these two only: an Xvfb started above is a child of this shell too.)
prepare_prefix "$prefix_cn" zh_CN.UTF-8 &
pid_cn=$!
prepare_prefix "$prefix_tw" zh_TW.UTF-8 &
pid_tw=$!
wait $pid_cn $pid_tw

run_role "$prefix_cn" zh_CN.UTF-8 936 "$meet/out-936" "$@" &
pid_cn=$!
run_role "$prefix_tw" zh_TW.UTF-8 950 "$meet/out-950" "$@" &
pid_tw=$!
wait $pid_cn
rc_cn=$?
wait $pid_tw
rc_tw=$?

echo "=== client in code page 936 (exit $rc_cn)"
cat "$meet/out-936"
echo "=== client in code page 950 (exit $rc_tw)"
cat "$meet/out-950"
WINEPREFIX=$prefix_cn "$WINESERVER" -k >/dev/null 2>&1
WINEPREFIX=$prefix_tw "$WINESERVER" -k >/dev/null 2>&1
rm -rf "$meet"
[ $rc_cn -eq 0 ] && [ $rc_tw -eq 0 ]
