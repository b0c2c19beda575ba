#!/usr/bin/env python3
# Runs one journey: python3 run.py NAME (scenarios/NAME.py). Exits 0 when every step passed, 1 when one
# failed, 77 (CTest: skipped) when skipped.txt names the journey; JOURNEY_RUN_SKIPPED=1 runs it anyway.
# Screenshots and logs stay in build/journeys/NAME/.
import importlib
import os
import signal
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.dont_write_bytecode = True  # nothing written into the source tree
from harness.journey import Meeting  # noqa: E402


def skip_reason(name):
    with open(os.path.join(here, "skipped.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(None, 1)
            if fields and not line.startswith("#") and fields[0] == name:
                return fields[1].strip() if len(fields) > 1 else "skipped"
    return None


def main():
    # A run that CTest ends at its time limit still ends its servers, clients, displays and wineservers.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("journey ended from outside"))
    name = sys.argv[1]
    reason = skip_reason(name)
    if reason and os.environ.get("JOURNEY_RUN_SKIPPED") != "1":
        print("journey %s skipped: %s" % (name, reason))
        return 77
    journey = importlib.import_module("scenarios." + name)
    print("journey %s: %s" % (name, journey.__doc__.strip().splitlines()[0]))
    meeting = Meeting(name, journey.USERS, getattr(journey, "SERVERS_INI", None))
    failed = None
    # Where the journey's time goes: start (prefixes, pilots, servers, logins), steps, stop.
    spans = []
    began = time.monotonic()

    def mark(what):
        nonlocal began
        now = time.monotonic()
        spans.append("%s %.1f" % (what, now - began))
        began = now
    try:
        meeting.start()
        mark("start")
        failed = meeting.run(journey.STEPS)
        mark("steps")
    except Exception as e:  # a set-up that fails is a failed journey, with what was seen so far
        failed = "set-up: %s" % e
        mark("start")
    finally:
        meeting.stop()
        mark("stop")
    print("seconds: " + ", ".join(spans))
    print("screenshots: %s" % meeting.out_dir)
    if failed:
        print("JOURNEY FAILED: %s" % failed)
        return 1
    print("journey %s passed" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
