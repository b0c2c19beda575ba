# sees_objects_flat over counts a pilot would give: what a program keeps for good fails the step, even one
# object a repetition; what it holds for a moment at one count, or keeps once when a window first opens, does
# not.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
from harness import journey, steps  # noqa: E402


class CountingPilot:
    """Answers each "gdi" order with the next of the counts given."""

    def __init__(self, handles, gdi, user):
        self.samples = [{"handles": h, "gdi": g, "user": u} for h, g, u in zip(handles, gdi, user)]

    def call(self, order, *args):
        assert order == "gdi"
        return self.samples.pop(0)


class Client:
    role = "attendee"
    pid = 42

    def __init__(self, handles, gdi=None, user=None, openings=0):
        """One count a repetition; the first `openings` of them taken after a first opening."""
        self.pilot = CountingPilot(handles, gdi or [300] * len(handles), user or [60] * len(handles))
        for n in range(len(handles)):
            if n < openings:
                steps.counts_objects(self, steps.OPENING)
            else:
                steps.counts_objects(self)


BASE = 109
FLAT = [BASE] * 11
ONE_EACH = [300 + n for n in range(11)]


class HoldingCountsTest(unittest.TestCase):
    def test_growth_fails_and_passing_peaks_do_not(self):
        cases = [
            # name, handles, gdi, user, openings, fails
            ("flat", FLAT, None, None, 0, False),
            ("a thread still running at some counts", [BASE, BASE + 3, BASE, BASE + 4, BASE, BASE + 2, BASE,
                                                       BASE + 5, BASE, BASE + 3, BASE], None, None, 0, False),
            ("a handle every second repetition", [BASE + (n + 1) // 2 for n in range(11)], None, None, 0, True),
            ("a handle every repetition", [BASE + n for n in range(11)], None, None, 0, True),
            ("GDI objects kept", FLAT, [300 + 3 * n for n in range(11)], None, 0, True),
            ("one GDI object a repetition", FLAT, ONE_EACH, None, 0, True),
            ("one USER object a repetition", FLAT, None, ONE_EACH, 0, True),
            ("one GDI object a repetition over the fewest counts judged", FLAT[:6], ONE_EACH[:6], None, 0, True),
            ("GDI objects made and freed", FLAT, [300, 320, 305, 300, 318, 300, 301, 316, 300, 305, 300], None,
             0, False),
            ("lows that wander within the slack", FLAT,
             [302, 300, 305, 301, 303, 300, 304, 302, 303, 305, 303],
             [61, 60, 62, 60, 63, 61, 62, 63, 64, 63, 63], 0, False),
            ("windows opened once in the first repetitions", FLAT, [250, 280] + [300] * 9, [40, 52] + [60] * 9,
             2, False),
            ("the same counts, judged from the first", FLAT, [250, 280] + [300] * 9, [40, 52] + [60] * 9, 0,
             True),
            ("one GDI object a repetition after the first openings", FLAT, [250, 280] + ONE_EACH[:9], None, 2,
             True),
        ]
        for name, handles, gdi, user, openings, fails in cases:
            with self.subTest(case=name):
                client = Client(handles, gdi, user, openings)
                if fails:
                    with self.assertRaises(journey.StepFailed):
                        steps.sees_objects_flat(client)
                else:
                    steps.sees_objects_flat(client)

    def test_too_few_counts_say_so(self):
        for name, counts, openings in [("three counts", 3, 0), ("three after the first openings", 9, 6)]:
            with self.subTest(case=name):
                with self.assertRaises(journey.StepFailed) as failed:
                    steps.sees_objects_flat(Client([BASE] * counts, openings=openings))
                self.assertIn("fewer than", str(failed.exception))


if __name__ == "__main__":
    unittest.main()
