// Resource ids of the main program Quenlori: dialog templates and their controls.
#pragma once

// Change-password dialog
#define IDD_CHANGE_PASSWORD 468
#define IDC_PWD_OLD_LABEL 1291
#define IDC_PWD_OLD 1292
#define IDC_PWD_NEW_LABEL 1293
#define IDC_PWD_NEW_REPEAT_LABEL 1294
#define IDC_PWD_NEW 1295
#define IDC_PWD_NEW_REPEAT 1296
#define IDC_PWD_OK 1109
#define IDC_PWD_CANCEL 1297
#define IDC_PWD_CLOSE 1118
#define IDC_PWD_TITLE 2033

// Server-settings dialog
#define IDD_SERVER_SETTINGS 451
#define IDC_SERVER1_LABEL 1224
#define IDC_SERVER2_LABEL 1225
#define IDC_SERVER3_LABEL 1229
#define IDC_SERVER1 1226
#define IDC_SERVER2 1227
#define IDC_SERVER3 1228
#define IDC_SERVER_SET 1089
#define IDC_SERVER_CANCEL 1186

// Reconnect notice
#define IDD_RECONNECT 472
#define IDC_RECONNECT_BUSY 1309
#define IDC_RECONNECT_TEXT 1310

// About box
#define IDD_ABOUT 100
#define IDC_ABOUT_CAPTION 1067
#define IDC_ABOUT_VERSION 1068
#define IDC_ABOUT_VERSION_KEY 1095

// Full-screen bar (1023 lies outside the bar and closes the main window) and tip popup
#define IDD_FULLSCREEN_BAR 444
#define IDC_FSBAR_CLOSE_MAIN 1023
#define IDC_FSBAR_DOCK 1108
#define IDC_FSBAR_MINIMIZE 1218
#define IDC_FSBAR_LEAVE 1219
#define IDD_TIP_POPUP 273
#define IDC_TIP_LABEL 1047

// Main window
#define IDD_MAIN 105

// Login dialog
#define IDD_LOGIN 107
#define IDC_LOGIN_NEXT 1001
#define IDC_LOGIN_SERVER 1010
#define IDC_LOGIN_VERSION 1011
#define IDC_LOGIN_USER 1016
#define IDC_LOGIN_PASSWORD 1017
#define IDC_LOGIN_CONFID 1018
#define IDC_LOGIN_CONFPWD 1019
#define IDC_LOGIN_REMEMBER 1068
#define IDC_LOGIN_AUTO 1069
#define IDC_LOGIN_GUEST 1070
#define IDC_LOGIN_TITLE 1098
#define IDC_LOGIN_USER_LABEL 1099
#define IDC_LOGIN_PASSWORD_LABEL 1100
#define IDC_LOGIN_CONFID_LABEL 1101
#define IDC_LOGIN_AUTO_LABEL 1102
#define IDC_LOGIN_CONFPWD_LABEL 1103
#define IDC_LOGIN_NETWORK 1108
#define IDC_LOGIN_TRY 1234
#define IDC_LOGIN_HOTLINE 1236
#define IDC_LOGIN_VERSION_LABEL 1237
#define IDC_LOGIN_SERVER_LABEL 2015

// Room page and server page of the login
#define IDD_ROOM_PAGE 108
#define IDD_SELECT_SERVER 447
#define IDC_PAGE_BACK 1000
#define IDC_PAGE_NEXT 1001
#define IDC_PAGE_LIST 1014
#define IDC_PAGE_TITLE 1098

// Password prompt
#define IDD_PASSWORD 158
#define IDC_PASSWORD_EDIT 1046
#define IDC_PASSWORD_PROMPT 1110
#define IDC_PASSWORD_CLOSE 1118
#define IDC_PASSWORD_TITLE 1121
#define IDC_TAB_USERLIST 1096
#define IDC_TAB_FILELIST 1097

// User-list panel and the tree's expand glyphs
#define IDD_USERLIST 157
#define IDC_USERLIST_COVER 1008
#define IDC_USERLIST_TREE 1233
#define IDB_TREE_COLLAPSED 599
#define IDB_TREE_EXPANDED 600

// Roll call (hidden pop-up; the dialog places its controls in pixels)
#define IDD_ROLL_CALL 452
#define IDC_ROLLCALL_EXPORT 1108
#define IDC_ROLLCALL_CLOSE 1213
#define IDC_ROLLCALL_LIST 1228
#define IDC_ROLLCALL_CALL 1230
#define IDC_ROLLCALL_HIDE 1231
#define IDC_ROLLCALL_TITLE 1232

// Room address book (hidden)
#define IDD_ROOM_BOOK 405
#define IDC_ROOMBOOK_LIST 1000

