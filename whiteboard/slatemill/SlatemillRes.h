// Resource ids of the whiteboard library's own dialogs.
#pragma once

#define IDD_FILE_SEND 529
#define IDD_FILE_REC 530

#define IDC_SEND_PROGRESS 1000
#define IDC_SEND_CLOSE 1014
#define IDC_SEND_STATUS 1015
#define IDC_SEND_TITLE 1017
#define IDC_SEND_HIDE 3

#define IDC_REC_TOTAL_PROGRESS 1000
#define IDC_REC_PROGRESS 1001
#define IDC_REC_CURRENT 1008
#define IDC_REC_TOTAL 1010
