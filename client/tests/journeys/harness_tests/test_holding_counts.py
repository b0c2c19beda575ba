# sees_objects_flat over counts a pilot would give: what a program keeps for good fails the step, what it
# holds for a moment at one count does not.
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
from harness import journey, steps  # noqa: E402


class CountingPilot:
    """Answers each "gdi" order with the next of the counts given."""

    def __init__(self, handles, gdi):
        self.samples = [{"handles": h, "gdi": g, "user": 0} for h, g in zip(handles, gdi)]

    def call(self, order, *args):
        assert order == "gdi"
        return self.samples.pop(0)


class Client:
    role = "attendee"
    pid = 42

    def __init__(self, handles, gdi=None):
        self.pilot = CountingPilot(handles, gdi or [300] * len(handles))
        for _ in handles:
            steps.counts_objects(self)


class HoldingCountsTest(unittest.TestCase):
    def test_growth_fails_and_passing_peaks_do_not(self):
        base = 109
        cases = [
            # name, handles, gdi, fails
            ("flat", [base] * 11, None, False),
            ("a thread still running at some counts", [base, base + 3, base, base + 4, base, base + 2, base,
                                                       base + 5, base, base + 3, base], None, False),
            ("a handle every second repetition", [base + (n + 1) // 2 for n in range(11)], None, True),
            ("a handle every repetition", [base + n for n in range(11)], None, True),
            ("GDI objects kept", [base] * 11, [300 + 3 * n for n in range(11)], True),
            ("GDI objects made and freed", [base] * 11, [300, 320, 305, 300, 318, 300, 301, 316, 300, 305, 300],
             False),
        ]
        for name, handles, gdi, fails in cases:
            with self.subTest(case=name):
                client = Client(handles, gdi)
                if fails:
                    with self.assertRaises(journey.StepFailed):
                        steps.sees_objects_flat(client)
                else:
                    steps.sees_objects_flat(client)

    def test_too_few_counts_say_so(self):
        with self.assertRaises(journey.StepFailed) as failed:
            steps.sees_objects_flat(Client([109] * 3))
        self.assertIn("fewer than", str(failed.exception))


if __name__ == "__main__":
    unittest.main()
