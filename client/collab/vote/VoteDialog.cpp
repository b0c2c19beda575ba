// CVoteDialog: building, skinning and placing the vote dialogs from their control tables.
#include "VoteDialog.h"

#include <commctrl.h>
#include "LangText.h"
#include "PromptDlg.h"
#include "UIFont.h"

// Clicks start a window drag, and control colours make static labels transparent.
BEGIN_MESSAGE_MAP(CVoteDialog, CSkinDialog)
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVoteDialog::CVoteDialog(IVoteHost* pHost, int cx, int cy, int nEllipse)
    : CSkinDialog(0, NULL), m_pHost(pHost), m_cx(cx), m_cy(cy), m_nEllipse(nEllipse)
{
}

// Builds an in-memory template of m_cx by m_cy from the subclass's control table, then creates the
// window modeless.
BOOL CVoteDialog::CreateModeless()
{
    // The ballot's option list is a list view.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    size_t n = 0;
    const DlgControl* pControls = Controls(&n);
    CDlgTemplate t(m_cx, m_cy);
    t.Add(pControls, n);
    return CreateIndirect(t.Get(), NULL);
}

// Uses the same template as CreateModeless but runs it modal; returns -1 when the template cannot
// be set.
INT_PTR CVoteDialog::RunModal()
{
    size_t n = 0;
    const DlgControl* pControls = Controls(&n);
    CDlgTemplate t(m_cx, m_cy);
    t.Add(pControls, n);
    if (!InitModalIndirect(t.Get(), NULL))
        return -1;
    return DoModal();
}

// Subclasses only once, so a repeat call just restyles the label. A NULL key leaves the text
// unchanged.
void CVoteDialog::SetUpLabel(CTransparentStatic& label, UINT nID, const char* pszKey, COLORREF crText)
{
    if (label.GetSafeHwnd() == NULL)
        label.SubclassDlgItem(nID, this);
    label.SetAlignLeft();
    label.SetTextColor(crText);
    if (pszKey != NULL)
        label.SetWindowText(GetLangString(pszKey));
}

// Subclasses only once, as SetUpLabel does. The bitmaps, caption and font are set again on every
// call.
void CVoteDialog::SetUpButton(CSkinButton& button, UINT nID, const char* pszKey, int nNormal, int nPressed,
                              int nHover, int nDisabled)
{
    if (button.GetSafeHwnd() == NULL)
        button.SubclassDlgItem(nID, this);
    button.SetBitmaps(nNormal, nPressed, nHover, nDisabled);
    if (pszKey != NULL)
        button.SetWindowText(GetLangString(pszKey));
    button.ShowCaption(TRUE);
    button.SetFont(&g_fontUI);
}

// Subclasses every time it is called, unlike SetUpButton, so it must run only once per button. The
// button shows no caption.
void CVoteDialog::SetUpCloseButton(CSkinButton& button, UINT nID)
{
    button.SubclassDlgItem(nID, this);
    button.SetBitmaps(120, 122, 121, 0);
    button.SetFont(&g_fontUI);
}

// A modal OK prompt saying the ballot was not sent; this call blocks until the prompt closes.
void CVoteDialog::ShowNotSent()
{
    CPromptDlg dlg(GetLangString("IDS_VOTE_NOTE_CAPTION"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK, this,
                   CString());
    dlg.DoModal();
}

// Moves the controls to their table positions, sets the window size and clips it to a rounded
// rectangle. The extra pixel in each dimension keeps the last column and row inside the region.
// The system owns the region after SetWindowRgn.
void CVoteDialog::PlaceAll()
{
    size_t n = 0;
    const DlgControl* pControls = Controls(&n);
    CDlgTemplate::Place(*this, pControls, n);
    SetWindowPos(NULL, 0, 0, m_cx, m_cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(::CreateRoundRectRgn(0, 0, m_cx + 1, m_cy + 1, m_nEllipse, m_nEllipse), TRUE);
}

void CVoteDialog::OnLButtonDown(UINT, CPoint)
{
    // Dragged by any point of its client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

HBRUSH CVoteDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The labels lie on the skin's background.
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        // The null brush lets the skin's background show through behind the label.
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
