"""The presenter shares a sound file through the menu bar; the other participant sees it playing.

The chair (admin), whose client offers media sharing, takes the presenter role ("Functions/Presenter"),
picks "Functions/Start media sharing" and chooses a WAV file in the open-file dialog: the media page shows
the file's pictures under a control bar, and the system messages say the share has started. The attendee
(user1), who follows the presenter's layout, reads that the shared media is received and sees the pictures
moving in its own media page. The presenter clicks the seek slider three quarters along: both pages show the
picture's position bar that far (the stand-in engine draws the position as a bar along the picture's foot).
The presenter picks the last level of the quality button's menu: the engine is asked for that level's bit rate
and quality. The presenter's pause button freezes the pictures, the play button sets them going again;
"Functions/Stop media sharing" ends the share on both sides.
"""
from harness.journey import User
from harness.targets import (MEDIA_PAGE, MEDIA_PAUSE, MEDIA_PICTURE, MEDIA_PLAY, MEDIA_QUALITY, MEDIA_SLIDER,
                             POPUP_MENU, SYSTEM_PANE, SYSTEM_TAB)

USERS = {
    "presenter": User("admin", code_page=936, ini={"appinfo": {"usemp": 1},
                                                   "AVMedia6": {"bitrate": 600000, "quality": 95}}),
    "viewer": User("user1", code_page=950),
}

# The position bar's colour, and a point on the bar 70% along the picture's foot: reached only by a seek
# (the file plays for ten minutes).
BAR = "f0c828"
ON_THE_BAR = (0.7, 0.97)
LOG = "log\\Flumecast.log"

STEPS = [
    # who          does                    with                            expected
    ("presenter", "sees_user",            "user1"),
    ("presenter", "menu",                 "Functions/Presenter"),
    ("viewer",    "sees_user_icon",       "admin", "presenter"),
    ("presenter", "writes_wav",           "song.wav", 600),
    ("presenter", "menu",                 "Functions/Start media sharing"),
    ("presenter", "choose_file",          "song.wav"),
    ("presenter", "click",                SYSTEM_TAB),
    ("presenter", "sees",                 SYSTEM_PANE,                    "您的媒体共享已开始"),
    ("presenter", "sees_moving",          MEDIA_PAGE, (60, 60)),
    ("viewer",    "click",                SYSTEM_TAB),
    ("viewer",    "sees",                 SYSTEM_PANE,                    "開始接收共享媒體"),
    ("viewer",    "sees_moving",          MEDIA_PAGE, (60, 60)),
    # Seek: a click on the slider three quarters along.
    ("presenter", "click",                MEDIA_SLIDER,                   (0.75, 0.5)),
    ("presenter", "sees_colour",          MEDIA_PICTURE,                  ON_THE_BAR, BAR),
    ("viewer",    "sees_colour",          MEDIA_PICTURE,                  ON_THE_BAR, BAR),
    # Quality: a click on the menu's last level (the third is marked).
    ("presenter", "click",                MEDIA_QUALITY),
    ("presenter", "click",                POPUP_MENU,                     (0.5, 0.93)),
    ("presenter", "sees_logged",          LOG,                            "SetQuality 600000 95"),
    ("presenter", "click",                MEDIA_PAUSE),
    ("viewer",    "sees_still",           MEDIA_PAGE, (60, 60)),
    ("presenter", "click",                MEDIA_PLAY),
    ("viewer",    "sees_moving",          MEDIA_PAGE, (60, 60)),
    ("presenter", "menu",                 "Functions/Stop media sharing"),
    ("presenter", "sees",                 SYSTEM_PANE,                    "您的媒体共享已停止"),
    ("viewer",    "sees",                 SYSTEM_PANE,                    "媒體共享已停止"),
    ("viewer",    "sees_not",             MEDIA_PAGE),
]
