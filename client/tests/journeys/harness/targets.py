# Windows a journey names, found the way a user would point at them: a top-level window (by class, caption
# or a control it holds) and, inside it, a control (by control id, class or text).


class Win:
    """A window to find: `top` filters the visible top-level windows of the client, `path` the
    descendants, one filter per level (each level searches the whole subtree below the previous one).
    Filters: id (control id), cls (class name), cls_prefix, text (exact), contains (part of the text, or
    one of a tuple of parts),
    has (holds a child with this control id), not_has, leaf (holds no child), visible (default True), sized
    (takes room on the screen: a window moved to an empty rectangle is shown but not seen)."""

    def __init__(self, name, top, *path):
        self.name = name
        self.top = top
        self.path = path

    def child(self, name, **filters):
        return Win(name, self.top, *self.path, filters)

    def __repr__(self):
        return self.name


def _matches(window, filters, children):
    if filters.get("visible", True) and not window["visible"]:
        return False
    if "id" in filters and window["id"] != filters["id"]:
        return False
    if "cls" in filters and window["cls"].lower() != filters["cls"].lower():
        return False
    if "cls_prefix" in filters and not window["cls"].lower().startswith(filters["cls_prefix"].lower()):
        return False
    if "text" in filters and window["text"] != filters["text"]:
        return False
    if "contains" in filters:
        wanted = filters["contains"] if isinstance(filters["contains"], tuple) else (filters["contains"],)
        if not any(w in window["text"] for w in wanted):
            return False
    if filters.get("sized") and not (window["rect"][2] > window["rect"][0] and window["rect"][3] > window["rect"][1]):
        return False
    if filters.get("leaf") and children.get(window["h"]):
        return False
    if "has" in filters:
        wanted = filters["has"] if isinstance(filters["has"], (list, tuple)) else [filters["has"]]
        ids = {c["id"] for c in children.get(window["h"], [])}
        if not all(i in ids for i in wanted):
            return False
    if "not_has" in filters and any(c["id"] == filters["not_has"] for c in children.get(window["h"], [])):
        return False
    return True


def find(windows, target):
    """The first window (in z order) that the target names, or None."""
    found = find_all(windows, target)
    return found[0] if found else None


def find_all(windows, target):
    """Every window that the target names, in z order."""
    children = {}
    for w in windows:
        children.setdefault(w["parent"], []).append(w)
    candidates = [w for w in windows if w["parent"] == 0 and _matches(w, target.top, children)]
    for filters in target.path:
        found = []
        for c in candidates:
            stack = list(children.get(c["h"], []))
            while stack:
                w = stack.pop(0)
                if _matches(w, filters, children):
                    found.append(w)
                stack[0:0] = children.get(w["h"], [])
        candidates = found
    return candidates


# The main window (the dialog with the user-list tab) and what a journey uses in it.
MAIN = Win("the main window", {"cls": "#32770", "has": 1096})
TOOLBAR_MENUBAR = MAIN.child("the menu bar", id=11000)
# The chat panel itself: its top edge is the splitter an operator drags.
CHAT_PANEL = MAIN.child("the chat panel", has=[1005, 1048])
CHAT_HIDE = CHAT_PANEL.child("the hide-chat button", id=1303)
CHAT_INPUT = MAIN.child("the chat input line", has=[1005, 1048]).child("the chat input line", id=1005)
CHAT_SEND = MAIN.child("the chat panel", has=[1005, 1048]).child("the chat send button", id=1006)
CHAT_RECIPIENTS = MAIN.child("the chat panel", has=[1005, 1048]).child("the recipient list", id=1048)
CHAT_PANE = MAIN.child("the chat panel", has=[1005, 1048]).child("the chat pane", id=1009, cls_prefix="RichEdit")
CHAT_TAB = MAIN.child("the chat panel", has=[1005, 1048]).child("the chat tab", id=1109)
SYSTEM_TAB = MAIN.child("the chat panel", has=[1005, 1048]).child("the system messages tab", id=1108)
SYSTEM_PANE = MAIN.child("the chat panel", has=[1005, 1048]).child("the system messages pane", id=1008,
                                                                               cls_prefix="RichEdit")
