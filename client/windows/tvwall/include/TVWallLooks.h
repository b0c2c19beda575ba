// The looks the TV-wall dialogs share: the bold white title, captioned skin buttons, the one-column check
// list.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stddef.h>
#include "SkinButton.h"
#include "TransparentStatic.h"

// A skin button of a dialog with the language text of its key (NULL: no text).
struct TVTextButton
{
    CSkinButton* pButton;
    UINT nID;
    const char* pszKey;
};

// The dialog's control nID as a bold, white, left-aligned title with the text of the key.
void SetUpTVTitle(CTransparentStatic& label, CWnd* pDialog, UINT nID, const char* pszKey);
// Each button with the images (normal, pressed, hover, disabled) and its centred caption.
void SetUpTVButtons(CWnd* pDialog, const TVTextButton* pButtons, size_t nCount, int nNormal, int nPressed,
                    int nHover, int nDisabled);
template <size_t N> void SetUpTVButtons(CWnd* pDialog, const TVTextButton (&buttons)[N])
{
    SetUpTVButtons(pDialog, buttons, N, 119, 116, 118, 130);
}
// The dialog's list view nID with check boxes and one column "用户" as wide as the list.
void SetUpTVCheckList(CListCtrl& list, CWnd* pDialog, UINT nID);
// Whether a WM_NOTIFY is a click in the control nID.
bool IsTVListClick(LPARAM lParam, UINT nID);
