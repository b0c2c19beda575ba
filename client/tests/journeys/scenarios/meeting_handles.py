"""Three clients hold a meeting of twelve rounds; none of their programs keeps handles or GDI objects for good.

The chair (admin), the attendee (user1) and the observer (user2, code page 950) meet. In every round one of
them says a line in the chat and the other two read it; the round's presenter picks the data layout, starts a
new board, draws a stroke that the others see, closes the board (confirming its question) and picks the
standard layout, which the others follow. In odd rounds the chair is the presenter and draws; in even rounds
the chair hands the presenter role to the attendee (the user list's menu on user1's row), who draws and then
sends a 50 kB file to the observer through the file window: the observer accepts it, it arrives whole, and
both hide their file windows. After each round the harness counts the kernel handles and the GDI and USER
objects of each client's program; at the end no client's counts grow from the first rounds judged to the last,
by as little as one object a round. The first two rounds open every kind of window once (the board, the
question, the presenter's menu, the file window hidden and kept for the next file): their counts are written
but not judged, so the judging starts from the round after.
"""
from harness.holding_steps import OPENING
from harness.journey import User
from harness.targets import (CHAT_INPUT, CHAT_PANE, FILE_ACCEPT, FILE_HIDE, FILE_RECEIVE_LIST, FILE_SEND,
                             FILE_SEND_LIST, FILE_WINDOW, OPEN_FILE_DIALOG, PROMPT, RECEIVER_LIST, RECEIVER_OK,
                             VIDEO_WINDOWS, WHITEBOARD, WHITEBOARD_CLOSE, WHITEBOARD_NEW)

USERS = {
    "chair": User("admin", code_page=936, file_send=True),
    "attendee": User("user1", code_page=936, file_send=True),
    "observer": User("user2", code_page=950, file_send=True),
}

ROUNDS = 12
OPENING_ROUNDS = 2   # the rounds that open a kind of window for the first time
PRESENTER = 3     # the user list's menu on a user's row: remote settings, speak, presenter
BLUE = "0000ff"   # the default pencil
EVERYONE = ("chair", "attendee", "observer")


def presenter_draws(presenter, n):
    """The data layout, a new board with a stroke the others see, the board closed, then the standard layout."""
    others = [who for who in EVERYONE if who != presenter]
    y = 120 + 20 * (n % 8)
    return [
        (presenter, "menu",             "Layout/Data layout"),
        (presenter, "sees",             WHITEBOARD),
        (presenter, "click",            WHITEBOARD_NEW),
        (presenter, "pause",            1),
        (presenter, "drag",             WHITEBOARD, (150, y), (450, y)),
        (presenter, "sees_colour_near", WHITEBOARD, (300, y), BLUE),
    ] + [(who, "sees_colour_near", WHITEBOARD, (300, y), BLUE) for who in others] + [
        (presenter, "click",            WHITEBOARD_CLOSE),
        (presenter, "sees",             PROMPT),
        (presenter, "answer",           1),
        (presenter, "sees_not",         PROMPT, None, 0),
        (presenter, "menu",             "Layout/Standard layout"),
    ] + [(who, "sees_count", VIDEO_WINDOWS, 5) for who in others]


def chat(speaker, n):
    line = "第%d次 round %d" % (n, n)
    return [
        (speaker, "type_into", CHAT_INPUT, line),
        (speaker, "key",       "enter"),
    ] + [(who, "sees", CHAT_PANE, line) for who in EVERYONE if who != speaker]


def file_to_observer(n):
    name = "round%d.bin" % n
    return [
        ("attendee", "put_file",    "outbox\\" + name, 50000),
        ("attendee", "menu",        "Functions/Send a file"),
        ("attendee", "sees",        FILE_WINDOW),
        ("attendee", "click",       FILE_SEND),
        ("attendee", "sees",        RECEIVER_LIST, "user2"),
        ("attendee", "click",       RECEIVER_LIST, (60, 8)),   # user2: the first row, names descending
        ("attendee", "key",         "space"),
        ("attendee", "click",       RECEIVER_OK),
        ("attendee", "sees",        OPEN_FILE_DIALOG),
        ("attendee", "choose_file", "outbox\\" + name),
        ("observer", "sees",        FILE_RECEIVE_LIST, name + "\tuser1"),
        ("observer", "click",       FILE_ACCEPT),
        ("observer", "sees_file",   "receivefile\\" + name, "attendee", "outbox\\" + name),
        ("attendee", "sees",        FILE_SEND_LIST, name + "\tuser2\t50 k\t上传完成"),
        ("attendee", "click",       FILE_HIDE),
        ("observer", "click",       FILE_HIDE),
        ("attendee", "sees_not",    FILE_WINDOW, None, 0),
        ("observer", "sees_not",    FILE_WINDOW, None, 0),
    ]


def round_of(n):
    if n % 2 == 1:
        presenter = "chair"
        rows = [("chair", "menu", "Functions/Presenter")]
    else:
        presenter = "attendee"
        rows = [("chair", "user_menu", "user1", PRESENTER)]
    name = USERS[presenter].name
    rows += [(who, "sees_user_icon", name, "presenter") for who in (presenter, "observer")]
    rows += presenter_draws(presenter, n)
    if presenter == "attendee":
        rows += file_to_observer(n)
    rows += chat(EVERYONE[n % 3], n)
    if n <= OPENING_ROUNDS:
        rows += [(who, "counts_objects", OPENING) for who in EVERYONE]
    else:
        rows += [(who, "counts_objects") for who in EVERYONE]
    return rows


STEPS = [
    # who         does          with
    ("chair",    "sees_user",  "user1"),
    ("chair",    "sees_user",  "user2"),
    ("attendee", "sees_user",  "user2"),
    ("observer", "sees_user",  "user1"),
] + [row for n in range(1, ROUNDS + 1) for row in round_of(n)] + [
    (who, "sees_objects_flat") for who in EVERYONE
]
