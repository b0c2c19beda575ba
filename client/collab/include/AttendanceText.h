// AttendanceText: the roll call's fixed texts in the local code page and the exported attendance file.
#pragma once

#include <afx.h>
#include <string>
#include <vector>
#include "AttendeeRecord.h"

// A UTF-16 text in the local (ANSI) code page.
CString LocalText(const wchar_t* pszText);

// The attendance text of a role and presence: "主席用户  出席", ...; any role past 1 is a listener.
CString AttendanceLabel(BYTE byRole, BYTE byPresent);

// The exported file: the date line "yyyy-mm-dd hh:mm:ss\r\n\r\n", then "<name>  <attendance>\r\n" for each
// record in the order given, in the local code page.
std::string AttendanceFileText(const SYSTEMTIME& now, const std::vector<AttendeeRecord>& records);
