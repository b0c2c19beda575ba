// Resource ids of the window tests' dialog templates.
#pragma once

#define IDD_TEST_EDIT 100
#define IDC_TEXT 1001
#define IDC_NUMBER 1002
#define IDC_COUNT 1003
#define IDC_CHECK 1004
#define IDC_BUTTON 1005
#define IDD_TEST_CHILD 101
#define IDR_TEST_TOOLBAR 102
#define ID_TB_BACK 0x8D01
#define ID_TB_FORWARD 0x8D02
#define ID_TB_GO 0x8D03
#define ID_TB_PLAIN 0x8D04
