// CDlgChatReplay: the replay panel's chat pane: the conference chat of a recording, line by line, in colour.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "resource.h"

class CDlgChatReplay : public CDialog
{
public:
    enum
    {
        IDD = IDD_CHAT_REPLAY
    };
    enum
    {
        KIND_HEADER = 3,
        KIND_MESSAGE = 4
    };
    CDlgChatReplay();
    virtual ~CDlgChatReplay();
    // A child with its template's number as its control id.
    BOOL CreateInPanel(CWnd* pPanel)
    {
        if (!Create(IDD, pPanel))
            return FALSE;
        SetDlgCtrlID(IDD);
        return TRUE;
    }

    // Kind 3 (header) or 4 (message): one line at the end in that kind's colour.
    void AppendText(int nKind, const char* pszText);
    void SetHeaderColor(COLORREF cr) { m_crHeader = cr; }
    void SetMessageColor(COLORREF cr) { m_crMessage = cr; }
    void Clear();
    CRichEditCtrl& TextControl() { return m_edit; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CRichEditCtrl m_edit;
    COLORREF m_crHeader;
    COLORREF m_crMessage;
    HBITMAP m_hBack;
    CRect m_rcFrame;
};
