"""The presenter broadcasts the screen through the menu bar; the other participant watches it live.

The chair (admin) takes the presenter role ("Functions/Presenter") and starts "Functions/Screen broadcast":
the main area becomes a hole in the window with a red frame, and its system messages say the broadcast has
started. Another program's window, all green, lies in that hole. The attendee (user1), who follows the
presenter's layout, reads that a broadcast is being received and sees the green window in its own share
area. The presenter gives the attendee control of the broadcast screen from the attendee's context menu and
takes it back the same way: the attendee's screen object is told both. "Functions/Stop screen broadcast" ends
it on both sides.
"""
from harness.journey import User
from harness.targets import SHARE_AREA, SHARE_RECTANGLE, SYSTEM_PANE, SYSTEM_TAB

USERS = {
    "presenter": User("admin", code_page=936),
    "viewer": User("user1", code_page=950),
}

GREEN = "20c040"
SCREEN_CONTROL = 4   # "Remote settings", speak, presenter, then "Allow screen control" while broadcasting

STEPS = [
    # who          does                    with                            expected
    ("presenter", "sees_user",            "user1"),
    ("presenter", "menu",                 "Functions/Presenter"),
    ("viewer",    "sees_user_icon",       "admin", "presenter"),
    ("presenter", "menu",                 "Functions/Screen broadcast"),
    ("presenter", "click",                SYSTEM_TAB),
    ("presenter", "sees",                 SYSTEM_PANE,                    "您的屏幕广播已开始"),
    ("presenter", "shows_colour_window",  SHARE_RECTANGLE,                GREEN),
    ("viewer",    "click",                SYSTEM_TAB),
    ("viewer",    "sees",                 SYSTEM_PANE,                    "開始接收螢幕廣播"),
    ("viewer",    "sees",                 SHARE_AREA),
    ("viewer",    "sees_colour",          SHARE_AREA, (60, 60),           GREEN),
    ("presenter", "user_menu",            "user1", SCREEN_CONTROL),
    ("viewer",    "screen_object_logs",   "EnableControl 1",              1),
    ("presenter", "user_menu",            "user1", SCREEN_CONTROL),
    ("viewer",    "screen_object_logs",   "EnableControl 0",              1),
    ("presenter", "menu",                 "Functions/Stop screen broadcast"),
    ("presenter", "sees",                 SYSTEM_PANE,                    "您的屏幕广播已停止"),
    ("viewer",    "sees",                 SYSTEM_PANE,                    "螢幕廣播已停止"),
]
