"""The audio panel's level bars follow the audio devices, and its slider and mute button reach the engine.

The main window's audio panel shows the microphone's and the speaker's volume and signal level. The
microphone starts picking up sound (the media engine's stand-in reports level 90): the microphone's bar
fills while the speaker's stays empty. The chair clicks into the microphone's volume slider: the engine is
given the new volume when the button is let go. The microphone's mute button mutes it in the engine.
"""
from harness.journey import User
from harness.targets import AUDIO_MIC_LEVEL, AUDIO_MIC_MUTE, AUDIO_MIC_VOLUME, AUDIO_PANEL, AUDIO_SPEAKER_LEVEL

USERS = {
    "chair": User("admin", code_page=936, engine={"Levels": {"Microphone": 0, "Speaker": 0}}),
}

STEPS = [
    # who       does              with                  expected
    ("chair",  "sees",           AUDIO_PANEL),
    ("chair",  "notes_picture",  AUDIO_MIC_LEVEL),
    ("chair",  "notes_picture",  AUDIO_SPEAKER_LEVEL),
    ("chair",  "sets_engine",    "Levels", "Microphone", 90),
    ("chair",  "sees_changed",   AUDIO_MIC_LEVEL,      0.8),
    ("chair",  "sees_unchanged", AUDIO_SPEAKER_LEVEL),
    ("chair",  "click",          AUDIO_MIC_VOLUME,     (60, 6)),
    ("chair",  "logs",           "Sonoveil.log",       r"^AudioSetParam 6 [1-9]\d*$"),
    ("chair",  "click",          AUDIO_MIC_MUTE),
    ("chair",  "logs",           "Sonoveil.log",       r"^AudioSetParam 8 1$"),
]
