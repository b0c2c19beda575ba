// Resource ids of the window tests' dialog templates.
#pragma once

#define IDD_TEST_EDIT 100
#define IDC_TEXT 1001
#define IDC_NUMBER 1002
#define IDC_COUNT 1003
#define IDC_CHECK 1004
#define IDC_BUTTON 1005
#define IDD_TEST_CHILD 101
