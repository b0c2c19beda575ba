"""A user moves the recordings, received files and snapshots folders, picks a login sound and a cycle interval.

In "System/Recording path" the user picks three folders of its own through their browse buttons (the shell's
folder picker, opened down to each folder), a WAV file through the login sound's open-file dialog, and types
the interval 30; OK keeps them. At once "System/Open recordings folder", "Open received files folder" and "Open
snapshots folder" show the new folders. After the program is started again the settings show every value.
"""
from harness.journey import User
from harness.targets import (EXIT_QUESTION, LOCAL_SETTINGS, LOCAL_SETTINGS_CANCEL, LOCAL_SETTINGS_INTERVAL,
                             LOCAL_SETTINGS_OK, LOCAL_SETTINGS_PHOTO, LOCAL_SETTINGS_PHOTO_BROWSE,
                             LOCAL_SETTINGS_RECEIVE, LOCAL_SETTINGS_RECEIVE_BROWSE, LOCAL_SETTINGS_RECORD,
                             LOCAL_SETTINGS_RECORD_BROWSE, LOCAL_SETTINGS_SOUND, LOCAL_SETTINGS_SOUND_BROWSE, MAIN,
                             folder_window)

USERS = {
    "user": User("user1", code_page=950),
}

# What the settings show once the values are kept (the folders and the file lie in the program folder).
KEPT = [
    ("user",     "sees",                   LOCAL_SETTINGS_RECORD,               "program\\my-records"),
    ("user",     "sees",                   LOCAL_SETTINGS_RECEIVE,              "program\\my-received"),
    ("user",     "sees",                   LOCAL_SETTINGS_PHOTO,                "program\\my-snapshots"),
    ("user",     "sees",                   LOCAL_SETTINGS_SOUND,                "program\\login.wav"),
    ("user",     "sees",                   LOCAL_SETTINGS_INTERVAL,             "30"),
]

STEPS = [
    # who         does                      with                                 expected
    ("user",     "makes_folder",           "my-records"),
    ("user",     "makes_folder",           "my-received"),
    ("user",     "makes_folder",           "my-snapshots"),
    ("user",     "writes_wav",             "login.wav",                         1),
    ("user",     "menu",                   "System/Recording path"),
    ("user",     "sees",                   LOCAL_SETTINGS),
    ("user",     "click",                  LOCAL_SETTINGS_RECORD_BROWSE),
    ("user",     "pick_folder",            "my-records"),
    ("user",     "click",                  LOCAL_SETTINGS_RECEIVE_BROWSE),
    ("user",     "pick_folder",            "my-received"),
    ("user",     "click",                  LOCAL_SETTINGS_PHOTO_BROWSE),
    ("user",     "pick_folder",            "my-snapshots"),
    ("user",     "click",                  LOCAL_SETTINGS_SOUND_BROWSE),
    ("user",     "choose_file",            "login.wav"),
    ("user",     "type_into",              LOCAL_SETTINGS_INTERVAL,             "30"),
    *KEPT,
    ("user",     "click",                  LOCAL_SETTINGS_OK),
    ("user",     "sees_not",               LOCAL_SETTINGS),
    ("user",     "menu",                   "System/Open recordings folder"),
    ("user",     "sees_program",           folder_window("my-records")),
    ("user",     "menu",                   "System/Open received files folder"),
    ("user",     "sees_program",           folder_window("my-received")),
    ("user",     "menu",                   "System/Open snapshots folder"),
    ("user",     "sees_program",           folder_window("my-snapshots")),
    ("user",     "menu",                   "System/Exit"),
    ("user",     "sees",                   EXIT_QUESTION),
    ("user",     "answer",                 1),
    ("user",     "ends"),
    ("user",     "start"),
    ("user",     "sees",                   MAIN),
    ("user",     "menu",                   "System/Recording path"),
    *KEPT,
    ("user",     "click",                  LOCAL_SETTINGS_CANCEL),
    ("user",     "sees_not",               LOCAL_SETTINGS),
]
