"""A user plays a recorded conference in the recording player and seeks in it.

The recording (written by ReplaySample.exe through the writer library, as the main program writes a meeting:
the layout record once a second, two videos, chat both ways, a layout change, a burst of a thousand layout
records within a second at 5 s and a chat line after it, a screen broadcast from 20 s, shared media from 60 s
and co-browsing from 100 s of its two minutes) is opened in Rewindo.exe. The videos play in their windows under
the users' names and the chat lines come into the chat pane, the one after the burst too. A click on the seek
bar 40% along jumps into the broadcast: its screen takes the main cell and the chat pane is empty (the chat
came earlier); further along the shared media take the main cell, and during the co-browsing the screen view
covers it; a click at the bar's start plays the chat again. A double click on a video goes full screen: the
full-screen bar shows at the top and slides up a second later.
"""
from harness.journey import User
from harness.targets import (PLAYER_CHAT, PLAYER_FULLSCREEN_BAR, PLAYER_MEDIA_VIEW, PLAYER_PANEL,
                             PLAYER_SCREEN_VIEW, PLAYER_SEEK, player_video)

USERS = {
    "viewer": User("viewer", code_page=936, login="none"),
}

ALICE = player_video("Alice")
BOB = player_video("Bob")
# The screen view placed in a cell (a content the player cannot show is covered by it).
SCREEN_VIEW_PLACED = PLAYER_PANEL.child("the screen view in a cell", id=172, sized=True)

STEPS = [
    # who        does               with                  expected
    ("viewer", "make_recording",  "meeting.vrf"),
    ("viewer", "start_player",    "meeting.vrf"),
    ("viewer", "sees",            PLAYER_CHAT,          "Hello from Alice"),
    ("viewer", "sees",            PLAYER_CHAT,          "Hello back from Bob"),
    # The chat line recorded after the burst of layout records shows while the recording plays.
    ("viewer", "sees",            PLAYER_CHAT,          "After the burst"),
    ("viewer", "sees",            ALICE),
    ("viewer", "sees",            BOB),
    # Each video in its own colour (the stand-in camera's), its name and time drawn over it.
    ("viewer", "sees_colour",     ALICE,                (12, 12), "717547"),
    ("viewer", "sees_colour",     BOB,                  (12, 12), "2e5e66"),
    # 40% along: the broadcast screen in the main cell, the chat pane empty.
    ("viewer", "click",           PLAYER_SEEK,          (450, 6)),
    ("viewer", "sees_colour",     PLAYER_SCREEN_VIEW,   (12, 12), "285ac8"),
    ("viewer", "sees_not",        PLAYER_CHAT,          "Hello"),
    ("viewer", "sees_colour",     ALICE,                (12, 12), "717547"),
    # Further on: the shared media.
    ("viewer", "click",           PLAYER_SEEK,          (790, 6)),
    ("viewer", "sees_colour",     PLAYER_MEDIA_VIEW,    (12, 12), "1ea03c"),
    # Near the end, co-browsing: the media view leaves the main cell, the screen view covers it.
    ("viewer", "click",           PLAYER_SEEK,          (1010, 6)),
    ("viewer", "sees",            SCREEN_VIEW_PLACED),
    # From the start the chat comes again.
    ("viewer", "click",           PLAYER_SEEK,          (8, 6)),
    ("viewer", "sees",            PLAYER_CHAT,          "Hello from Alice"),
    ("viewer", "sees",            PLAYER_CHAT,          "Hello back from Bob"),
    ("viewer", "double_click",    ALICE,                (12, 12)),
    ("viewer", "sees",            PLAYER_FULLSCREEN_BAR),
    ("viewer", "sees_top",        PLAYER_FULLSCREEN_BAR, -27),
]
