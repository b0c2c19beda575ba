// CShellPanel: an empty dialog window from an in-memory template that records the calls it gets.
#include "ShellPanel.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "TraceLog.h"

namespace
{
// An in-memory dialog template without controls (no menu, default class, empty title).
struct EmptyTemplate
{
    DLGTEMPLATE head;
    WORD wMenu;
    WORD wClass;
    WORD wTitle;
    WORD wPad;
};
} // namespace

CShellPanel::CShellPanel(const char* pszClass, UINT nTemplateId)
    : m_pszClass(pszClass), m_nTemplateId(nTemplateId)
{
}

CShellPanel::~CShellPanel() {}

BOOL CShellPanel::CreateShell(CWnd* pParent, BOOL bChild, int cx, int cy)
{
    // Everything but the style is zero: no controls, no position or size, and no WS_VISIBLE. The
    // window therefore starts hidden and gets its pixel size after creation.
    EmptyTemplate t;
    memset(&t, 0, sizeof(t));
    t.head.style = bChild ? (WS_CHILD | WS_CLIPSIBLINGS) : (WS_POPUP | WS_CAPTION);
    t.head.dwExtendedStyle = 0;
    if (!CreateIndirect(&t.head, pParent))
    {
        // The failure is traced with the class label and the template id, so the failing panel can
        // be told apart from the others.
        TraceLog("%s(%u): the window could not be created\n", m_pszClass, m_nTemplateId);
        return FALSE;
    }
    // A child gets the template id as its control id, so its parent can reach it by that id.
    if (bChild)
        ::SetWindowLongPtrA(m_hWnd, GWLP_ID, (LONG_PTR)m_nTemplateId);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

int CShellPanel::CountCalls(const char* pszPrefix) const
{
    // The prefix is compared over its own length only. "Show" counts both "Show 1" and "ShowAll",
    // and an empty prefix counts every call.
    size_t nLen = strlen(pszPrefix);
    int n = 0;
    for (const CString& s : m_calls)
        n += strncmp((LPCSTR)s, pszPrefix, nLen) == 0;
    return n;
}

void CShellPanel::Record(const char* pszFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, pszFormat);
    _vsnprintf(szText, sizeof(szText) - 1, pszFormat, args);
    va_end(args);
    // Text longer than 511 characters is cut. The last byte is set to 0 because _vsnprintf leaves
    // no terminator when it fills the buffer.
    szText[sizeof(szText) - 1] = 0;
    m_calls.push_back(CString(szText));
    TraceLog("%s(%u) %s\n", m_pszClass, m_nTemplateId, szText);
}