USER_LIST = MAIN.child("the user list", cls="SysTreeView32")

USER_LIST_TAB = MAIN.child("the user-list tab", id=1096)
# The video windows of the layout: the main window's child dialogs with control id 109. One that shows a
# video holds the video's picture window; an empty one holds nothing.
VIDEO_WINDOWS = MAIN.child("the video windows", cls="#32770", id=109)
TOOLBAR_CLOSE = MAIN.child("the toolbar's close button", id=1103)
MARQUEE = MAIN.child("the marquee line", id=1163)
INFO_BAR = MAIN.child("the info bar", id=103)
INFO_LINE = INFO_BAR.child("the info line", id=1009)
# A point of the info bar's own face, between the info line and the marquee.
INFO_BAR_FACE = (247, 0.5)
# A point of the info line's first characters whose cross of +-8 pixels meets their strokes.
INFO_LINE_INK = (30, 6)
# The full-screen bar at the top centre of the screen and its leave button.
FULLSCREEN_BAR = Win("the full-screen bar", {"cls": "#32770", "has": [1218, 1219]})
FULLSCREEN_LEAVE = FULLSCREEN_BAR.child("the leave-full-screen button", id=1219)

# The screen-share area: the viewer's window of a broadcast; the presenter's (hidden) broadcast rectangle.
SHARE_AREA = MAIN.child("the screen-share area", id=172)

# The media sharing page in the main area, its pause button, and the open-file dialog it shows.
MEDIA_PAGE = MAIN.child("the media page", id=353)
MEDIA_PLAY = MEDIA_PAGE.child("the media page's play button", id=1125)
MEDIA_PAUSE = MEDIA_PAGE.child("the media page's pause button", id=1126)
MEDIA_SLIDER = MEDIA_PAGE.child("the media page's seek slider", id=1124)
MEDIA_QUALITY = MEDIA_PAGE.child("the media page's quality button", id=1108)
MEDIA_FULLSCREEN = MEDIA_PAGE.child("the media page's full-screen button", id=1215)
# The stream engine's picture in the page (the file's pictures, stretched over it).
MEDIA_PICTURE = MEDIA_PAGE.child("the media picture", cls="FlumecastView")
SHARE_RECTANGLE = MAIN.child("the broadcast rectangle", id=172, visible=False)

# Remote assistance: the viewer of another user's screen (its caption, kept while it has no title bar) with its
# control bar's close button; the float button by which the user whose screen is controlled ends it; the
# question put to that user.
REMOTE_VIEWER = Win("the remote-assistance viewer", {"cls": "#32770", "text": "\u8fdc\u7a0b\u534f\u52a9"})
REMOTE_BAR_CLOSE = REMOTE_VIEWER.child("the control bar's close button", id=2)
FLOAT_BUTTON = Win("the float button", {"cls": "#32770", "contains": ("结束远程控制", "結束遠端控制",
                                                                      "End the remote control")})
FLOAT_BUTTON_END = FLOAT_BUTTON.child("the float button's button", id=1)
REMOTE_QUESTION_TEXTS = ("请求远程控制您的桌面", "請求遠端控制您的桌面", "asks to control your desktop")

# The exit question in each language.
EXIT_TEXTS = ("退出会议并关闭程序吗", "退出會議並關閉程式嗎", "Leave the conference and close")