// Local settings (the dialog places its controls in pixels)
#define IDD_LOCAL_SETTINGS 272
#define IDC_LS_RECORD_PATH 1059
#define IDC_LS_SHOW_SOUND 1107
#define IDC_LS_RECORD_BROWSE 1108
#define IDC_LS_RECORD_LABEL 1109
#define IDC_LS_RECEIVE_BROWSE 1110
#define IDC_LS_TITLE 1117
#define IDC_LS_CLOSE 1118
#define IDC_LS_RECEIVE_LABEL 1157
#define IDC_LS_RECEIVE_PATH 1158
#define IDC_LS_INTERVAL_LABEL 1159
#define IDC_LS_INTERVAL 1160
#define IDC_LS_INTERVAL_UNIT 1161
#define IDC_LS_SHOW_POPUP 1176
#define IDC_LS_SOUND_LABEL 1177
#define IDC_LS_SOUND_FILE 1178
#define IDC_LS_SOUND_BROWSE 1179
#define IDC_LS_PHOTO_LABEL 1180
#define IDC_LS_PHOTO_PATH 1181
#define IDC_LS_PHOTO_BROWSE 1182
// File send and receive window
#define IDD_FILE_TRANSFER 381
#define IDC_FT_TITLE 2033
#define IDC_FT_HIDE 1118
#define IDC_FT_ACCEPT 1149
#define IDC_FT_REFUSE 1155
#define IDC_FT_STOP_RECEIVE 1150
#define IDC_FT_OPEN_FOLDER 1108
#define IDC_FT_RECEIVE_LIST 1154
#define IDC_FT_SEND 1151
#define IDC_FT_STOP_SEND 1153
#define IDC_FT_SEND_LIST 1152

// File receiver picker
#define IDD_SELECT_RECEIVER 382
#define IDC_SR_TITLE 2033
#define IDC_SR_CLOSE 1118
#define IDC_SR_USERS 1116
#define IDC_SR_SELECT_ALL 1107
#define IDC_SR_CANCEL 1108

// The private chat groups: creating one (a list of the free users) and managing them.
#define IDD_CREATE_CHAT_GROUP 421
#define IDC_CCG_TITLE 2033
#define IDC_CCG_LABEL 1187
#define IDC_CCG_USERS 1184
#define IDC_CCG_CREATE 1185
#define IDC_CCG_CANCEL 1186
#define IDC_CCG_CLOSE 1023
#define IDD_MANAGE_CHAT_GROUP 439
#define IDC_MCG_TITLE 1208
#define IDC_MCG_GROUP_LABEL 1203
#define IDC_MCG_GROUPS 1204
#define IDC_MCG_MEMBERS 1206
#define IDC_MCG_FREE 1207
#define IDC_MCG_ADD 1209
#define IDC_MCG_REMOVE 1108
#define IDC_MCG_DISMISS 1214
#define IDC_MCG_OK 1185
#define IDC_MCG_CANCEL 1213
#define IDC_MCG_CLOSE 1023

// The TV wall: the management dialog, its screen preview and cells, the terminal and video pickers.
#define IDD_TVWALL 446
#define IDC_TVW_SCREEN1 2050
#define IDC_TVW_SCREEN2 2051
#define IDC_TVW_SCREEN3 2052
#define IDC_TVW_SCREEN4 2053
#define IDC_TVW_SCREEN5 2054
#define IDC_TVW_SCREEN6 2055
#define IDC_TVW_SCREEN7 2056
#define IDC_TVW_SCREEN8 2057
#define IDC_TVW_CONNECT_ALL 1108
#define IDC_TVW_DISCONNECT_ALL 1235
#define IDC_TVW_APPLY 1221
#define IDC_TVW_OK 1185
#define IDC_TVW_CANCEL 1186
#define IDC_TVW_RESTORE 1222
#define IDC_TVW_CYCLE_TITLE 1223
#define IDC_TVW_CYCLE_UNIT 1224
#define IDC_TVW_TITLE 1225
#define IDC_TVW_CYCLE_TIME 1226
#define IDC_TVW_TV_USER 1227
#define IDC_TVW_COMBO 1228
#define IDD_TVWALL_LAYOUT 448
#define IDD_TVWALL_CELL 453
#define IDD_TVWALL_VIDEO 449
#define IDC_TVV_TITLE 1232
#define IDC_TVV_LABEL 1231
#define IDC_TVV_VIDEOS 1230
#define IDC_TVV_CYCLE 1107
#define IDC_TVV_OK 1185
#define IDC_TVV_CANCEL 1186
#define IDC_TVV_APPLY 1221
#define IDD_TVWALL_USERS 450
#define IDC_TVU_TITLE 1232
#define IDC_TVU_USERS 1234
#define IDC_TVU_OK 1185
#define IDC_TVU_CANCEL 1186
// Co-browsing frame: its toolbar (back, forward, stop, refresh, the address edit's place, go) and tab strip
#define IDR_WEB_TOOLBAR 449
#define ID_WEB_BACK 32881
#define ID_WEB_FORWARD 32882
#define ID_WEB_STOP 32883
#define ID_WEB_REFRESH 32884
#define ID_WEB_ADDRESS 32885
#define ID_WEB_GO 32886
// Whiteboard host panel, document list panel (their contents are made at run time) and the document
// tree's icons
#define IDD_DOC_LIST 130
#define IDD_WHITEBOARD 131
#define IDI_DOC_FILE 238
#define IDI_DOC_FOLDER 239
#define IDI_DOC_FOLDER_OPEN 241

// Document open dialog
#define IDD_DOC_OPEN 408
#define IDC_DO_TITLE 2033
#define IDC_DO_CLOSE 1118
#define IDC_DO_PATH_LABEL 1181
#define IDC_DO_PATH 1182
#define IDC_DO_BROWSE 1111
#define IDC_DO_OPEN_LOCAL 1107
#define IDC_DO_STORE 1112
#define IDC_DO_OK 1109
#define IDC_DO_CANCEL 1110
