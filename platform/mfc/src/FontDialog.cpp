// CFontDialog over ChooseFont.
#include "afxdlgs.h"

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    memset(&m_cf, 0, sizeof(m_cf));
    memset(&m_lf, 0, sizeof(m_lf));
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != NULL)
    {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter != NULL)
    {
        m_cf.hDC = pdcPrinter->m_hAttribDC != NULL ? pdcPrinter->m_hAttribDC : pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    AFX_MODAL_REQUEST req = {afxModalBefore, this, 0, NULL, NULL, 0};
    INT_PTR nHookResult = 0;
    if (AfxCallModalHook(&req, &nHookResult))
        return nHookResult;

    m_cf.hwndOwner = PreModal();
    // Wine's dialog writes the font it shows into the structure even when the user cancels; a cancel
    // leaves the caller's font as it was, as the system dialog is documented to.
    LOGFONTA lfBefore = *m_cf.lpLogFont;
    INT iPointSizeBefore = m_cf.iPointSize;
    BOOL bOK = ::ChooseFontA(&m_cf);
    if (!bOK)
    {
        *m_cf.lpLogFont = lfBefore;
        m_cf.iPointSize = iPointSizeBefore;
    }
    PostModal();
    return bOK ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf)
{
    // While the dialog is open it knows the font being picked; afterwards the structure holds the choice.
    if (m_hWnd != NULL)
        SendMessage(WM_CHOOSEFONT_GETLOGFONT, 0, (LPARAM)lplf);
    else
        *lplf = *m_cf.lpLogFont;
}
