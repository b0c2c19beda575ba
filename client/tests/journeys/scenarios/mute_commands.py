"""The mute items of the conference-functions menu mute and unmute the microphone and the speaker.

The chair picks "Mute microphone" from the menu bar: the media engine is told to mute the microphone, the
audio panel's microphone button shows its muted picture, and the menu, opened again, ticks the item. Picked
again, the microphone sounds again and the tick goes. The same for "Mute speaker"; a mute from the panel's
own speaker button is ticked in the menu as well.
"""
from harness.journey import User
from harness.targets import AUDIO_MIC_MUTE, AUDIO_PANEL, AUDIO_SPEAKER_MUTE

# The mute buttons' skin pictures: muted, sounding.
MIC_MUTED, MIC_ON = 301, 300
SPEAKER_MUTED, SPEAKER_ON = 305, 304

USERS = {
    "chair": User("admin", code_page=936),
}

STEPS = [
    # who       does                with                           expected
    ("chair",  "sees",             AUDIO_PANEL),
    ("chair",  "sees_menu_tick",   "Functions/Mute microphone",   False),
    ("chair",  "menu",             "Functions/Mute microphone"),
    ("chair",  "logs",             "Sonoveil.log",                r"^AudioSetParam 8 1$"),
    ("chair",  "sees_button_face", AUDIO_MIC_MUTE,                MIC_MUTED, MIC_ON),
    ("chair",  "sees_menu_tick",   "Functions/Mute microphone",   True),
    ("chair",  "menu",             "Functions/Mute microphone"),
    ("chair",  "logs",             "Sonoveil.log",                r"^AudioSetParam 8 0$"),
    ("chair",  "sees_button_face", AUDIO_MIC_MUTE,                MIC_ON, MIC_MUTED),
    ("chair",  "sees_menu_tick",   "Functions/Mute microphone",   False),
    ("chair",  "menu",             "Functions/Mute speaker"),
    ("chair",  "logs",             "Sonoveil.log",                r"^AudioSetParam 7 1$"),
    ("chair",  "sees_button_face", AUDIO_SPEAKER_MUTE,            SPEAKER_MUTED, SPEAKER_ON),
    ("chair",  "sees_menu_tick",   "Functions/Mute speaker",      True),
    ("chair",  "menu",             "Functions/Mute speaker"),
    ("chair",  "logs",             "Sonoveil.log",                r"^AudioSetParam 7 0$"),
    ("chair",  "sees_menu_tick",   "Functions/Mute speaker",      False),
    # The panel's own button: the menu ticks its mute too.
    ("chair",  "click",            AUDIO_SPEAKER_MUTE),
    ("chair",  "logs",             "Sonoveil.log",                r"^AudioSetParam 7 1$",        2),
    ("chair",  "sees_menu_tick",   "Functions/Mute speaker",      True),
]
