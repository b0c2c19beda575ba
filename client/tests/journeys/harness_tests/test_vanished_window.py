# The verbs that read a window, run against a pilot whose window goes away during the wait: each must end
# as a failed step that says what it read (StepFailed), never as a Python error that hides the reason.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
from harness import journey, steps, targets  # noqa: E402
from harness.pilot import PilotError, WindowGone  # noqa: E402

WINDOW = {"h": 7, "id": 100, "cls": "Edit", "text": "old", "visible": True, "enabled": True,
          "rect": [0, 0, 10, 10], "parent": 0, "pid": 1}


class VanishingPilot:
    """Finds the window while `finds` lasts; every read of it answers as the pilot does for a closed one."""

    def __init__(self, finds):
        self.finds = finds

    def call(self, order, *args):
        if order == "windows":
            self.finds -= 1
            return {"windows": [WINDOW] if self.finds >= 0 else []}
        raise WindowGone("%s: the window went away before it could be read" % order)


class Client:
    role = "chair"
    note = 7

    def __init__(self, finds):
        self.pilot = VanishingPilot(finds)

    def find(self, target):
        return targets.find(self.pilot.call("windows", 0)["windows"], target)

    def wait_for(self, target, seconds=journey.WAIT, enabled=False):
        w = self.find(target)
        if w is None:
            raise journey.StepFailed("%s does not show %s" % (self.role, target))
        return w


TARGET = targets.Win("the field", {"cls": "Edit"})


def quick(probe, seconds=None, interval=0):
    for _ in range(4):
        value = probe()
        if value:
            return value
    return value


class VanishedWindowTest(unittest.TestCase):
    def setUp(self):
        self.saved = steps.wait_until, steps.time.sleep
        steps.wait_until = quick
        steps.time.sleep = lambda seconds: None

    def tearDown(self):
        steps.wait_until, steps.time.sleep = self.saved

    def test_each_reading_verb_fails_with_its_reason(self):
        cases = [
            ("sees", lambda c: steps.sees(c, TARGET, "new")),
            ("sees_lines", lambda c: steps.sees_lines(c, TARGET, 1, "new")),
            ("sees_program", lambda c: steps.sees_program(c, TARGET, "new")),
            ("sees_note", lambda c: steps.sees_note(c, "new")),
            ("sees_tree_item", lambda c: steps.sees_tree_item(c, TARGET, "new")),
            ("sees_filled", lambda c: steps.sees_filled(c, TARGET)),
        ]
        for finds in (1, 100):  # gone from the list at once, or listed but gone when read
            for name, verb in cases:
                with self.subTest(verb=name, finds=finds):
                    with self.assertRaises(journey.StepFailed) as failed:
                        verb(Client(finds))
                    self.assertNotIn("Traceback", str(failed.exception))

    def test_sees_says_the_window_is_not_on_screen(self):
        with self.assertRaises(journey.StepFailed) as failed:
            steps.sees(Client(1), TARGET, "new")
        self.assertIn("nothing (the window is not on screen)", str(failed.exception))

    def test_a_window_gone_is_a_pilot_error(self):
        # Meeting.run reports a PilotError as a failed step with its message.
        self.assertTrue(issubclass(WindowGone, PilotError))


if __name__ == "__main__":
    unittest.main()
