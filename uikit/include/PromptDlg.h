// CPromptDlg: the program's message and question box, modal or modeless, with an optional countdown.
#pragma once

#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"
#include "UIKitRes.h"

enum
{
    PROMPT_OK = 0,
    PROMPT_OKCANCEL = 1,
    PROMPT_YESNO = 2,
    PROMPT_OPENPHOTOS = 3,
    PROMPT_OKCANCEL_TEXT = 5,
    PROMPT_NEWVERSION = 6,
};

// Posted by a modeless prompt to its owner: wParam 1 (OK) or 2 (cancel), lParam the cookie.
#define WM_PROMPT_RESULT 2031

class CPromptDlg : public CSkinDialog
{
public:
    CPromptDlg(const CString& strTitle, const CString& strMessage, int nSeconds, int nStyle, CWnd* pOwner,
        const CString& strExtra);
    enum
    {
        IDD = IDD_PROMPT
    };

    // FALSE: answer by posting WM_PROMPT_RESULT to the owner and destroy the window. A modeless prompt is
    // created on the heap and deletes itself when its window is gone.
    void SetModal(BOOL bModal) { m_bModal = bModal; }
    void SetCookie(LPARAM lCookie) { m_lCookie = lCookie; }
    // A check box (IDC_PROMPT_CHECK) with this text above the buttons; m_bChecked holds its state after OK.
    void SetCheckText(const CString& strText) { m_strCheck = strText; }

    // The snapshot folder that PROMPT_OPENPHOTOS opens (the session's photopath setting) and the address
    // of the update page that PROMPT_NEWVERSION opens (a deployment setting).
    static CString s_strPhotoPath;
    static CString s_strUpdateUrl;
    // Starts the program of a command line, or opens an address in the browser when bUrl is TRUE, in a
    // maximised window. Tests replace it.
    typedef void (*OpenFunc)(const CString& strTarget, BOOL bUrl);
    static OpenFunc s_pfnOpen;
    static void DefaultOpen(const CString& strTarget, BOOL bUrl);

    CSkinButton m_btnOK, m_btnCancel, m_btnClose;
    CTransparentStatic m_lblMessage, m_lblLine4, m_lblLine2, m_lblLine3, m_lblTitle, m_lblLine1;
    int m_nResult;
    BOOL m_bModal;
    CWnd* m_pOwner;
    HWND m_hOwnerWnd; // the owner's window, checked before the answer is posted
    LPARAM m_lCookie;
    int m_nSeconds;
    int m_nStyle;
    CString m_strTitle;
    CString m_strMessage;
    BOOL m_bShown;
    CString m_strExtra;
    CString m_strCheck;
    BOOL m_bChecked = FALSE;
    CButton m_chkOption;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void PostNcDestroy();
    void AnswerModeless(int nResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCloseButton();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};
