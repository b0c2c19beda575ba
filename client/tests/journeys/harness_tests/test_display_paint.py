# sees_colour_on_display against a fake clock: the window may take long to show, but once the harness has seen
# it visible its pixel has PAINT_SECONDS to take the colour on the display.
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
from harness import journey, steps, targets  # noqa: E402

BLUE, BLACK = "3c75c0", "000000"
TARGET = targets.Win("the file window", {"cls": "#32770"})


class Clock:
    def __init__(self):
        self.now = 1000.0

    def time(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds


class Screen:
    """A window shown from `shown` (seconds on the clock, None: never) and hidden again at `hidden`, painted
    blue from `painted`; answers the pilot's window list and the display's pixels."""

    def __init__(self, clock, shown, painted, hidden=None):
        self.clock, self.shown, self.painted, self.hidden = clock, shown, painted, hidden

    def visible(self):
        t = self.clock.now
        return t >= self.shown and not (self.hidden is not None and self.hidden[0] <= t < self.hidden[1])

    def call(self, order, *args):
        assert order == "windows"
        return {"windows": [{"h": 7, "id": 0, "cls": "#32770", "text": "", "visible": self.visible(),
                             "enabled": True, "rect": [0, 0, 100, 100], "parent": 0, "pid": 1}]}

    def pixel(self, path, x, y):
        return BLUE if self.visible() and self.clock.now >= self.painted else BLACK


class Meeting:
    out_dir = tempfile.gettempdir()


class Display:
    name = ":99"


class DisplayPaintTest(unittest.TestCase):
    def test_a_window_painted_late_fails(self):
        cases = [
            # name, shown, painted, hidden (from, to), earlier window lists at, fails
            ("painted as it shows", 0, 0, None, [], False),
            ("painted a second after it shows", 0, 1, None, [], False),
            ("shown late, then painted at once", 40, 41, None, [], False),
            ("painted long after it shows", 0, 20, None, [], True),
            ("shown and listed by an earlier step, painted long after", 0, 8, None, [0.2], True),
            ("listed by earlier steps, hidden, shown again and painted", 0, 31, (5, 30), [0.2, 6], False),
        ]
        for name, shown, painted, hidden, listed, fails in cases:
            with self.subTest(case=name):
                clock = Clock()
                start = clock.now
                screen = Screen(clock, start + shown, start + painted,
                                hidden and (start + hidden[0], start + hidden[1]))
                client = journey.Client(Meeting(), "plain", journey.User("user1"))
                client.pilot, client.pid, client.display = screen, 1, Display()
                with mock.patch.object(journey.time, "time", clock.time), \
                        mock.patch.object(journey.time, "sleep", clock.sleep), \
                        mock.patch.object(steps.wine, "display_screenshot", lambda display, path: path), \
                        mock.patch.object(steps.pictures, "png_pixel", screen.pixel):
                    for at in listed:  # the steps before this one, which list the windows too
                        clock.now = start + at
                        client.windows()
                    if fails:
                        with self.assertRaises(journey.StepFailed):
                            steps.sees_colour_on_display(client, TARGET, (0.5, 10), BLUE)
                    else:
                        steps.sees_colour_on_display(client, TARGET, (0.5, 10), BLUE)


if __name__ == "__main__":
    unittest.main()
