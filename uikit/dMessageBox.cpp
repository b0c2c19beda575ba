// CdMessageBox: a thread hook that subclasses the message box and relabels its buttons.
#include "dMessageBox.h"


IMPLEMENT_DYNAMIC(CdMessageBox, CWnd)

CWnd* CdMessageBox::s_pOwner = NULL;
// All state is static and shared by every instance: each constructor replaces the previous
// settings and hook, so only one box can be prepared at a time.
CString CdMessageBox::s_strText;
CString CdMessageBox::s_strCaption;
UINT CdMessageBox::s_nType = 0;
HHOOK CdMessageBox::s_hHook = NULL;
WNDPROC CdMessageBox::s_pfnPrevProc = NULL;
CStringArray CdMessageBox::s_buttonTexts;

CdMessageBox::CdMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType)
{
    RemoveHook();
    s_pOwner = pOwner;
    s_strText = strText;
    s_strCaption = strCaption;
    s_nType = nType;
    s_buttonTexts.RemoveAll();
    // The hook sees messages sent to windows of this thread only, so DoModal must run on the
    // thread that built the object.
    s_hHook = SetWindowsHookExA(WH_CALLWNDPROC, HookProc, NULL, GetCurrentThreadId());
}

CdMessageBox::~CdMessageBox() {}

void CdMessageBox::RemoveHook()
{
    if (s_hHook != NULL)
    {
        UnhookWindowsHookEx(s_hHook);
        s_hHook = NULL;
    }
}

void CdMessageBox::SetButtonText(int nID, const CString& strText)
{
    // Growing to 8 entries lets ids 1 to 7 index the array directly. SetSize keeps texts already
    // set, and ApplyButtonTexts uses the size to tell whether any text was set at all.
    s_buttonTexts.SetSize(8);
    if (nID >= 1 && nID <= 7)
        s_buttonTexts.SetAt(nID, strText);
}

INT_PTR CdMessageBox::DoModal()
{
    AFX_MODAL_REQUEST request = {afxModalBefore, NULL, 0, s_strText, s_strCaption, s_nType};
    INT_PTR nResult = 0;
    // When AfxCallModalHook handles the request, the box is never shown, so the hook is removed
    // here instead of at the box's WM_NCDESTROY.
    if (AfxCallModalHook(&request, &nResult))
    {
        RemoveHook();
        return nResult;
    }
    HWND hOwner = s_pOwner != NULL ? s_pOwner->GetSafeHwnd() : NULL;
    nResult = ::MessageBoxA(hOwner, s_strText, s_strCaption, s_nType);
    RemoveHook(); // normally gone already with the box window
    return nResult;
}

void CdMessageBox::ApplyButtonTexts(HWND hBox)
{
    if (s_buttonTexts.GetSize() < 8)
        return;
    // For any type other than MB_OK, every id from 1 to 7 that has a text is relabelled; for ids
    // the box lacks, SetDlgItemText simply fails.
    if ((s_nType & MB_TYPEMASK) != 0)
    {
        for (int nID = 1; nID <= 7; nID++)
            if (!s_buttonTexts[nID].IsEmpty())
                ::SetDlgItemTextA(hBox, nID, s_buttonTexts[nID]);
    }
    else if (!s_buttonTexts[IDOK].IsEmpty())
    {
        // The single button of an MB_OK box is IDCANCEL on some systems and IDOK on others.
        ::SetDlgItemTextA(hBox, IDCANCEL, s_buttonTexts[IDOK]);
        ::SetDlgItemTextA(hBox, IDOK, s_buttonTexts[IDOK]);
    }
}

LRESULT CALLBACK CdMessageBox::HookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION)
    {
        const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
        // Only the first WM_INITDIALOG is taken over: s_pfnPrevProc stays set until that box's
        // WM_NCDESTROY, so later dialogs on the thread keep their own procedure meanwhile.
        if (pMsg->message == WM_INITDIALOG && s_pfnPrevProc == NULL)
            s_pfnPrevProc = (WNDPROC)SetWindowLongPtrA(pMsg->hwnd, GWLP_WNDPROC, (LONG_PTR)BoxProc);
    }
    return CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CdMessageBox::BoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnPrev = s_pfnPrevProc;
    // The original procedure runs first, so the buttons exist with their standard labels before
    // ApplyButtonTexts replaces them.
    LRESULT lResult = CallWindowProcA(pfnPrev, hWnd, message, wParam, lParam);
    if (message == WM_INITDIALOG)
        ApplyButtonTexts(hWnd);
    else if (message == WM_NCDESTROY)
    {
        // Restoring the procedure and removing the hook here ends the takeover together with the
        // box, so the next dialog created on this thread is left alone.
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pfnPrev);
        s_pfnPrevProc = NULL;
        RemoveHook();
    }
    return lResult;
}