# The recording player Rewindo: its main window (the one holding the replay panel, 129), the seek bar of its
# control bar, the replay panel's video windows (109; each one's text is its caption), screen view (172),
# media view (171) and chat pane (200, its text control 1034); its full-screen bar (pin 1045, exit 1048).
PLAYER = Win("the player window", {"cls": "#32770", "has": 129})
PLAYER_SEEK = PLAYER.child("the seek bar", id=1010)
PLAYER_PANEL = PLAYER.child("the replay panel", id=129)
PLAYER_SCREEN_VIEW = PLAYER_PANEL.child("the screen view", id=172)
PLAYER_MEDIA_VIEW = PLAYER_PANEL.child("the media view", id=171)
PLAYER_CHAT = PLAYER_PANEL.child("the chat pane", id=200).child("the chat text", id=1034)
PLAYER_FULLSCREEN_BAR = Win("the player's full-screen bar", {"cls": "#32770", "has": [1045, 1048]})


# The video windows a layout places (the others stand shown in an empty rectangle).
PLAYER_VIDEOS = PLAYER_PANEL.child("the replay panel's video windows", id=109, sized=True)


def player_video(caption):
    """The replay video window whose caption is the user's name."""
    return PLAYER_PANEL.child("the video window of %s" % caption, id=109, text=caption)


# A prompt or question: a visible dialog that is not the main window.
PROMPT = Win("a prompt", {"cls": "#32770", "not_has": 1096})
EXIT_QUESTION = PROMPT.child("the exit question", contains=EXIT_TEXTS)
REMOTE_QUESTION = PROMPT.child("the remote-control question", contains=REMOTE_QUESTION_TEXTS)
# A prompt's whole box (it holds the title and message labels), for what it shows on screen.
PROMPT_BOX = Win("a prompt's box", {"cls": "#32770", "has": [1123, 1047]})
POPUP_MENU = Win("an open popup menu", {"cls": "#32768"})

# The login dialog and its fields.
LOGIN = Win("the login dialog", {"cls": "#32770", "has": [1016, 1017, 1001]})
LOGIN_SERVER = LOGIN.child("the server box", id=1010)
LOGIN_USER = LOGIN.child("the user name field", id=1016)
LOGIN_PASSWORD = LOGIN.child("the password field", id=1017)
LOGIN_REMEMBER = LOGIN.child("the remember-password box", id=1068)
LOGIN_BUTTON = LOGIN.child("the login button", id=1001)

# The chair's marquee dialog.
MARQUEE_DIALOG = Win("the marquee dialog", {"cls": "#32770", "has": [1059, 3]})
MARQUEE_TEXT = MARQUEE_DIALOG.child("the marquee text field", id=1059)
MARQUEE_SEND = MARQUEE_DIALOG.child("the marquee send button", id=1)

# The room page that follows the login dialog when the server offers several rooms.
ROOM_PAGE = Win("the room page", {"cls": "#32770", "has": [1014, 1001]})
ROOM_LIST = ROOM_PAGE.child("the room list", id=1014)
ROOM_NEXT = ROOM_PAGE.child("the room page's next button", id=1001)

