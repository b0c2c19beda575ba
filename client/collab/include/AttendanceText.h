// AttendanceText: the roll call's fixed texts in the local code page and the exported attendance file.
#pragma once

#include <afx.h>
#include <string>
#include <vector>
#include "AttendeeRecord.h"

// A UTF-16 text in the local (ANSI) code page.
CString LocalText(const wchar_t* pszText);

// The roll call's fixed texts are Chinese ("主席用户  出席", "出席记录.txt", ...) in the first of their forms
// that the code page holds whole: simplified, else traditional (code page 950), else English (a code page
// without Chinese); so no character of them turns into "?". CP_ACP: the local code page.

// The attendance text of a role and presence; any role past 1 is a listener.
CString AttendanceLabel(BYTE byRole, BYTE byPresent, UINT nCodePage = CP_ACP);
// The export's default file name and its save dialog's filter.
CString AttendanceFileName(UINT nCodePage = CP_ACP);
CString AttendanceFilter(UINT nCodePage = CP_ACP);

// The exported file: the date line "yyyy-mm-dd hh:mm:ss\r\n\r\n", then "<name>  <attendance>\r\n" for each
// record in the order given, in the code page.
std::string AttendanceFileText(const SYSTEMTIME& now, const std::vector<AttendeeRecord>& records,
                               UINT nCodePage = CP_ACP);
