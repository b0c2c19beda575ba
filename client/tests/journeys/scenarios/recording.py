"""The chair records the conference while the attendee sends video and chats and the layout changes, then
deletes one recording and plays the other.

The chair (admin) makes a short recording first ("Functions/Record", then "Functions/Stop recording": the
toolbar's record button says which comes next). Then it receives the attendee's (user1) video and records again:
the attendee says a line in the chat; the chair takes the presenter role and switches to sixteen windows. The
file holds both users' video, the chat line and the layouts. "System/Open the player" opens the recordings
list with both ".vrf" files: the chair deletes the first, then picks the other and presses OK: the player
program comes up and plays the meeting: the chat line comes into its chat pane, the two videos (each user's
camera colour) play in the windows the recording's layout names, under the users' names, first in the four
windows the meeting had; a seek near the end shows the sixteen windows the chair switched to, the videos still
in their places.
"""
from harness.journey import User
from harness.targets import (CHAT_INPUT, CHAT_PANE, PLAYER, PLAYER_CHAT, PLAYER_SEEK, PLAYER_VIDEOS, RECORDING_PLAYER,
                             RECORD_BUTTON, RECORDING_LIST, RECORDING_LIST_BOX, RECORDING_LIST_DELETE,
                             RECORDING_LIST_OK, VIDEO_WINDOWS, player_video)

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=936),
}

# The room's name goes into the file's name; under Wine here (no Chinese locale on the host) a file name
# beyond ASCII cannot be made, so the room gets an ASCII name.
SERVERS_INI = {"Room1": {"Name": "Board"}}

FIRST_RECORDING = (60, 8)
LINE = "recorded hello"
RECORD_TEXT = "会议录制"      # the record button's text in the chair's language: "Record"
STOP_TEXT = "停止录制"        # "Stop recording"

# The stand-in cameras' colours of admin's and user1's videos (each user's media id, 8 and 16, has its own).
ADMIN_COLOUR = "686044"
USER1_COLOUR = "30984c"

RECEIVE_VIDEO = 5   # the user list's menu on a user's row: remote settings, speak, presenter, remote control, receive video

STEPS = [
    # who         does            with                   expected
    ("chair",    "sees_user",    "user1"),
    ("attendee", "sees_user",    "admin"),
    # A short recording first, to be deleted later.
    ("chair",    "menu",         "Functions/Record"),
    ("chair",    "sees",         RECORD_BUTTON,         STOP_TEXT),
    ("chair",    "menu",         "Functions/Stop recording"),
    ("chair",    "sees",         RECORD_BUTTON,         RECORD_TEXT),
    ("chair",    "pause",        1),
    # The recording to keep: the attendee's video comes in, the attendee chats, the layout changes.
    ("chair",    "user_menu",    "user1",               RECEIVE_VIDEO),
    ("chair",    "sees_video_in", 2),
    ("chair",    "menu",         "Functions/Record"),
    ("chair",    "sees",         RECORD_BUTTON,         STOP_TEXT),
    ("attendee", "type_into",    CHAT_INPUT,            LINE),
    ("attendee", "key",          "enter"),
    ("chair",    "sees",         CHAT_PANE,             LINE),
    ("chair",    "menu",         "Functions/Presenter"),
    ("chair",    "menu",         "Layout/Even/16 windows"),
    ("chair",    "sees_count",   VIDEO_WINDOWS,         16),
    ("chair",    "pause",        5),
    ("chair",    "menu",         "Functions/Stop recording"),
    ("chair",    "sees",         RECORD_BUTTON,         RECORD_TEXT),
    ("chair",    "sees_recording", "sRec",              ["admin", "user1"], LINE, 4),
    # The list from the menu bar: the first (short) one deleted, the other played.
    ("chair",    "menu",         "System/Open the player"),
    ("chair",    "sees_lines",   RECORDING_LIST_BOX,    2, ".vrf"),
    ("chair",    "click",        RECORDING_LIST_BOX,    FIRST_RECORDING),
    ("chair",    "click",        RECORDING_LIST_DELETE),
    ("chair",    "sees_lines",   RECORDING_LIST_BOX,    1, ".vrf"),
    ("chair",    "click",        RECORDING_LIST_BOX,    FIRST_RECORDING),
    ("chair",    "click",        RECORDING_LIST_OK),
    ("chair",    "sees_not",     RECORDING_LIST),
    ("chair",    "sees_program", RECORDING_PLAYER),
    # The player plays it: the chat line, then each video in its window under its user's name.
    ("chair",    "turns_to_program", PLAYER),
    ("chair",    "sees",         PLAYER_CHAT,           LINE),
    ("chair",    "sees_count",   PLAYER_VIDEOS,         4),
    ("chair",    "sees_in_order", PLAYER_VIDEOS,        ["admin", "user1"]),
    ("chair",    "sees_colour",  player_video("admin"), (12, 12), ADMIN_COLOUR),
    ("chair",    "sees_colour",  player_video("user1"), (12, 12), USER1_COLOUR),
    # Three quarters along (the sixteen windows came in the last seconds, and the player empties its panel at
    # the end): the sixteen windows, the videos where they were; the chat pane emptied by the seek.
    ("chair",    "click",        PLAYER_SEEK,           (0.75, 6)),
    ("chair",    "sees_count",   PLAYER_VIDEOS,         16),
    ("chair",    "sees_in_order", PLAYER_VIDEOS,        ["admin", "user1"]),
    ("chair",    "sees_colour",  player_video("user1"), (12, 12), USER1_COLOUR),
    ("chair",    "sees_not",     PLAYER_CHAT,           LINE),
]