# Voting: the chair's vote tools, the template list, the preview; a voter's ballot; the result everyone sees.
VOTE_TOOLS = Win("the vote tools", {"cls": "#32770", "has": [1275, 1278]})
VOTE_TOOLS_NEW = VOTE_TOOLS.child("the vote tools' new-template button", id=1276)
VOTE_TOOLS_START = VOTE_TOOLS.child("the vote tools' start button", id=1275)
VOTE_TOOLS_CLOSE = VOTE_TOOLS.child("the vote tools' close button", id=1118)
TEMPLATE_LIST = Win("the template list", {"cls": "#32770", "has": [1116, 1120]})
TEMPLATE_LIST_BOX = TEMPLATE_LIST.child("the list of templates", id=1116, cls_prefix="ListBox")
VOTE_PREVIEW = Win("the vote preview", {"cls": "#32770", "has": [1254, 1255]})
VOTE_PREVIEW_GRID = VOTE_PREVIEW.child("the preview's option grid", id=1243)
VOTE_PREVIEW_START = VOTE_PREVIEW.child("the preview's start button", id=1254)
VOTE_BALLOT = Win("the ballot", {"cls": "#32770", "has": [1268, 1271]})
VOTE_BALLOT_OPTIONS = VOTE_BALLOT.child("the ballot's options", id=1271)
VOTE_BALLOT_VOTE = VOTE_BALLOT.child("the ballot's vote button", id=1268)
VOTE_RESULT = Win("the vote result", {"cls": "#32770", "has": [1274, 1109]})
VOTE_RESULT_GRID = VOTE_RESULT.child("the result grid", id=1274)
VOTE_FINISHED = PROMPT.child("the everyone-voted prompt", contains=("所有人都已投票", "Everyone has voted"))
# The vote windows' own message box (its caption is the vote note's), and its text that nothing was sent.
VOTE_NOTE = Win("a vote note", {"cls": "#32770", "contains": ("投票提示", "Vote"), "not_has": 1268})
# The note that nothing was sent (a prompt, as every window's), its text and its OK button.
NOT_SENT_NOTE = PROMPT_BOX.child("the not-sent note's text", id=1047, contains=("未发送", "未傳送", "Not sent"))
PROMPT_BOX_OK = PROMPT_BOX.child("a prompt's OK button", id=1)
# The chair's roll call: the attendance list, the hide button.
ROLL_CALL = Win("the roll call", {"cls": "#32770", "has": [1228, 1108, 1231]})
ROLL_CALL_LIST = ROLL_CALL.child("the attendance list", id=1228)
ROLL_CALL_HIDE = ROLL_CALL.child("the roll call's hide button", id=1231)
ROLL_CALL_EXPORT = ROLL_CALL.child("the roll call's export button", id=1108)

# The local settings dialog: the video cycle interval, OK and cancel.
LOCAL_SETTINGS = Win("the local settings", {"cls": "#32770", "has": [1160, 1181]})
LOCAL_SETTINGS_INTERVAL = LOCAL_SETTINGS.child("the video cycle interval", id=1160)
LOCAL_SETTINGS_OK = LOCAL_SETTINGS.child("the local settings' OK button", id=1)
LOCAL_SETTINGS_CANCEL = LOCAL_SETTINGS.child("the local settings' cancel button", id=2)
LOCAL_SETTINGS_RECORD = LOCAL_SETTINGS.child("the recordings folder", id=1059)
LOCAL_SETTINGS_RECORD_BROWSE = LOCAL_SETTINGS.child("the recordings folder's browse button", id=1108)
LOCAL_SETTINGS_RECEIVE = LOCAL_SETTINGS.child("the received files folder", id=1158)
LOCAL_SETTINGS_RECEIVE_BROWSE = LOCAL_SETTINGS.child("the received files folder's browse button", id=1110)
LOCAL_SETTINGS_PHOTO = LOCAL_SETTINGS.child("the snapshots folder", id=1181)
LOCAL_SETTINGS_PHOTO_BROWSE = LOCAL_SETTINGS.child("the snapshots folder's browse button", id=1182)
LOCAL_SETTINGS_SOUND = LOCAL_SETTINGS.child("the login sound file", id=1178)
LOCAL_SETTINGS_SOUND_BROWSE = LOCAL_SETTINGS.child("the login sound's browse button", id=1179)
# The message that refuses an interval out of 5..500, in each language.
INTERVAL_RANGE_MESSAGE = PROMPT.child("the interval range message", contains=("5到500", "5 and 500"))

# The room address book: a hidden window no menu shows; its list holds the rooms of the client INI.
ROOM_BOOK = Win("the room address book", {"cls": "#32770", "has": 1000, "visible": False})
ROOM_BOOK_LIST = ROOM_BOOK.child("the room book's list", id=1000, cls="SysListView32", visible=False)

# The password prompt (the chair application's, and the room password's at login).
PASSWORD_PROMPT = Win("the password prompt", {"cls": "#32770", "has": [1046, 1118]})
PASSWORD_FIELD = PASSWORD_PROMPT.child("the password field", id=1046)
PASSWORD_OK = PASSWORD_PROMPT.child("the password prompt's OK button", id=1)

