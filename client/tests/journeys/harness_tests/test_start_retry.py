# The pilot's start against scripted answers: a start that failed before the program ran is tried again and
# the output says so and why; any other failure ends the start at once.
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
from harness import pilot  # noqa: E402


class ScriptedPilot(pilot.Pilot):
    """A pilot whose start orders get the scripted answers in turn: an error code, or None for a start that
    worked. Each failed start adds a line to the pilot's log, as Wine does on its standard error."""

    def __init__(self, codes, log):
        self.codes = list(codes)
        self.log = log
        self.orders = []

    def call(self, *fields):
        self.orders.append(fields)
        code = self.codes.pop(0)
        if code is None:
            return {"ok": True, "pid": 42}
        self.log.write(b"err:process:start failed %d\n" % code)
        self.log.flush()
        raise pilot.PilotError("start: cannot start C:\\p\\Quenlori.exe: error %d" % code, code)


class StartRetryTest(unittest.TestCase):
    def test_only_a_start_that_never_ran_is_tried_again(self):
        attempts = pilot.START_ATTEMPTS
        cases = [
            # name, answers, started, lines said
            ("never ran, then started", [1359, None], True, 1),
            ("no process for it, then started", [8, None], True, 1),
            ("started at once", [None], True, 0),
            ("a missing program is not tried again", [2], False, 0),
            ("access denied is not tried again", [5], False, 0),
            ("never ran at every try", [1359] * attempts, False, attempts - 1),
        ]
        for name, answers, started, lines in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder, \
                    open(os.path.join(folder, "pilot.log"), "wb") as log, mock.patch.object(pilot, "START_PAUSE", 0):
                p = ScriptedPilot(answers, log)
                said = []
                try:
                    pid = p.start("C:\\p", "C:\\p\\Quenlori.exe", "a b", say=said.append)["pid"]
                except pilot.PilotError as e:
                    pid = None
                    self.assertIn("error %d" % answers[-1], str(e))
                self.assertEqual(started, pid == 42)
                self.assertEqual(len(answers), len(p.orders), "each answer asked for once")
                self.assertEqual(lines, len(said), said)
                for line in said:
                    self.assertIn("Quenlori.exe tried again", line)
                    self.assertIn("error %d" % answers[0], line)
                    self.assertIn(pilot.start_never_ran(answers[0]), line)
                    self.assertIn("Wine wrote: err:process:start failed %d" % answers[0], line)
                self.assertTrue(all(o == ("start", "C:\\p", "C:\\p\\Quenlori.exe", "a b") for o in p.orders))


if __name__ == "__main__":
    unittest.main()
