// The look the login's room and server pages share.
#include "LoginPageLook.h"

#include <initializer_list>
#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"

// This subclasses the page's controls into the given wrappers, so it needs the dialog window to
// exist and belongs in OnInitDialog after the base class.
void ApplyLoginPageLook(CBitmapDialog* pPage, int nDialogId, CListCtrl& list, CTransparentStatic& title,
                        CSkinButton& back, CSkinButton& next, CSkinButton& cancel)
{
    // Pages are a fixed 344 by 245 pixels with 9-pixel rounded corners, then centred.
    const int W = 344, H = 245;
    ApplyDlgLangText(pPage->m_hWnd, nDialogId);
    pPage->SetWindowText(GetLangString("IDS_TOLVANE"));
    CString strPicture;
    strPicture.Format("%sskins\\skins%d\\Login.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    pPage->SetBackgroundFile(strPicture);
    pPage->SetWindowPos(NULL, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pPage->SetWindowRgn(CreateRoundRectRgn(0, 0, W, H, 9, 9), TRUE);
    pPage->CenterWindow();

    title.SubclassDlgItem(1098, pPage);
    title.SetBoldFont();
    title.SetAlignLeft();
    list.SubclassDlgItem(1014, pPage);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.SetFont(&g_fontUI);
    // The list is 313 wide and centred: x = (344 - 313) / 2 = 15, at y 80, 100 high.
    list.MoveWindow((W - 313) / 2, 80, 313, 100);
    back.SubclassDlgItem(1000, pPage);
    next.SubclassDlgItem(1001, pPage);
    cancel.SubclassDlgItem(IDCANCEL, pPage);
    back.SetWindowText(GetLangString("IDS_BACK"));
    next.SetWindowText(GetLangString("IDS_NEXT"));
    cancel.SetWindowText(GetLangString("IDS_POPCANCEL"));
    CSkinButton* buttons[] = {&back, &next, &cancel};
    for (int i = 0; i < 3; i++)
    {
        buttons[i]->SetBitmaps(119, 116, 118, 117);
        buttons[i]->ShowCaption(TRUE);
        buttons[i]->SetFont(&g_fontUI);
        // The buttons are 55 wide and 65 apart, at x 149, 214 and 279, so Cancel ends at 334, ten
        // pixels from the right edge.
        buttons[i]->MoveWindow(W - 195 + 65 * i, 200, 55, 22);
    }
    back.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0));
    next.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0));
    // With 1001 as the default, Enter presses Next.
    pPage->SetDefID(1001);
}
