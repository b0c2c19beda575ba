// Standard resource and command ids of the framework, for resource scripts and message maps.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP 0xE146
#define AFX_IDW_PANE_FIRST 0xE900
