// Resource ids of the kit's demonstration program.
#pragma once

// KitDemo.cpp subclasses each control by these ids, so every value has to match the control with
// the same id in the dialog template.
#define IDD_KITDEMO 100
#define IDC_DEMO_TITLE 1001
#define IDC_DEMO_CLOSE 1002
#define IDC_DEMO_LEFT 1003
#define IDC_DEMO_CENTER 1004
#define IDC_DEMO_RIGHT 1005
#define IDC_DEMO_WRAP 1006
#define IDC_DEMO_SEMIBOLD 1007
#define IDC_DEMO_NORMAL 1010
#define IDC_DEMO_HOVER 1011
#define IDC_DEMO_PRESSED 1012
#define IDC_DEMO_DISABLED 1013
#define IDC_DEMO_WIDE 1014
#define IDC_DEMO_LATCHED 1015
