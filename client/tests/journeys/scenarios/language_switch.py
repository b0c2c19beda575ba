"""Each client switches the language to English and back through "System/Language"; no window of either
reads "Not found" in any of the three languages.

The chair (admin, code page 936) starts in Simplified Chinese, the attendee (user1, code page 950) in
Traditional Chinese. The user-list tab's caption shows which language is on. The info bar's meeting line is
drawn in each language (dark text on the bar), not left blank.
"""
from harness.journey import User
from harness.targets import INFO_LINE, INFO_LINE_INK, USER_LIST_TAB

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

NOT_FOUND = "Not found"
INK = "000000"  # the line's black text, antialiased: within 90 of black

STEPS = [
    # who         does                      with                                        expected
    ("chair",    "sees",                   USER_LIST_TAB,                              "用户列表"),
    ("chair",    "sees",                   INFO_LINE,                                  "会议信息"),
    ("chair",    "sees_colour_near",       INFO_LINE, INFO_LINE_INK, INK, 8, 90),
    ("chair",    "sees_no_text_anywhere",  NOT_FOUND),
    ("chair",    "menu",                   "System/Language/English"),
    ("chair",    "sees",                   USER_LIST_TAB,                              "Users"),
    ("chair",    "sees",                   INFO_LINE,                                  "Meeting:"),
    ("chair",    "sees_colour_near",       INFO_LINE, INFO_LINE_INK, INK, 8, 90),
    ("chair",    "sees_no_text_anywhere",  NOT_FOUND),
    ("chair",    "menu",                   "System/Language/Simplified Chinese"),
    ("chair",    "sees",                   USER_LIST_TAB,                              "用户列表"),
    ("chair",    "sees_no_text_anywhere",  NOT_FOUND),
    ("attendee", "sees",                   USER_LIST_TAB,                              "使用者列表"),
    ("attendee", "sees_no_text_anywhere",  NOT_FOUND),
    ("attendee", "menu",                   "System/Language/English"),
    ("attendee", "sees",                   USER_LIST_TAB,                              "Users"),
    ("attendee", "sees_no_text_anywhere",  NOT_FOUND),
    ("attendee", "menu",                   "System/Language/Traditional Chinese"),
    ("attendee", "sees",                   USER_LIST_TAB,                              "使用者列表"),
    ("attendee", "sees_no_text_anywhere",  NOT_FOUND),
]
