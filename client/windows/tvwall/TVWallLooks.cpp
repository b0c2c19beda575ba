// The TV-wall dialogs' shared looks.
#include "TVWallLooks.h"

#include "LangText.h"
#include "UIFont.h"

void SetUpTVTitle(CTransparentStatic& label, CWnd* pDialog, UINT nID, const char* pszKey)
{
    // Subclassing needs control nID to already exist in pDialog, so these helpers belong in or
    // after OnInitDialog.
    label.SubclassDlgItem(nID, pDialog);
    label.SetBoldFont();
    label.SetAlignLeft();
    label.SetTextColor(RGB(255, 255, 255));
    label.SetWindowText(GetLangString(pszKey));
}

void SetUpTVButtons(CWnd* pDialog, const TVTextButton* pButtons, size_t nCount, int nNormal, int nPressed,
                    int nHover, int nDisabled)
{
    for (size_t i = 0; i < nCount; i++)
    {
        const TVTextButton& b = pButtons[i];
        b.pButton->SubclassDlgItem(b.nID, pDialog);
        b.pButton->SetBitmaps(nNormal, nPressed, nHover, nDisabled);
        // A NULL key gives an empty caption rather than a language lookup.
        b.pButton->SetWindowText(b.pszKey != NULL ? GetLangString(b.pszKey) : CString());
        b.pButton->ShowCaption(TRUE);
        b.pButton->SetFont(&g_fontUI);
    }
}

void SetUpTVCheckList(CListCtrl& list, CWnd* pDialog, UINT nID)
{
    list.SubclassDlgItem(nID, pDialog);
    // SetExtendedStyle replaces the list's extended styles, so check boxes are the only one set.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    CRect rc;
    list.GetClientRect(&rc);
    // The single column takes the whole client width as measured now; it does not follow later
    // resizes.
    list.InsertColumn(0, "用户", LVCFMT_LEFT, rc.Width());
}

bool IsTVListClick(LPARAM lParam, UINT nID)
{
    // For WM_NOTIFY, lParam points to an NMHDR. idFrom and code keep only NM_CLICK from control
    // nID, and a null lParam gives false.
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    return pHeader != NULL && pHeader->idFrom == nID && pHeader->code == NM_CLICK;
}
