// AttendanceText: the roll call's texts (Chinese, as the system writes them) turned into the local code page.
#include "AttendanceText.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

CString LocalText(const wchar_t* pszText)
{
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, pszText, -1, NULL, 0, NULL, NULL);
    if (nBytes <= 1)
        return CString();
    std::vector<char> buffer((size_t)nBytes, 0);
    WideCharToMultiByte(CP_ACP, 0, pszText, -1, buffer.data(), nBytes, NULL, NULL);
    return CString(buffer.data());
}

CString AttendanceLabel(BYTE byRole, BYTE byPresent)
{
    // 主席用户, 普通用户, 旁听用户; 出席 (present), 缺席 (absent).
    static const wchar_t* const kRoles[] = {L"\x4e3b\x5e2d\x7528\x6237", L"\x666e\x901a\x7528\x6237",
                                            L"\x65c1\x542c\x7528\x6237"};
    const wchar_t* pszRole = kRoles[byRole < 2 ? byRole : 2];
    const wchar_t* pszPresence = byPresent != 0 ? L"\x51fa\x5e2d" : L"\x7f3a\x5e2d";
    return LocalText((std::wstring(pszRole) + L"  " + pszPresence).c_str());
}

std::string AttendanceFileText(const SYSTEMTIME& now, const std::vector<AttendeeRecord>& records)
{
    char szDate[64];
    snprintf(szDate, sizeof(szDate), "%04d-%02d-%02d %02d:%02d:%02d\r\n\r\n", now.wYear, now.wMonth, now.wDay,
             now.wHour, now.wMinute, now.wSecond);
    std::string text = szDate;
    for (const AttendeeRecord& rec : records)
    {
        // The name is bounded by its field whether or not it is terminated.
        const std::string strName(rec.szName, strnlen(rec.szName, sizeof(rec.szName)));
        text += strName + "  " + (LPCSTR)AttendanceLabel(rec.byRole, rec.byPresent) + "\r\n";
    }
    return text;
}
