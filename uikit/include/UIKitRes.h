// Resource ids of the kit's dialog templates and their controls.
#pragma once

#define IDD_PROMPT 159
#define IDC_PROMPT_CLOSE 1118
#define IDC_PROMPT_TITLE 1123
#define IDC_PROMPT_MESSAGE 1047
#define IDC_PROMPT_LINE1 1313
#define IDC_PROMPT_LINE2 1311
#define IDC_PROMPT_LINE3 1314
#define IDC_PROMPT_LINE4 1312
#define IDC_PROMPT_CHECK 1107

#define IDD_ONLINE_NOTIFY 407
#define IDC_NOTIFY_TEXT 1175
#define IDC_NOTIFY_CLOSE 1108
