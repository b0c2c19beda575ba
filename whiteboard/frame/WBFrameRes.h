// Resource and control ids of the whiteboard window's dialogs.
#pragma once

#define IDD_WB_TOOLS 1059
#define IDD_WB_TOOLBAR 1061
#define IDD_WB_TABBAR 1062
#define IDD_WB_TABITEM 1063

// Toolbar controls.
#define IDC_WB_NEW 1037
#define IDC_WB_OPEN 1038
#define IDC_WB_SAVE 1039
#define IDC_WB_FONT 1040
#define IDC_WB_NEXT 1041
#define IDC_WB_PREV 1042
#define IDC_WB_COLOR 1043

// Tab bar controls.
#define IDC_TAB_RIGHT 1041
#define IDC_TAB_LEFT 1042
#define IDC_TAB_MAX 1034
#define IDC_TAB_CLOSE 1035

// Commands of the whiteboard window.
#define ID_WB_NEW 32771
#define ID_WB_FONT 32784
#define ID_WB_PAGE_PREV 32790
#define ID_WB_PAGE_LIST 32791
#define ID_WB_PAGE_NEXT 32792
#define ID_WB_ZOOM_LIST 32805
#define ID_WB_OPEN 32808
#define ID_WB_SAVE 32811
#define ID_WB_MAXIMIZE 32814
#define ID_WB_CLOSE 32815
