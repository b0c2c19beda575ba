# Steps several journeys share: the chair becomes presenter and shares a ten-minute WAV file; the media page
# then plays it.
from harness.targets import MEDIA_PAGE

START_MEDIA_SHARE = [
    ("chair",  "menu",          "Functions/Presenter"),
    ("chair",  "writes_wav",    "song.wav", 600),
    ("chair",  "menu",          "Functions/Start media sharing"),
    ("chair",  "choose_file",   "song.wav"),
    ("chair",  "sees_moving",   MEDIA_PAGE, (60, 60)),
]
