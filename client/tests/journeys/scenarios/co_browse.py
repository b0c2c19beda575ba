"""The presenter leads the others through web pages; their views follow page by page.

The chair (admin) takes the presenter role and starts "Functions/Co-browsing": the main area shows the
co-browsing frame. The presenter types the red test page's address into the frame's address edit and presses
Enter, follows the page's link to the green page and the green page's new-window link to the blue page (it
opens in place). After each page the follower's address edit holds the page's address and its page shows the
page's colour. The follower (a second chair, so the frame's toolbar is its to use) clicks a link on its own
page: its page changes, the presenter's does not; it then presses its own stop button: its page goes blank,
the presenter's stays. A third participant who logs in late still opens the presenter's page at once; its main area shows the page after the
presenter's next layout change ("Layout/Chat area"), which carries the co-browse display; the presenter's chat
button then offers to show the chat again. The presenter's stop button on the frame's toolbar blanks the
presenter's page and, through the "stop" it announces, the others' pages and address edits. "Functions/Stop
co-browsing" then takes the page out of the follower's main area.
"""
from harness.journey import User
from harness.targets import CHAT_HIDE, WEB_ADDRESS, WEB_ADDRESS_ANYHOW, WEB_PAGE, WEB_TOOLBAR

USERS = {
    "presenter": User("admin", code_page=936),
    "follower": User("user1", code_page=950),
    "late": User("user2", code_page=936, login="none"),
}

# The follower is a chair too: an operator of the frame's toolbar who does not lead.
SERVERS_INI = {"Users": {"user1": "user1,chair,group=2"}}

RED, GREEN, BLUE, BLANK = "c03030", "30a040", "3050c0", "ffffff"
# A point of the page's background, and the first line's link.
BACKGROUND = (400, 300)
FIRST_LINK = (60, 22)
# The frame toolbar's stop button (back, forward, stop, ...).
STOP_BUTTON = (57, 12)

STEPS = [
    # who          does                    with                                    expected
    ("presenter", "sees_user",            "user1"),
    ("presenter", "menu",                 "Functions/Presenter"),
    ("follower",  "sees_user_icon",       "admin", "presenter"),
    ("presenter", "menu",                 "Functions/Co-browsing"),
    ("presenter", "sees",                 WEB_ADDRESS),
    ("presenter", "type_into",            WEB_ADDRESS,                           "{web}/cobrowse-red.html"),
    ("presenter", "key",                  "enter"),
    ("presenter", "sees_colour",          WEB_PAGE, BACKGROUND,                   RED),
    ("follower",  "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-red.html"),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   RED),
    # A link, then a link that asks for a new window.
    ("presenter", "click",                WEB_PAGE,                              FIRST_LINK),
    ("presenter", "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-green.html"),
    ("follower",  "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-green.html"),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   GREEN),
    ("presenter", "click",                WEB_PAGE,                              FIRST_LINK),
    ("presenter", "sees_colour",          WEB_PAGE, BACKGROUND,                   BLUE),
    ("presenter", "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-blue.html"),
    ("follower",  "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-blue.html"),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   BLUE),
    # The follower's own navigation stays its own.
    ("follower",  "click",                WEB_PAGE,                              FIRST_LINK),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   RED),
    ("presenter", "sees_not",             WEB_ADDRESS,                           "cobrowse-red"),
    ("presenter", "sees_colour",          WEB_PAGE, BACKGROUND,                   BLUE),
    # The follower's own stop blanks only its own view; the presenter's page stays the shared one.
    ("follower",  "click",                WEB_TOOLBAR,                           STOP_BUTTON),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   BLANK),
    ("presenter", "sees_colour",          WEB_PAGE, BACKGROUND,                   BLUE),
    # A late arrival opens the shared page; the presenter's next layout change shows it there.
    ("late",      "start"),
    ("late",      "sees",                 WEB_ADDRESS_ANYHOW,                    "{web}/cobrowse-blue.html"),
    ("presenter", "menu",                 "Layout/Chat area"),
    ("presenter", "sees",                 CHAT_HIDE,                             "显示聊天"),
    ("late",      "sees_colour",          WEB_PAGE, BACKGROUND,                   BLUE),
    ("late",      "sees",                 WEB_ADDRESS,                           "{web}/cobrowse-blue.html"),
    # The presenter's stop button blanks every page.
    ("presenter", "click",                WEB_TOOLBAR,                           STOP_BUTTON),
    ("presenter", "sees_colour",          WEB_PAGE, BACKGROUND,                   BLANK),
    ("follower",  "sees_colour",          WEB_PAGE, BACKGROUND,                   BLANK),
    ("follower",  "sees_not",             WEB_ADDRESS,                           "cobrowse"),
    ("late",      "sees_colour",          WEB_PAGE, BACKGROUND,                   BLANK),
    ("late",      "sees_not",             WEB_ADDRESS,                           "cobrowse"),
    # Stopping co-browsing takes the page out of the follower's main area.
    ("presenter", "menu",                 "Functions/Stop co-browsing"),
    ("follower",  "sees_not",             WEB_PAGE),
    ("follower",  "sees_not",             WEB_ADDRESS_ANYHOW,                    "cobrowse"),
]
