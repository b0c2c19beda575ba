// CdMessageBox: the system message box with translated button texts.
#pragma once

#include <afxcoll.h>
#include <afxwin.h>

class CdMessageBox : public CWnd
{
    DECLARE_DYNAMIC(CdMessageBox)
public:
    // Stores the box in the process-wide state (one box at a time) and hooks the calling thread.
    CdMessageBox(CWnd* pOwner, const CString& strText, const CString& strCaption, UINT nType);
    virtual ~CdMessageBox();

    // The text of button nID (IDOK 1 to IDNO 7); an empty text keeps the system's.
    void SetButtonText(int nID, const CString& strText);
    // Shows the box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO ...).
    INT_PTR DoModal();

    static void ApplyButtonTexts(HWND hBox);

protected:
    static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void RemoveHook();

    static CWnd* s_pOwner;
    static CString s_strText;
    static CString s_strCaption;
    static UINT s_nType;
    static HHOOK s_hHook;
    static WNDPROC s_pfnPrevProc;
    static CStringArray s_buttonTexts;
};
