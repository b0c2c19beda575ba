// AttendanceText: the roll call's texts (Chinese, as the system writes them) in the forms a code page holds.
#include "AttendanceText.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

namespace
{
// The roll call's fixed texts in each of their forms: simplified Chinese, traditional Chinese (code page 950
// lacks some simplified characters) and English, for code pages that hold no Chinese at all.
struct AttendanceForms
{
    const wchar_t* pszRoles[3]; // chair, normal user, listener
    const wchar_t* pszPresent;
    const wchar_t* pszAbsent;
    const wchar_t* pszFileName;
    const wchar_t* pszFilter;
};

const AttendanceForms kForms[] = {
    // 主席用户, 普通用户, 旁听用户; 出席, 缺席; 出席记录.txt; 文本文件(*.txt)|*.txt|所有文件(*.*)|*.*|
    {{L"\x4e3b\x5e2d\x7528\x6237", L"\x666e\x901a\x7528\x6237", L"\x65c1\x542c\x7528\x6237"},
     L"\x51fa\x5e2d",
     L"\x7f3a\x5e2d",
     L"\x51fa\x5e2d\x8bb0\x5f55.txt",
     L"\x6587\x672c\x6587\x4ef6(*.txt)|*.txt|\x6240\x6709\x6587\x4ef6(*.*)|*.*|"},
    // 主席用戶, 普通用戶, 旁聽用戶; 出席, 缺席; 出席記錄.txt; the filter as above
    {{L"\x4e3b\x5e2d\x7528\x6236", L"\x666e\x901a\x7528\x6236", L"\x65c1\x807d\x7528\x6236"},
     L"\x51fa\x5e2d",
     L"\x7f3a\x5e2d",
     L"\x51fa\x5e2d\x8a18\x9304.txt",
     L"\x6587\x672c\x6587\x4ef6(*.txt)|*.txt|\x6240\x6709\x6587\x4ef6(*.*)|*.*|"},
    {{L"Chair", L"Normal user", L"Listener"},
     L"present",
     L"absent",
     L"Attendance.txt",
     L"Text files (*.txt)|*.txt|All files (*.*)|*.*|"},
};

// The text in the code page; false when one of its characters has no form there.
bool ToCodePage(const wchar_t* pszText, UINT nCodePage, CString* pstrOut)
{
    BOOL bDefaulted = FALSE;
    const int nBytes = WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, pszText, -1, NULL, 0, NULL, &bDefaulted);
    if (nBytes <= 0 || bDefaulted)
        return false;
    std::vector<char> buffer((size_t)nBytes, 0);
    WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, pszText, -1, buffer.data(), nBytes, NULL, NULL);
    *pstrOut = buffer.data();
    return true;
}

bool Fits(const wchar_t* pszText, UINT nCodePage)
{
    CString str;
    return ToCodePage(pszText, nCodePage, &str);
}

// The first form whose every text the code page holds (English holds in every one).
const AttendanceForms& FormsOf(UINT nCodePage)
{
    for (const AttendanceForms& f : kForms)
    {
        bool bFits = Fits(f.pszPresent, nCodePage) && Fits(f.pszAbsent, nCodePage) &&
                     Fits(f.pszFileName, nCodePage) && Fits(f.pszFilter, nCodePage);
        for (const wchar_t* pszRole : f.pszRoles)
            bFits = bFits && Fits(pszRole, nCodePage);
        if (bFits)
            return f;
    }
    return kForms[sizeof(kForms) / sizeof(kForms[0]) - 1];
}

CString InCodePage(const wchar_t* pszText, UINT nCodePage)
{
    CString str;
    ToCodePage(pszText, nCodePage, &str);
    return str;
}
} // namespace

CString LocalText(const wchar_t* pszText)
{
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, pszText, -1, NULL, 0, NULL, NULL);
    if (nBytes <= 1)
        return CString();
    std::vector<char> buffer((size_t)nBytes, 0);
    WideCharToMultiByte(CP_ACP, 0, pszText, -1, buffer.data(), nBytes, NULL, NULL);
    return CString(buffer.data());
}

CString AttendanceLabel(BYTE byRole, BYTE byPresent, UINT nCodePage)
{
    const AttendanceForms& f = FormsOf(nCodePage);
    const wchar_t* pszRole = f.pszRoles[byRole < 2 ? byRole : 2];
    const wchar_t* pszPresence = byPresent != 0 ? f.pszPresent : f.pszAbsent;
    return InCodePage((std::wstring(pszRole) + L"  " + pszPresence).c_str(), nCodePage);
}

CString AttendanceFileName(UINT nCodePage)
{
    return InCodePage(FormsOf(nCodePage).pszFileName, nCodePage);
}

CString AttendanceFilter(UINT nCodePage)
{
    return InCodePage(FormsOf(nCodePage).pszFilter, nCodePage);
}

std::string AttendanceFileText(const SYSTEMTIME& now, const std::vector<AttendeeRecord>& records, UINT nCodePage)
{
    char szDate[64];
    snprintf(szDate, sizeof(szDate), "%04d-%02d-%02d %02d:%02d:%02d\r\n\r\n", now.wYear, now.wMonth, now.wDay,
             now.wHour, now.wMinute, now.wSecond);
    std::string text = szDate;
    for (const AttendeeRecord& rec : records)
    {
        // The name is bounded by its field whether or not it is terminated.
        const std::string strName(rec.szName, strnlen(rec.szName, sizeof(rec.szName)));
        text += strName + "  " + (LPCSTR)AttendanceLabel(rec.byRole, rec.byPresent, nCodePage) + "\r\n";
    }
    return text;
}
