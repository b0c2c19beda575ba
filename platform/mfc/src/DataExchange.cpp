// Dialog data exchange and validation (DDX_*, DDV_*) with the framework's messages, and UpdateData.
#include "WinState.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

IMPLEMENT_DYNAMIC(CUserException, CException)

void AFXAPI AfxThrowUserException()
{
    // The exception is thrown as a heap pointer; handlers release it with Delete, as UpdateData
    // does.
    throw new CUserException;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // dx carries the direction: TRUE reads controls into members, and FALSE writes members into
    // the controls.
    CDataExchange dx(this, bSaveAndValidate);
    // Notifications the exchange itself causes (EN_CHANGE from setting a text) do not reach handlers.
    AfxWinThreadState* pState = AfxGetWinThreadState();
    // The previous lockout window is restored afterwards, so an UpdateData nested inside another
    // leaves the outer window's lockout in place.
    HWND hWndOldLockout = pState->hLockoutNotifyWindow;
    pState->hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try
    {
        // DoDataExchange runs the DDX_/DDV_ calls in order. The first refusal throws from Fail and
        // skips every later call.
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    catch (CException* e)
    {
        // A failed validation has told the user already.
        e->Delete();
    }
    // Execution reaches here on success and after a caught CException alike, because the catch
    // does not rethrow.
    pState->hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

// m_idLastControl 0 means no control has been prepared yet, so Fail then only throws.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // A missing id throws a not-supported exception, which UpdateData catches and turns into a
    // FALSE result.
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
    {
        AfxTrace("Data exchange: no control with id %d\n", nIDC);
        AfxThrowNotSupportedException();
    }
    // The control is remembered for Fail and DDV_MaxChars, so a DDV call must directly follow the
    // DDX call for its control.
    m_idLastControl = (UINT)nIDC;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // The control is marked as an edit, so Fail selects its whole text for correction.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Focus returns to the refused control only when saving; loading never moves focus.
    if (m_bSaveAndValidate && m_idLastControl != 0)
    {
        HWND hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, (int)m_idLastControl);
        ::SetFocus(hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(hWndLastControl, EM_SETSEL, 0, -1);
    }
    // The exception is thrown in both directions, and UpdateData turns it into FALSE.
    AfxThrowUserException();
}

namespace
{
// The framework's messages for refused input.
const char c_szParseInt[] = "Please enter an integer.";
const char c_szParseUInt[] = "Please enter a positive integer.";
// The two %s receive bounds already formatted as text, so one message serves signed and unsigned
// ranges.
const char c_szParseIntRange[] = "Please enter an integer between %s and %s.";
const char c_szParseStringSize[] = "Please enter no more than %d characters.";

CString ControlText(HWND hWndCtrl)
{
    CString str;
    // GetWindowTextLength can report more than the text actually copied, and ReleaseBuffer trims
    // the string to the real terminator.
    int nLen = ::GetWindowTextLength(hWndCtrl);
    ::GetWindowText(hWndCtrl, str.GetBufferSetLength(nLen), nLen + 1);
    str.ReleaseBuffer();
    return str;
}

// Sets the text only when it differs, so that an unchanged control does not flicker or notify.
void SetTextIfChanged(HWND hWndCtrl, LPCTSTR lpszNew)
{
    if (ControlText(hWndCtrl) != lpszNew)
        ::SetWindowText(hWndCtrl, lpszNew);
}

// A whole decimal number with optional blanks around it; unsigned numbers take no sign.
bool ParseLong(const CString& str, bool bUnsigned, long long& value)
{
    // Leading blanks are skipped here, so the sign check below sees the first real character.
    const char* p = str;
    while (*p == ' ' || *p == '\t')
        p++;
    // Only a minus sign is refused; "+7" still parses for an unsigned value.
    if (bUnsigned && *p == '-')
        return false;
    char* pEnd = NULL;
    errno = 0;
    // Base 10, so "010" reads as ten, and "0x10" stops after the "0" and is refused by the
    // trailing check.
    long long v = strtoll(p, &pEnd, 10);
    // pEnd == p means no digits were found; ERANGE means the value lies outside long long.
    if (pEnd == p || errno == ERANGE)
        return false;
    while (*pEnd == ' ' || *pEnd == '\t')
        pEnd++;
    // Anything left after the trailing blanks, as in "12a", refuses the whole text.
    if (*pEnd != '\0')
        return false;
    value = v;
    return true;
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, bool bUnsigned, long long minVal,
                     long long maxVal)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long v = 0;
        // The range check happens on the 64-bit value before narrowing. For an int, "3000000000"
        // parses but exceeds INT_MAX, so it is refused.
        if (!ParseLong(ControlText(hWndCtrl), bUnsigned, v) || v < minVal || v > maxVal)
        {
            AfxMessageBox(bUnsigned ? c_szParseUInt : c_szParseInt);
            // Fail always throws, so the assignment below runs only for accepted input.
            pDX->Fail();
        }
        value = (T)v;
    }
    else
    {
        // 32 characters holds any 64-bit value with its sign and terminator.
        char sz[32];
        // Unsigned values are printed as unsigned long long, so a UINT of 4294967295 shows as that
        // number and not as -1.
        if (bUnsigned)
            snprintf(sz, sizeof sz, "%llu", (unsigned long long)value);
        else
            snprintf(sz, sizeof sz, "%lld", (long long)value);
        SetTextIfChanged(hWndCtrl, sz);
    }
}