# The notice shown while the connection to the server is restored, with its busy bar and its one button.
RECONNECT_NOTICE = Win("the reconnect notice", {"cls": "#32770", "has": [1309, 1310]})
RECONNECT_TEXT = RECONNECT_NOTICE.child("the reconnect notice's text", id=1310)
RECONNECT_BUTTON = RECONNECT_NOTICE.child("the reconnect notice's button", id=1)

# The change-password dialog.
CHANGE_PASSWORD = Win("the change-password dialog", {"cls": "#32770", "has": [1292, 1295, 1296]})
OLD_PASSWORD = CHANGE_PASSWORD.child("the old password field", id=1292)
NEW_PASSWORD = CHANGE_PASSWORD.child("the new password field", id=1295)
REPEAT_PASSWORD = CHANGE_PASSWORD.child("the repeated new password field", id=1296)
CHANGE_PASSWORD_OK = CHANGE_PASSWORD.child("the change-password OK button", id=1109)
# The file window (receive list above, send list below) and its receiver picker; the system's open-file
# dialog (its file name box).
FILE_WINDOW = Win("the file window", {"cls": "#32770", "has": [1154, 1152]})
FILE_RECEIVE_LIST = FILE_WINDOW.child("the receive list", id=1154)
FILE_SEND_LIST = FILE_WINDOW.child("the send list", id=1152)
FILE_ACCEPT = FILE_WINDOW.child("the accept button", id=1149)
FILE_SEND = FILE_WINDOW.child("the send button", id=1151)
FILE_HIDE = FILE_WINDOW.child("the hide button", id=1118)
RECEIVER_PICKER = Win("the receiver picker", {"cls": "#32770", "has": [1116, 1107]})
RECEIVER_LIST = RECEIVER_PICKER.child("the receiver list", id=1116)
RECEIVER_OK = RECEIVER_PICKER.child("the picker's OK button", id=1)
RECEIVER_SELECT_ALL = RECEIVER_PICKER.child("the picker's select-all box", id=1107)
# A folder window of the shell (explorer.exe), its caption the folder's name.
def folder_window(name):
    return Win("the folder window of %s" % name, {"cls": "ExplorerWClass", "text": name})


# The shell's folder picker: its folder tree and OK button.
FOLDER_PICKER = Win("the folder picker", {"cls": "#32770", "has": [14145, 14146]})
FOLDER_PICKER_TREE = FOLDER_PICKER.child("the folder tree", id=14145)
FOLDER_PICKER_OK = FOLDER_PICKER.child("the folder picker's OK button", id=1)
OPEN_FILE_DIALOG = Win("the open-file dialog", {"cls": "#32770", "has": 1148})
OPEN_FILE_NAME = OPEN_FILE_DIALOG.child("the file name box", id=1148)
# The audio and video settings (own or another user's devices).
DEVICE_SETTINGS = Win("the audio and video settings", {"cls": "#32770", "has": [1066, 1107]})
DEVICE_CAMERA = DEVICE_SETTINGS.child("the settings' camera list", id=1066)
DEVICE_NETWORK = DEVICE_SETTINGS.child("the settings' network list", id=1089)
DEVICE_BITRATE = DEVICE_SETTINGS.child("the settings' average bitrate list", id=1060)
DEVICE_APPLY = DEVICE_SETTINGS.child("the settings' apply button", id=1015)
DEVICE_CANCEL = DEVICE_SETTINGS.child("the settings' cancel button", id=1016)
DEVICE_USE_TCP = DEVICE_SETTINGS.child("the settings' use-TCP box", id=1107)
DEVICE_CAMERA_MODEL = DEVICE_SETTINGS.child("the settings' camera model list", id=1053)
DEVICE_CAMERA_ADDRESS = DEVICE_SETTINGS.child("the settings' camera address list", id=1054)
# The toolbar's buttons that open the command panel: its layouts (page 1) and the main area's contents
# (page 2).
TOOLBAR_WINDOW_LAYOUT = MAIN.child("the toolbar's window-layout button", id=1086)
TOOLBAR_SWITCH_DISPLAY = MAIN.child("the toolbar's switch-display button", id=1007)
# The command panel: a top-level window of big buttons; a button is named by its command.
CMD_PANEL = Win("the command panel", {"cls": "#32770", "has": [32909, 32842]})
CMD_FOUR_WINDOWS = CMD_PANEL.child("the command panel's four-windows button", id=32901)
# Just left of a command panel button, where the green mark of the focused button runs.
LEFT_OF_BUTTON = (-2, 20)

