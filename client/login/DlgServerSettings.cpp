// CDlgServerSettings: the three server addresses, trimmed, into the main dialog's members and the client INI.
#include "DlgServerSettings.h"

#include <initializer_list>
#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"

// The three edits 1226 to 1228 share one focus handler; 1089 is Set and 1186 is the Cancel button.
BEGIN_MESSAGE_MAP(CDlgServerSettings, CBitmapDialog)
    ON_BN_CLICKED(1089, OnSet)
    ON_BN_CLICKED(1186, OnCancelButton)
    ON_EN_SETFOCUS(1226, OnEditFocus)
    ON_EN_SETFOCUS(1227, OnEditFocus)
    ON_EN_SETFOCUS(1228, OnEditFocus)
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDlgServerSettings::CDlgServerSettings(LoginFields* pFields, const CString& strClientIni, CWnd* pParent)
    : CBitmapDialog(IDD, pParent), m_pFields(pFields), m_strClientIni(strClientIni)
{
}

// Edits 1226, 1227 and 1228 map to the first, second and third server text.
void CDlgServerSettings::DoDataExchange(CDataExchange* pDX)
{
    CBitmapDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1226, m_strServer1);
    DDX_Text(pDX, 1227, m_strServer2);
    DDX_Text(pDX, 1228, m_strServer3);
}

BOOL CDlgServerSettings::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    // These copies reach the edits only through the UpdateData(FALSE) near the end.
    m_strServer1 = m_pFields->m_strServer1;
    m_strServer2 = m_pFields->m_strServer2;
    m_strServer3 = m_pFields->m_strServer3;

    CTransparentStatic* labels[] = {&m_lbl1, &m_lbl2, &m_lbl3};
    const int labelIds[] = {1224, 1225, 1229};
    const char* labelKeys[] = {"IDS_FIRSTSERVER", "IDS_SECONDSERVER", "IDS_THIRDSERVER"};
    CSkinEdit* edits[] = {&m_edit1, &m_edit2, &m_edit3};
    // Rows are 34 pixels apart: labels at y 97, 131 and 165, edits at 95, 129 and 163. Edit i is
    // control 1226+i, the same ids DoDataExchange binds.
    for (int i = 0; i < 3; i++)
    {
        labels[i]->SubclassDlgItem(labelIds[i], this);
        labels[i]->SetAlignLeft();
        labels[i]->SetWindowText(GetLangString(labelKeys[i]));
        labels[i]->MoveWindow(49, 97 + 34 * i, 100, 16);
        edits[i]->SubclassDlgItem(1226 + i, this);
        edits[i]->SetFont(&g_fontUI);
        edits[i]->MoveWindow(126, 95 + 34 * i, 180, 20);
    }
    m_btnSet.SubclassDlgItem(1089, this);
    m_btnCancel.SubclassDlgItem(1186, this);
    m_btnSet.SetWindowText(GetLangString("IDS_BTN_OK"));
    m_btnCancel.SetWindowText(GetLangString("IDS_BTN_CANCEL"));
    for (CSkinButton* p : {&m_btnSet, &m_btnCancel})
    {
        p->ShowCaption(TRUE);
        p->SetFont(&g_fontUI);
    }
    m_btnSet.MoveWindow(190, 200, 55, 22);
    m_btnCancel.MoveWindow(273, 200, 55, 22);
    // The window already exists here, so ReloadSkin also sets the size and region; the calls below
    // repeat them after the layout.
    ReloadSkin();
    UpdateData(FALSE);
    SetDefID(1089);
    SetWindowPos(NULL, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(CreateRoundRectRgn(0, 0, WIDTH, HEIGHT, 7, 7), TRUE);
    return TRUE;
}

// ReloadSkin can run again later to follow a new g_nSkinIndex, reloading the picture, the button
// bitmaps and the edit borders.
void CDlgServerSettings::ReloadSkin()
{
    CString strPicture;
    strPicture.Format("%sskins\\skins%d\\Login.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    ChangeBackgroundFile(strPicture);
    m_btnSet.SetBitmaps(119, 116, 118, 117);
    m_btnCancel.SetBitmaps(119, 116, 118, 117);
    for (CSkinEdit* p : {&m_edit1, &m_edit2, &m_edit3})
        p->SetBorderColor(g_crLineCol);
    if (GetSafeHwnd() != NULL)
    {
        // The picture sets the window's size; the dialog keeps its own size and rounded shape.
        SetWindowPos(NULL, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowRgn(CreateRoundRectRgn(0, 0, WIDTH, HEIGHT, 7, 7), TRUE);
        Invalidate();
    }
}

// This does nothing before the window exists.
void CDlgServerSettings::ShowCentered()
{
    if (GetSafeHwnd() == NULL)
        return;
    // The fields show what the main dialog holds now.
    m_strServer1 = m_pFields->m_strServer1;
    m_strServer2 = m_pFields->m_strServer2;
    m_strServer3 = m_pFields->m_strServer3;
    UpdateData(FALSE);
    CRect rc;
    GetClientRect(&rc);
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    // The window is centred by its client size, moved 1 pixel right and 14 pixels up, made topmost
    // and shown.
    SetWindowPos(&wndTopMost, (cxScreen - rc.Width()) / 2 + 1, (cyScreen - rc.Height()) / 2 - 14, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    GetDlgItem(1226)->SetFocus();
}

void CDlgServerSettings::OnSet()
{
    UpdateData(TRUE);
    CString* values[] = {&m_strServer1, &m_strServer2, &m_strServer3};
    CString* fields[] = {&m_pFields->m_strServer1, &m_pFields->m_strServer2, &m_pFields->m_strServer3};
    const char* keys[] = {"server1", "server2", "server3"};
    for (int i = 0; i < 3; i++)
    {
        // Leading and trailing spaces are removed before the text reaches both the main dialog's
        // fields and the login keys server1 to server3, so an entry of only spaces is saved as
        // empty.
        values[i]->TrimLeft();
        values[i]->TrimRight();
        *fields[i] = *values[i];
        WritePrivateProfileStringA("login", keys[i], *values[i], m_strClientIni);
    }
    Finish(IDOK);
}

void CDlgServerSettings::OnOK()
{
    OnSet();
}

void CDlgServerSettings::OnCancelButton()
{
    Finish(IDCANCEL);
}

void CDlgServerSettings::OnCancel()
{
    Finish(IDCANCEL);
}

void CDlgServerSettings::Finish(int nResult)
{
    // Finish serves both uses: inside a modal loop it ends DoModal with nResult, and as a modeless
    // window shown by ShowCentered it only hides, so it can be shown again.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndDialog(nResult);
    else
        ShowWindow(SW_HIDE);
}

void CDlgServerSettings::OnEditFocus()
{
    CWnd* pFocus = GetFocus();
    if (pFocus != NULL)
        pFocus->PostMessage(EM_SETSEL, 0, -1);
}

HBRUSH CDlgServerSettings::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        // Labels draw with no background over the picture; the text colour is left as it is.
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CBitmapDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CDlgServerSettings::OnNcHitTest(CPoint point)
{
    (void)point;
    // Dragging the dialog's background moves the window.
    return HTCAPTION;
}