void FailMinMax(CDataExchange* pDX, const char* pszMin, const char* pszMax)
{
    // The loading pass never validates, so a member outside its range is simply shown.
    if (!pDX->m_bSaveAndValidate)
        return; // only input is validated
    char sz[160];
    snprintf(sz, sizeof sz, c_szParseIntRange, pszMin, pszMax);
    AfxMessageBox(sz, MB_ICONEXCLAMATION);
    pDX->Fail();
}
} // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // The control is prepared as an edit, so a following DDV_MaxChars can limit its text.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else
        SetTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, false, INT_MIN, INT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, true, 0, UINT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, false, LONG_MIN, LONG_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    // The upper bound is ULONG_MAX, the same width as DWORD on Windows.
    ExchangeInteger(pDX, nIDC, value, true, 0, ULONG_MAX);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
    else
    {
        // BM_SETCHECK takes 0, 1 or 2. Any other value becomes 0 and is written back to the member
        // as well.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The group starts at nIDC; value is the index of the checked button, -1 when none.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The value stays -1 when no button of the group is checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    do
    {
        // Only radio buttons are counted for the index. Other controls between them are skipped
        // without ending the group.
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = iButton;
            }
            else
                ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            iButton++;
        }
        // The walk follows the sibling order and stops at the next WS_GROUP control. For example,
        // with radios 100, 101 and 102 and a grouped control 103, checking 101 yields 1.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // CB_GETCURSEL returns CB_ERR when nothing is selected, and that value is stored in index.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An object already attached is left alone, so repeated UpdateData calls do not subclass
    // twice.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate)
    {
        // For example, with nChars 5, the text "abcdef" is refused.
        if (value.GetLength() > nChars)
        {
            char sz[128];
            snprintf(sz, sizeof sz, c_szParseStringSize, nChars);
            AfxMessageBox(sz, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    }
    else if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl)
    {
        // Loading: the control itself refuses longer input (an edit, or the edit of a combo box).
        HWND hWndLastControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, (int)pDX->m_idLastControl);
        char szClass[16] = "";
        ::GetClassNameA(hWndLastControl, szClass, sizeof szClass);
        // Class names compare without case, hence lstrcmpiA.
        if (lstrcmpiA(szClass, "ComboBox") == 0)
            ::SendMessage(hWndLastControl, CB_LIMITTEXT, (WPARAM)nChars, 0);
        else
            ::SendMessage(hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // The member was set by the preceding DDX call; FailMinMax ignores the check on the loading
    // pass.
    if (value < minVal || value > maxVal)
    {
        char szMin[16], szMax[16];
        snprintf(szMin, sizeof szMin, "%d", minVal);
        snprintf(szMax, sizeof szMax, "%d", maxVal);
        FailMinMax(pDX, szMin, szMax);
    }
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (value < minVal || value > maxVal)
    {
        char szMin[16], szMax[16];
        snprintf(szMin, sizeof szMin, "%u", minVal);
        snprintf(szMax, sizeof szMax, "%u", maxVal);
        FailMinMax(pDX, szMin, szMax);
    }
}
