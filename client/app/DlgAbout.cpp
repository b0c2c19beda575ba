// CDlgAbout: the About box, hidden by a click and reused or destroyed by the application object.
#include "DlgAbout.h"

#include "LangText.h"
#include "SkinConfig.h"

// A click anywhere in the dialog hides it; static controls are drawn over the background picture.
BEGIN_MESSAGE_MAP(CDlgAbout, CBitmapDialog)
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgAbout::CDlgAbout(const CString& strCaption, const CString& strVersion, CWnd* pParent)
    : CBitmapDialog(IDD, pParent), m_strCaption(strCaption), m_strVersion(strVersion)
{
}

void CDlgAbout::DoDataExchange(CDataExchange* pDX)
{
    CBitmapDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1067, m_strCaption);
    DDX_Text(pDX, 1068, m_strVersion);
}

BOOL CDlgAbout::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    // The labels are subclassed after the language texts are applied, then placed at fixed pixel
    // positions over the background.
    m_lblVersionKey.SubclassDlgItem(1095, this);
    m_lblVersion.SubclassDlgItem(1068, this);
    m_lblVersionKey.MoveWindow(234, 152, 80, 20);
    m_lblVersion.MoveWindow(318, 152, 110, 20);
    m_lblVersion.SetAlignLeft();
    m_lblVersionKey.SetBoldFont();
    m_lblVersion.SetBoldFont();
    UpdateData(FALSE);
    CString strPicture;
    // The picture comes from the current skin's folder under the application directory, e.g.
    // skins\skins2\About.bmp for skin index 2.
    strPicture.Format("%sskins\\skins%d\\About.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    SetBackgroundFile(strPicture);
    return TRUE;
}

void CDlgAbout::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    // The dialog is only hidden, not ended, so the same window can be shown again.
    ShowWindow(SW_HIDE);
}

HBRUSH CDlgAbout::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        // A transparent mode and a hollow brush let the bitmap show behind static text.
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CBitmapDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
