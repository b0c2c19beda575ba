// CVoteDialog: what the vote dialogs share: a template built in code from a control table, the skin's
// labels and buttons with language texts, exact pixel places, round corners, dragging by any point.
#pragma once

#include <afxwin.h>
#include "DlgTemplate.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class IVoteHost;

class CVoteDialog : public CSkinDialog
{
public:
    // The window's size in pixels and the ellipse of its round corners.
    CVoteDialog(IVoteHost* pHost, int cx, int cy, int nEllipse);

    // Creates the dialog hidden, without owner (modeless).
    BOOL CreateModeless();
    // Runs the dialog modally without a parent.
    INT_PTR RunModal();

    IVoteHost* GetHost() const { return m_pHost; }

protected:
    // The dialog's controls in pixels.
    virtual const DlgControl* Controls(size_t* pnCount) const = 0;

    // A label with the text of the language key (none: left as it is).
    void SetUpLabel(CTransparentStatic& label, UINT nID, const char* pszKey, COLORREF crText = RGB(0, 0, 0));
    // A text button with the skin bitmaps and the text of the language key as its caption.
    void SetUpButton(CSkinButton& button, UINT nID, const char* pszKey, int nNormal = 119, int nPressed = 116,
                     int nHover = 118, int nDisabled = 0);
    void SetUpCloseButton(CSkinButton& button, UINT nID);
    // The note that what the user sent did not go out (the conference is being restored), owned by this window.
    void ShowNotSent();
    // Every control to its place, the window to its size with its round corners.
    void PlaceAll();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    IVoteHost* m_pHost;

private:
    int m_cx, m_cy, m_nEllipse;
};
