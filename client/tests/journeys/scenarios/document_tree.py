"""Two participants share documents through the document tree: a folder one makes and a picture one stores
show in the other's tree, and the other opens the stored picture from its tree on the whiteboard.

user1 and user2 (both code page 936) log in to an empty document store: user1's system messages say the
document server is logged in to and never that the (empty) list could not be refreshed. Both switch to the
data layout. user1 opens the file-list tab and picks "New folder" from the context menu of the tree's root:
the folder "新建目录" shows in the tree. user1 clicks the toolbar's share-document button, browses to a green
picture, unticks "open on the whiteboard", ticks "store on the server" and presses OK: "green" shows in
user1's tree. user2 opens the file-list tab and picks "Refresh" from the tree's menu: the folder and "green"
show. user2 picks "Browse" from the menu of "green": the picture fills the middle of user2's board.
"""
from harness.journey import User
from harness.targets import (DOC_OPEN, DOC_OPEN_BROWSE, DOC_OPEN_OK, DOC_OPEN_ON_BOARD, DOC_OPEN_STORE, DOC_TREE,
                             FILE_LIST_TAB, OPEN_FILE_DIALOG, SHARE_DOC_BUTTON, SYSTEM_PANE, SYSTEM_TAB, WHITEBOARD)

USERS = {
    "sharer": User("user1", code_page=936),
    "reader": User("user2", code_page=936),
}

GREEN = "20c040"   # the stored picture
FOLDER = "新建目录"  # the new folder's name in Simplified Chinese
STORE_READY = "登录文档服务器成功"
LIST_FAILED = "刷新文档列表失败"

STEPS = [
    # who         does               with                          expected
    ("sharer",   "sees_user",       "user2"),
    ("reader",   "sees_user",       "user1"),
    ("sharer",   "click",           SYSTEM_TAB),
    ("sharer",   "sees",            SYSTEM_PANE,                  STORE_READY),
    ("sharer",   "sees_not",        SYSTEM_PANE,                  LIST_FAILED),
    ("sharer",   "menu",            "Layout/Data layout"),
    ("reader",   "menu",            "Layout/Data layout"),
    ("sharer",   "click",           FILE_LIST_TAB),
    ("sharer",   "tree_menu",       DOC_TREE,                     None,     2),  # new folder
    ("sharer",   "sees_tree_item",  DOC_TREE,                     FOLDER),
    ("sharer",   "put_picture",     "docs\\green.bmp",            320, 240, GREEN),
    ("sharer",   "click",           SHARE_DOC_BUTTON),
    ("sharer",   "sees",            DOC_OPEN),
    ("sharer",   "click",           DOC_OPEN_BROWSE),
    ("sharer",   "sees",            OPEN_FILE_DIALOG),
    ("sharer",   "choose_file",     "docs\\green.bmp"),
    ("sharer",   "click",           DOC_OPEN_ON_BOARD),
    ("sharer",   "click",           DOC_OPEN_STORE),
    ("sharer",   "click",           DOC_OPEN_OK),
    ("sharer",   "sees_tree_item",  DOC_TREE,                     "green"),
    ("reader",   "click",           FILE_LIST_TAB),
    ("reader",   "tree_menu",       DOC_TREE,                     None,     -1),  # refresh
    ("reader",   "sees_tree_item",  DOC_TREE,                     FOLDER),
    ("reader",   "sees_tree_item",  DOC_TREE,                     "green"),
    ("reader",   "tree_menu",       DOC_TREE,                     "green",  1),  # browse
    ("reader",   "sees_colour_centre", WHITEBOARD,                GREEN),
]