# Conference recording: the toolbar's record button (its text says what a click does), the recordings list
# (dialog 336 in recordings mode: the delete button 1303) and the player program's window.
RECORD_BUTTON = MAIN.child("the record button", id=1014)
RECORDING_LIST = Win("the recordings list", {"cls": "#32770", "has": [1116, 1303]})
RECORDING_LIST_BOX = RECORDING_LIST.child("the list of recordings", id=1116, cls_prefix="ListBox")
RECORDING_LIST_OK = RECORDING_LIST.child("the recordings list's play button", id=1)
RECORDING_LIST_DELETE = RECORDING_LIST.child("the recordings list's delete button", id=1303)
RECORDING_PLAYER = Win("the recording player", {"cls": "#32770", "contains": ("Rewindo",)})
# The TV-wall dialog: the terminal's label, the screen buttons, the preview, connect-all, the cycle time,
# apply and OK.
TV_WALL = Win("the TV-wall dialog", {"cls": "#32770", "has": [2050, 1226]})
TV_WALL_TERMINAL = TV_WALL.child("the chosen terminal's label", id=1227)
TV_WALL_SCREEN_2 = TV_WALL.child("the second screen's button", id=2051)
TV_WALL_SCREEN_3 = TV_WALL.child("the third screen's button", id=2052)
TV_WALL_CONNECT_ALL = TV_WALL.child("the connect-all button", id=1108)
TV_WALL_CYCLE_TIME = TV_WALL.child("the cycle time", id=1226)
TV_WALL_APPLY = TV_WALL.child("the TV wall's apply button", id=1221)
TV_WALL_OK = TV_WALL.child("the TV wall's OK button", id=1185)
# The video picker of one TV-wall cell: the list of videos, the cycle box and OK.
TV_VIDEO = Win("the TV-wall video picker", {"cls": "#32770", "has": [1230, 1107]})
TV_VIDEO_LIST = TV_VIDEO.child("the list of videos", id=1230)
TV_VIDEO_CYCLE = TV_VIDEO.child("the cycle box", id=1107)
TV_VIDEO_OK = TV_VIDEO.child("the video picker's OK button", id=1185)
# The co-browsing frame in the main window: its address edit (in its toolbar) and the page; the edit as it is
# also while the frame is hidden.
WEB_ADDRESS = MAIN.child("the co-browse address edit", id=32885, cls="Edit")
WEB_ADDRESS_ANYHOW = Win("the co-browse address edit, shown or not", {"cls": "#32770", "has": 1096},
                         {"id": 32885, "cls": "Edit", "visible": False})
WEB_PAGE = MAIN.child("the co-browse page", cls="QuenloriWebPage")
WEB_TOOLBAR = MAIN.child("the co-browse toolbar", cls="ToolbarWindow32", has=32885)

