"""Skins: a user picks a skin from the menu, and the chair's skin reaches everyone in the room.

user2 has the skin submenu (Config.ini [MultiSkins] bMultiSkin=1) and picks "System/Skin/Purple": its own
toolbar and its info bar turn purple at once. user1's version follows the leader (GLVer 1): it keeps the blue
skin until the chair logs in. The chair (admin) is the leader (bLeader 1) with the green skin: at its login the room takes
its skin, and both others' toolbars turn green.
"""
from harness.journey import User
from harness.targets import INFO_BAR, INFO_BAR_FACE, MAIN

USERS = {
    "follower": User("user1", code_page=936, config={"OEMVersion": {"GLVer": 1}, "Skins": {"Skin": 0}}),
    "own": User("user2", code_page=950, config={"MultiSkins": {"bMultiSkin": 1}, "Skins": {"Skin": 0}}),
    "chair": User("admin", code_page=936, login="none",
                  config={"OEMVersion": {"GLVer": 1, "bLeader": 1}, "Skins": {"Skin": 2}}),
}

# A point of the toolbar's face, right of its buttons, and its colour in each skin.
TOOLBAR_FACE = (1100, 60)
BLUE, PURPLE, GREEN = "2b5fa9", "613c96", "1b725e"
# The info bar's face at INFO_BAR_FACE in the purple and the green skin (the blue one is 9db6d8: close).
BAR_PURPLE, BAR_GREEN, CLOSE = "b6a2d5", "94c2b3", 8

STEPS = [
    # who         does            with                                  expected
    ("own",      "sees_user",    "user1"),
    ("own",      "sees_colour",  MAIN, TOOLBAR_FACE,                    BLUE),
    ("own",      "menu",         "System/Skin/Purple"),
    ("own",      "sees_colour",  MAIN, TOOLBAR_FACE,                    PURPLE),
    ("own",      "sees_colour",  INFO_BAR, INFO_BAR_FACE,               BAR_PURPLE, CLOSE),
    ("follower", "sees_colour",  MAIN, TOOLBAR_FACE,                    BLUE),
    ("chair",    "start"),
    ("follower", "sees_user",    "admin"),
    ("follower", "sees_colour",  MAIN, TOOLBAR_FACE,                    GREEN),
    ("own",      "sees_colour",  MAIN, TOOLBAR_FACE,                    GREEN),
    ("own",      "sees_colour",  INFO_BAR, INFO_BAR_FACE,               BAR_GREEN, CLOSE),
    ("chair",    "sees_colour",  MAIN, TOOLBAR_FACE,                    GREEN),
]
