// Common dialogs: CColorDialog over ChooseColor.
#include "afxdlgs.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

COLORREF CColorDialog::c_CustColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

// c_CustColors is one static array shared by every dialog, so custom colors picked in one dialog
// show up in the next; every entry starts white.
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    memset(&m_cc, 0, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = c_CustColors;
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // A zero clrInit leaves CC_RGBINIT off, so black cannot be preselected.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    AFX_MODAL_REQUEST req = {afxModalBefore, this, 0, NULL, NULL, 0};
    INT_PTR nHookResult = 0;
    // A registered modal hook may answer in place of the dialog, and its result is returned
    // without showing it.
    if (AfxCallModalHook(&req, &nHookResult))
        return nHookResult;
    m_cc.hwndOwner = m_pParentWnd != NULL ? m_pParentWnd->GetSafeHwnd() : NULL;
    // The chosen color is left in m_cc.rgbResult; cancel and failure both give IDCANCEL.
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