# The whiteboard in the main window, the shared-document tree, the toolbar's share button and its dialog.
WHITEBOARD = MAIN.child("the whiteboard", id=131)
WHITEBOARD_NEW = WHITEBOARD.child("the whiteboard's new-board button", id=1037)
WHITEBOARD_MAX = WHITEBOARD.child("the whiteboard tab bar's single-view button", id=1034)
WHITEBOARD_CLOSE = WHITEBOARD.child("the whiteboard tab bar's close button", id=1035)
# The upload window of a shared document (its title and status labels) and its Hide button.
UPLOAD_WINDOW = Win("the upload window", {"cls": "#32770", "has": [1015, 1017]})
UPLOAD_HIDE = UPLOAD_WINDOW.child("the upload window's Hide button", id=3)
FILE_LIST_TAB = MAIN.child("the file-list tab", id=1097)
DOC_TREE = MAIN.child("the document list", id=130).child("the document tree", cls="SysTreeView32")
SHARE_DOC_BUTTON = MAIN.child("the toolbar", id=229).child("the share-document button", id=1005)
DOC_OPEN = Win("the document open dialog", {"cls": "#32770", "has": [1182, 1107, 1112]})
DOC_OPEN_BROWSE = DOC_OPEN.child("the document open dialog's browse button", id=1111)
DOC_OPEN_STORE = DOC_OPEN.child("the store-on-the-server box", id=1112)
DOC_OPEN_OK = DOC_OPEN.child("the document open dialog's OK button", id=1109)
# The whiteboard's conversion dialog, shown while a document is turned into pages (found by its fixed caption):
# its title, Hide and Cancel buttons.
CONVERT_DIALOG = Win("the conversion dialog", {"text": "DIALOG_HANDLE_RECEIVE_VIRTUALPRINTTR_PRINT_PAGE_WM_2115"})
# Its texts, read whether it still shows or has hidden itself at the conversion's end (a fast conversion).
CONVERT_DIALOG_KEPT = Win("the conversion dialog, shown or hidden",
                          {"text": "DIALOG_HANDLE_RECEIVE_VIRTUALPRINTTR_PRINT_PAGE_WM_2115", "visible": False})
CONVERT_TITLE = CONVERT_DIALOG_KEPT.child("the conversion dialog's title", id=1020, visible=False)
CONVERT_HIDE = CONVERT_DIALOG_KEPT.child("the conversion dialog's Hide button", id=1022, visible=False)
CONVERT_CANCEL = CONVERT_DIALOG_KEPT.child("the conversion dialog's Cancel button", id=1023, visible=False)

# The audio panel in the main window: the microphone's and the speaker's volume sliders and level bars.
AUDIO_PANEL = MAIN.child("the audio panel", has=[1001, 1002, 1003, 1004])
AUDIO_MIC_MUTE = AUDIO_PANEL.child("the microphone mute button", id=1005)
AUDIO_SPEAKER_MUTE = AUDIO_PANEL.child("the speaker mute button", id=1006)
AUDIO_MIC_VOLUME = AUDIO_PANEL.child("the microphone volume slider", id=1001)
AUDIO_MIC_LEVEL = AUDIO_PANEL.child("the microphone level bar", id=1002)
AUDIO_SPEAKER_LEVEL = AUDIO_PANEL.child("the speaker level bar", id=1004)
# A video window's camera bar (pan, tilt, zoom and close buttons) and its pan-left button.
CAMERA_BAR = MAIN.child("the camera bar", cls="#32770", has=[1018, 1023])
CAMERA_PAN_LEFT = CAMERA_BAR.child("the camera bar's pan-left button", id=1018)
CAMERA_CLOSE = CAMERA_BAR.child("the camera bar's close button", id=1023)
# The whiteboard host program (the whiteboard library in a window of its own; the caption shows its state).
WHITEBOARD_HOST = Win("the whiteboard host", {"contains": "Slatemill host"})
WHITEBOARD_HOST_NEW = WHITEBOARD_HOST.child("the host's new-board button", id=1037)
DOC_OPEN_ON_BOARD = DOC_OPEN.child("the open-on-the-whiteboard box", id=1107)
WHITEBOARD_HOST_OPEN = WHITEBOARD_HOST.child("the host's open button", id=1038)
