// CDlgDocOpen: the document open dialog: its controls in pixels, the file picker and the checks of OK.
#include "DlgDocOpen.h"

#include <afxdlgs.h>
#include <initializer_list>
#include "ControlPlaces.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "UIFont.h"

namespace
{
// Control ids with x, y, width and height in pixels, for a dialog of DIALOG_CX by DIALOG_CY.
const ControlPlace kPlaces[] = {
    {CDlgDocOpen::IDC_TITLE, 10, 7, 100, 25},         {CDlgDocOpen::IDC_CLOSE, 310, 4, 22, 20},
    {CDlgDocOpen::IDC_PATH_LABEL, 8, 54, 65, 21},     {CDlgDocOpen::IDC_PATH, 85, 51, 175, 21},
    {CDlgDocOpen::IDC_BROWSE, 278, 51, 55, 22},       {CDlgDocOpen::IDC_OPEN_LOCAL, 20, 90, 200, 20},
    {CDlgDocOpen::IDC_STORE, 20, 105, 200, 20},       {CDlgDocOpen::IDC_OK, 210, 110, 55, 22},
    {CDlgDocOpen::IDC_CANCEL, 278, 110, 55, 22},
};
const int DIALOG_CX = 342, DIALOG_CY = 145;

// The texts of the controls, by language key.
const struct
{
    UINT nID;
    const char* pszKey;
} kTexts[] = {
    {CDlgDocOpen::IDC_TITLE, "IDD170_32843"},        {CDlgDocOpen::IDC_PATH_LABEL, "IDS_FILE_PATH"},
    {CDlgDocOpen::IDC_BROWSE, "IDD272_1108"},        {CDlgDocOpen::IDC_OPEN_LOCAL, "IDS_OPEN_LOCAL_FILE"},
    {CDlgDocOpen::IDC_STORE, "IDS_SERVER_FILE"},     {CDlgDocOpen::IDC_OK, "IDS_BTN_OK"},
    {CDlgDocOpen::IDC_CANCEL, "IDS_BTN_CANCEL"},
};

// The size of the file picker's path buffer, in characters.
const int PATH_BUFFER = 2048;
} // namespace

BEGIN_MESSAGE_MAP(CDlgDocOpen, CSkinDialog)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_OK, OnOKButton)
ON_BN_CLICKED(IDC_CANCEL, OnHide)
ON_BN_CLICKED(IDC_CLOSE, OnHide)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgDocOpen::CDlgDocOpen(CWnd* pParent, IDocOpenHost* pHost)
    : CSkinDialog(IDD, pParent), m_bOpenLocal(FALSE), m_bStore(FALSE), m_pMainWnd(pParent), m_pHost(pHost)
{
}

CDlgDocOpen::~CDlgDocOpen()
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
}

// A modeless creation under the main window, so the dialog can be shown and hidden again without
// being recreated.
BOOL CDlgDocOpen::CreateHidden()
{
    return Create(IDD, m_pMainWnd);
}

// Pairs of description and pattern separated by "|", ending with "||" as CFileDialog needs.
// OnBrowse selects the first pair.
const char* CDlgDocOpen::FileFilter()
{
    return "Support Files(*.*)|*.doc; *.docx; *.ppt; *.pptx; *.bmp; *.jpg; *.xls; *.xlsx; *.pdf; *.rtf; *.txt; "
           "*.jpeg; *.emf; *.cur; *.wmf; *.gif|"
           "Picture Filles(*.bmp; *.jpg; *.gif)|*.bmp; *.jpg; *.gif|"
           "Picture Others(*.wmf; *.emf; *.cur)|*.emf; *.cur; *.wmf|"
           "Office Files(*.doc; *.ppt; *.xls; *.docx; *.pptx; *.xlsx )|*.doc; *.ppt; *.xls; *.docx; *.pptx; *.xlsx|"
           "Text Files(*.txt; *.rtf; *.pdf)|*.txt; *.rtf; *.pdf|"
           "All Share Files(*.*)|*.*||";
}

void CDlgDocOpen::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPEN_LOCAL, m_bOpenLocal);
    DDX_Check(pDX, IDC_STORE, m_bStore);
    DDX_Text(pDX, IDC_PATH, m_strPath);
}

BOOL CDlgDocOpen::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The texts are set before PlaceControls, and the check boxes are shown explicitly.
    // UpdateData(FALSE) then writes the member values into the controls.
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblPath.SubclassDlgItem(IDC_PATH_LABEL, this);
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    CSkinButton* captioned[] = {&m_btnBrowse, &m_btnOK, &m_btnCancel};
    const UINT captionedIds[] = {IDC_BROWSE, IDC_OK, IDC_CANCEL};
    for (int i = 0; i < 3; i++)
    {
        captioned[i]->SubclassDlgItem(captionedIds[i], this);
        captioned[i]->SetBitmaps(119, 116, 118, 117);
        captioned[i]->ShowCaption(TRUE);
        captioned[i]->SetFont(&g_fontUI);
    }
    if (CWnd* pPath = GetDlgItem(IDC_PATH))
        pPath->SetFont(&g_fontUI);
    UpdateTexts();
    PlaceControls(*this, kPlaces);
    for (UINT nID : {IDC_OPEN_LOCAL, IDC_STORE})
        if (CWnd* pBox = GetDlgItem(nID))
            pBox->ShowWindow(SW_SHOW);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgDocOpen::UpdateTexts()
{
    // Before the window exists this does nothing, so the texts are applied later by OnInitDialog.
    if (GetSafeHwnd() == NULL)
        return;
    for (const auto& t : kTexts)
        if (CWnd* pWnd = GetDlgItem(t.nID))
            pWnd->SetWindowText(GetLangString(t.pszKey));
    Invalidate();
}

