// Resource ids of the recording player Rewindo: its dialog templates, their controls, icon and pictures.
#pragma once

#define IDR_PLAYER_ICON 101

#define IDD_PLAYER 160
#define IDD_PLAYER_CONTROLBAR 102
#define IDD_REPLAY_PANEL 129
#define IDD_PLAYER_FULLSCREENBAR 204
#define IDD_REPLAY_VIDEO 109
#define IDD_MEDIA_VIEW 171
#define IDD_SCREEN_VIEW 172
#define IDD_CHAT_REPLAY 200

// Control bar.
#define IDC_PLAYER_PLAY 1000
#define IDC_PLAYER_VOLUME 1002
#define IDC_PLAYER_OPEN 1003
#define IDC_PLAYER_PAUSE 1006
#define IDC_PLAYER_FULLSCREEN 1007
#define IDC_PLAYER_SEEK 1010
#define IDC_PLAYER_MUTE 1011
#define IDC_PLAYER_MINIMIZE 1012
#define IDC_PLAYER_CLOSE 1013

// Chat pane of the replay panel.
#define IDC_CHAT_REPLAY_TEXT 1034

// Full-screen bar.
#define IDC_FSBAR_MINIMIZE 1038
#define IDC_FSBAR_PIN 1045
#define IDC_FSBAR_EXIT 1048

// Minimise and close faces of the control bar by skin number (normal, hover, pressed).
#define IDB_CLOSE1_PRESSED 206
#define IDB_CLOSE1_NORMAL 207
#define IDB_CLOSE1_HOVER 208
#define IDB_MIN1_PRESSED 209
#define IDB_MIN1_NORMAL 210
#define IDB_MIN1_HOVER 211
#define IDB_CLOSE3_PRESSED 212
#define IDB_CLOSE2_HOVER 213
#define IDB_CLOSE4_HOVER 214
#define IDB_CLOSE3_HOVER 215
#define IDB_CLOSE3_NORMAL 216
#define IDB_CLOSE2_NORMAL 217
#define IDB_CLOSE2_PRESSED 218
#define IDB_CLOSE4_NORMAL 219
#define IDB_CLOSE4_PRESSED 220
#define IDB_MIN3_HOVER 221
#define IDB_MIN3_NORMAL 222
#define IDB_MIN3_PRESSED 223
#define IDB_MIN2_HOVER 224
#define IDB_MIN2_NORMAL 225
#define IDB_MIN2_PRESSED 226
#define IDB_MIN4_HOVER 227
#define IDB_MIN4_NORMAL 228
#define IDB_MIN4_PRESSED 229
