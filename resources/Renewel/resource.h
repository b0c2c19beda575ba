// Resource ids of the upgrader Renewel: its two dialog templates, their controls, pictures and strings.
#pragma once

#define IDD_UPGRADE_ABOUT 100
#define IDD_UPGRADE 102
#define IDS_ABOUTBOX 101
#define IDR_MAINFRAME 128

#define IDC_UPGRADE_PROGRESS 1000
#define IDC_UPGRADE_MESSAGE 1001
#define IDC_UPGRADE_PERCENT 1002
#define IDC_UPGRADE_DOTS 1003
#define IDC_UPGRADE_CLOSE 1004
#define IDC_UPGRADE_TITLE 1005
#define IDC_UPGRADE_SMALL_CLOSE 1006

// Window frame pieces.
#define IDB_FRAME_TOP_LEFT 144
#define IDB_FRAME_TOP_MID 145
#define IDB_FRAME_TOP_RIGHT 146
#define IDB_FRAME_BOTTOM_LEFT 134
#define IDB_FRAME_BOTTOM_MID 135
#define IDB_FRAME_BOTTOM_RIGHT 136

// The small close button of the title bar (normal, pressed, hover) and the close button's faces.
#define IDB_SMALL_CLOSE_NORMAL 138
#define IDB_SMALL_CLOSE_PRESSED 140
#define IDB_SMALL_CLOSE_HOVER 139
#define IDB_CLOSE_NORMAL 143
#define IDB_CLOSE_PRESSED 137
#define IDB_CLOSE_HOVER 142
#define IDB_CLOSE_DISABLED 141
