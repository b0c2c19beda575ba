// CDlgChangePassword: the change-password dialog and its checks.
#include "DlgChangePassword.h"

#include "LangText.h"
#include "PromptDlg.h"
#include "UIFont.h"

namespace
{
// Zeroes the characters in the string's buffer, then sets its length to zero, so the text is gone
// before the memory is released.
void Wipe(CString& str)
{
    SecureZeroMemory(str.GetBuffer(0), str.GetLength());
    str.ReleaseBuffer(0);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgChangePassword, CSkinDialog)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_OK, OnOK)
ON_BN_CLICKED(IDC_CANCEL_BUTTON, OnCancelButton)
ON_BN_CLICKED(IDC_CLOSE_BUTTON, OnCancelButton)
END_MESSAGE_MAP()

CDlgChangePassword::CDlgChangePassword(CWnd* pParent) : CSkinDialog(IDD, pParent) {}

// All three entries are wiped when the object ends, also after IDOK. A caller must read the
// passwords before the dialog object is destroyed.
CDlgChangePassword::~CDlgChangePassword()
{
    Wipe(m_strOld);
    Wipe(m_strNew);
    Wipe(m_strRepeat);
}

// Checks run in order (old, new and repeat empty, then a case-sensitive match) and return the
// language key of the first failure, or NULL. For example, new "abc" with repeat "abd" gives
// "IDS_MES90".
const char* CDlgChangePassword::Refusal(const CString& strOld, const CString& strNew,
                                        const CString& strRepeat)
{
    if (strOld.IsEmpty())
        return "IDS_MES87";
    if (strNew.IsEmpty())
        return "IDS_MES88";
    if (strRepeat.IsEmpty())
        return "IDS_MES89";
    if (strNew.Compare(strRepeat) != 0)
        return "IDS_MES90";
    return NULL;
}

// Each field is capped at MAX_PASSWORD_LEN. A longer entry makes UpdateData fail, and OnOK returns
// without a prompt of its own.
void CDlgChangePassword::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW, m_strNew);
    DDV_MaxChars(pDX, m_strNew, MAX_PASSWORD_LEN);
    DDX_Text(pDX, IDC_REPEAT, m_strRepeat);
    DDV_MaxChars(pDX, m_strRepeat, MAX_PASSWORD_LEN);
    DDX_Text(pDX, IDC_OLD, m_strOld);
    DDV_MaxChars(pDX, m_strOld, MAX_PASSWORD_LEN);
}

BOOL CDlgChangePassword::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    const struct
    {
        CTransparentStatic* pLabel;
        int nId;
        const char* pszKey;
    } kLabels[] = {{&m_lblOld, 1291, "IDS_MODUSERPWD_OLDPWD"},
                   {&m_lblNew, 1293, "IDS_MODUSERPWD_NEWPWD"},
                   {&m_lblRepeat, 1294, "IDS_MODUSERPWD_NEWPWDRE"},
                   {&m_lblTitle, 2033, "IDS_MODUSERPWD_TITLE"}};
    // Each label subclasses the static control with the same ID, so the template's control is
    // drawn by the transparent label.
    for (const auto& l : kLabels)
    {
        l.pLabel->SubclassDlgItem(l.nId, this);
        l.pLabel->SetAlignLeft();
        l.pLabel->SetWindowText(GetLangString(l.pszKey));
    }
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));

    m_btnClose.SubclassDlgItem(IDC_CLOSE_BUTTON, this);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    m_btnOK.SubclassDlgItem(IDC_OK, this);
    m_btnCancel.SubclassDlgItem(IDC_CANCEL_BUTTON, this);
    m_btnOK.SetBitmaps(119, 116, 118, 117);
    m_btnCancel.SetBitmaps(119, 116, 118, 117);
    m_btnOK.SetWindowText(GetLangString("IDD158_1"));
    m_btnCancel.SetWindowText(GetLangString("IDD158_2"));
    m_btnOK.ShowCaption(TRUE);
    m_btnCancel.ShowCaption(TRUE);
    m_btnClose.SetFont(&g_fontUI);
    m_btnOK.SetFont(&g_fontUI);
    m_btnCancel.SetFont(&g_fontUI);

    // The controls in pixels inside the rounded window (the template's dialog units depend on the font).
    m_lblTitle.MoveWindow(8, 8, 160, 21);
    // The close button is held 30 pixels from the right edge of the WIDTH-wide window set below.
    m_btnClose.MoveWindow(WIDTH - 30, 4, 22, 20);
    const int kIds[3][2] = {{1291, IDC_OLD}, {1293, IDC_NEW}, {1294, IDC_REPEAT}};
    // Row i sits 34 pixels below the last: labels at y 52, 86, 120, and each edit 3 pixels higher
    // because it is 21 high against the label's 16.
    for (int i = 0; i < 3; i++)
    {
        GetDlgItem(kIds[i][0])->MoveWindow(18, 52 + 34 * i, 100, 16);
        GetDlgItem(kIds[i][1])->MoveWindow(120, 49 + 34 * i, 140, 21);
        GetDlgItem(kIds[i][1])->SetFont(&g_fontUI);
    }
    m_btnOK.MoveWindow(70, 158, 55, 22);
    m_btnCancel.MoveWindow(156, 158, 55, 22);
    SetWindowPos(NULL, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The rounded region is built from the same WIDTH and HEIGHT as the size just set, with
    // 9-pixel corners; the window owns the region after this call.
    SetWindowRgn(CreateRoundRectRgn(0, 0, WIDTH, HEIGHT, 9, 9), TRUE);
    CenterWindow();
    GetDlgItem(IDC_OLD)->SetFocus();
    // FALSE keeps the focus just put on the old-password field; TRUE would let the dialog move it
    // to its default control.
    return FALSE;
}

void CDlgChangePassword::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Trimming follows the exchange, so an entry of only spaces counts as empty in Refusal.
    m_strOld.Trim();
    m_strNew.Trim();
    m_strRepeat.Trim();
    const char* pszRefusal = Refusal(m_strOld, m_strNew, m_strRepeat);
    if (pszRefusal != NULL)
    {
        // The prompt is owned by the dialog's parent when there is one, otherwise by the dialog
        // itself.
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszRefusal), 0, PROMPT_OK,
                       m_pParentWnd != NULL ? m_pParentWnd : this, CString());
        dlg.DoModal();
        return;
    }
    // EndDialog is called directly, so there is no second exchange and the trimmed values stay in
    // the members.
    EndDialog(IDOK);
}

void CDlgChangePassword::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

HBRUSH CDlgChangePassword::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Static labels draw with no background over the skin; all other controls keep the base
    // dialog's colours.
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
