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

// Main window (a small layout until the main dialog's own template replaces it)
#define IDD_MAIN 105
#define IDC_ROOM_TEXT 1001
#define IDC_ROOM_MEMBERS 1002
#define IDC_ROOM_ABOUT 1003
