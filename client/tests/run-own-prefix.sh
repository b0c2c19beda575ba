#!/usr/bin/env bash
# Runs one test program under a Wine prefix of its own (build/wineprefix-<program>), with a wineserver of
# its own that is ended afterwards: named objects and window searches of the programs it starts stay apart
# from every other test.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/env.sh"
suite_start_display || exit 1
program=$1
shift
export WINEPREFIX="$BUILD_DIR/wineprefix-$(basename "$program" .exe)"
if [ ! -f "$WINEPREFIX/.suite-ready" ]; then
    suite_clone_prefix "$WINEPREFIX" || exit 1
fi
LC_ALL=$SUITE_LOCALE "$WINESERVER" -p </dev/null >/dev/null 2>&1
out=$(mktemp)
LC_ALL=$SUITE_LOCALE "$WINE" "$program" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
"$WINESERVER" -k >/dev/null 2>&1
exit $rc