void CDlgDocOpen::ReloadSkin()
{
    // Buttons not yet subclassed are skipped.
    for (CSkinButton* p : {&m_btnClose, &m_btnBrowse, &m_btnOK, &m_btnCancel})
    {
        if (p->GetSafeHwnd() == NULL)
            continue;
        p->FreeBitmaps();
        p->LoadBitmaps();
        p->Invalidate();
    }
    ReloadFrameBitmaps();
    if (GetSafeHwnd() != NULL)
        Invalidate();
}

void CDlgDocOpen::Reset(BOOL bWhiteboardAllowed)
{
    // The members are set even without a window, so the next UpdateData(FALSE) shows them. The
    // open-local box is ticked and enabled only when the whiteboard is allowed. m_bStore keeps its
    // previous value.
    m_bOpenLocal = bWhiteboardAllowed ? TRUE : FALSE;
    m_strPath.Empty();
    if (GetSafeHwnd() == NULL)
        return;
    if (CWnd* pOpen = GetDlgItem(IDC_OPEN_LOCAL))
        pOpen->EnableWindow(bWhiteboardAllowed);
    UpdateData(FALSE);
    if (m_pMainWnd != NULL && m_pMainWnd->GetSafeHwnd() != NULL)
        CenterWindow(m_pMainWnd);
}

void CDlgDocOpen::OnBrowse()
{
    // The controls are read first, so ticks changed before browsing survive the UpdateData(FALSE)
    // that writes the chosen path.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "*", NULL, OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, FileFilter(), this);
    char szPath[PATH_BUFFER] = {0};
    dlg.m_ofn.lpstrFile = szPath;
    dlg.m_ofn.nMaxFile = PATH_BUFFER;
    dlg.m_ofn.lpstrTitle = "Open File...";
    dlg.m_ofn.nFilterIndex = 1;
    if (dlg.DoModal() != IDOK)
        return;
    m_strPath = dlg.GetPathName();
    UpdateData(FALSE);
}

void CDlgDocOpen::Prompt(const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OK,
                   m_pMainWnd != NULL ? m_pMainWnd : this, CString());
    dlg.DoModal();
}

void CDlgDocOpen::OnOKButton()
{
    UpdateData(TRUE);
    uint8_t bMode = 0, bLead = 0;
    // The checks run in order: the login state, then the path, then the boxes. For example, bMode
    // 1 and bLead 0 with open-local ticked gives IDS_WBOPENFILEFAIL. bLead 2 lets the open
    // through.
    BOOL bLogin = m_pHost != NULL && m_pHost->GetDocOpenLoginState(bMode, bLead);
    if (bLogin && m_bOpenLocal && bMode == 1 && bLead != 2)
    {
        Prompt("IDS_WBOPENFILEFAIL");
        return;
    }
    if (m_strPath.IsEmpty())
    {
        Prompt("IDS_WBOPENFILE");
        return;
    }
    if (!m_bOpenLocal && !m_bStore)
    {
        Prompt("IDS_OPENORSERVER");
        return;
    }
    CString strPath = m_strPath;
    // The dialog is hidden before the host is called. On success it stays hidden, and with no host
    // it hides without opening anything.
    ShowWindow(SW_HIDE);
    // A document the conference could not take (it is being restored) leaves the dialog as it was, to try
    // again once back.
    if (m_pHost != NULL && !m_pHost->OpenSharedDocument(strPath, m_bOpenLocal, m_bStore))
    {
        // On failure the dialog reappears with the path and ticks it had.
        ShowWindow(SW_SHOW);
        Prompt("IDS_RELOGIN_NOT_SENT");
    }
}

void CDlgDocOpen::OnHide()
{
    ShowWindow(SW_HIDE);
}

// Enter and Escape run the same handlers as the OK and cancel buttons.
void CDlgDocOpen::OnOK()
{
    OnOKButton();
}

void CDlgDocOpen::OnCancel()
{
    OnHide();
}

HBRUSH CDlgDocOpen::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The check boxes lie on the skin's background.
    UINT nID = pWnd != NULL ? (UINT)pWnd->GetDlgCtrlID() : 0;
    // IDC_STORE is always drawn transparent, and IDC_OPEN_LOCAL is too unless the request is for
    // an edit control. The null brush leaves the skin behind the box unpainted.
    if (nID == IDC_STORE || (nID == IDC_OPEN_LOCAL && nCtlColor != CTLCOLOR_EDIT))
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
