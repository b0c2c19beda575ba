"""A file offered while the remote-control question is open comes up on screen, over the main window.

The start of remote_request_burst: the chair's request reaches user1 sixty times over and user1's question is
open when the chair sends user1 a file. user1's file window, with the offer in its receive list, must show
on screen: its blue title bar is read from the screen, where the main window's picture stands if the file
window came up behind it. The question, which stays over every other window, still shows over the file
window: its own title bar is read from the screen too. Both are read through Wine and from the X display.
"""
from harness.targets import FILE_RECEIVE_LIST, FILE_WINDOW, PROMPT_BOX
from scenarios.remote_request_burst import STEPS as BURST_STEPS, USERS  # noqa: F401

TITLE_BLUE = "3c75c0"   # the file window's title bar, 10 pixels below its top edge
OFFER_SEEN = ("helped", "sees", FILE_RECEIVE_LIST, "plan.bin\tadmin")

STEPS = BURST_STEPS[:BURST_STEPS.index(OFFER_SEEN) + 1] + [
    ("helped", "sees_colour",    FILE_WINDOW,                           (0.5, 10),  TITLE_BLUE),
    ("helped", "sees_colour",    PROMPT_BOX,                            (0.5, 10),  TITLE_BLUE),
    ("helped", "sees_colour_on_display", FILE_WINDOW,                   (0.5, 10),  TITLE_BLUE),
    ("helped", "sees_colour_on_display", PROMPT_BOX,                    (0.5, 10),  TITLE_BLUE),
]
