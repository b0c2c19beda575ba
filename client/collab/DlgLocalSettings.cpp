// CDlgLocalSettings: the local settings dialog: its controls in pixels, the folder and file pickers, the
// checked exchange of the interval, and OK through StoreLocalSettings.
#include "DlgLocalSettings.h"

#include <afxdlgs.h>
#include <shlobj.h>
#include <stdio.h>
#include "AttendanceText.h"
#include "ConfSession.h"
#include "ControlPlaces.h"
#include "LangText.h"
#include "LocalSettingsStore.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "UIFont.h"

namespace
{
// Each entry gives a control id and four pixel numbers, which PlaceControls applies in
// OnInitDialog before the window is sized; OK and Cancel share the bottom row, with Cancel at the
// right edge.
const ControlPlace kPlaces[] = {
    {CDlgLocalSettings::IDC_TITLE, 11, 11, 125, 21},          {CDlgLocalSettings::IDC_CLOSE, 310, 4, 22, 20},
    {CDlgLocalSettings::IDC_RECORD_LABEL, 15, 53, 85, 21},    {CDlgLocalSettings::IDC_RECORD_PATH, 116, 51, 160, 21},
    {CDlgLocalSettings::IDC_RECORD_BROWSE, 278, 51, 55, 22},  {CDlgLocalSettings::IDC_RECEIVE_LABEL, 15, 76, 85, 21},
    {CDlgLocalSettings::IDC_RECEIVE_PATH, 116, 74, 160, 21},  {CDlgLocalSettings::IDC_RECEIVE_BROWSE, 278, 76, 55, 22},
    {CDlgLocalSettings::IDC_INTERVAL_LABEL, 15, 99, 85, 21},  {CDlgLocalSettings::IDC_INTERVAL, 116, 97, 80, 21},
    {CDlgLocalSettings::IDC_INTERVAL_UNIT, 198, 99, 80, 21},  {CDlgLocalSettings::IDC_SOUND_LABEL, 15, 120, 85, 20},
    {CDlgLocalSettings::IDC_SOUND_FILE, 116, 120, 160, 20},   {CDlgLocalSettings::IDC_SOUND_BROWSE, 278, 120, 55, 22},
    {CDlgLocalSettings::IDC_PHOTO_LABEL, 15, 141, 85, 20},    {CDlgLocalSettings::IDC_PHOTO_PATH, 116, 141, 160, 20},
    {CDlgLocalSettings::IDC_PHOTO_BROWSE, 278, 141, 55, 22},  {CDlgLocalSettings::IDC_SHOW_SOUND, 20, 167, 200, 20},
    {CDlgLocalSettings::IDC_SHOW_POPUP, 20, 187, 200, 20},    {IDOK, 210, 205, 55, 22},
    {IDCANCEL, 278, 205, 55, 22},
};
// SizeRounded gets this outer size together with a corner value of 7, after the controls have been
// placed.
const int DIALOG_CX = 344, DIALOG_CY = 245;

// The drive and directory of the program, with its trailing backslash.
CString ProgramDirectory()
{
    // A zero-filled buffer means a failed GetModuleFileNameA passes an empty path on to
    // AppDirFromPath rather than leftover bytes.
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    return AppDirFromPath(szPath);
}
} // namespace

// The check runs only while saving. Its comparison is unsigned, so with non-negative bounds a
// negative entry wraps to a huge number and is rejected: -1 becomes 4294967295, which is above any
// int maximum.
void DDV_MyMinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    if ((unsigned)value >= (unsigned)minVal && (unsigned)value <= (unsigned)maxVal)
        return;
    // The language text is a format for the two bounds only when it asks for nothing but two integers.
    const CString strFormat = GetLangString("IDS_DDV_MYMINMAXINT");
    CString strText = strFormat;
    // If the language text does not ask for exactly two integers, it is shown as it stands, so a
    // bad translation cannot misread the arguments.
    if (IsIntegerFormat(strFormat, 2))
        strText.Format(strFormat, minVal, maxVal);
    pDX->m_pDlgWnd->MessageBox(strText, GetLangString("IDS_TOLVANE"), MB_ICONINFORMATION | MB_OK);
    // In MFC, Fail throws after focusing the last exchanged control, so UpdateData(TRUE) returns
    // FALSE and OnOK stops before anything is stored.
    pDX->Fail();
}

// The default picker returns FALSE both when the user cancels and when the chosen item has no
// file-system path. The ID list is freed before the path result is checked, so neither exit leaks
// it.
BOOL CDlgLocalSettings::ShellPickFolder(HWND hOwner, CString& strFolder)
{
    char szName[MAX_PATH] = {0};
    BROWSEINFOA info = {};
    info.hwndOwner = hOwner;
    info.pszDisplayName = szName;
    info.lpszTitle = "Select a directory";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST pList = SHBrowseForFolderA(&info);
    if (pList == NULL)
        return FALSE;
    char szPath[MAX_PATH] = {0};
    const BOOL bPath = SHGetPathFromIDListA(pList, szPath);
    CoTaskMemFree(pList);
    if (!bPath)
        return FALSE;
    strFolder = szPath;
    return TRUE;
}

// BrowseFolder reaches the picker only through this static pointer, so assigning another function
// here changes the folder choice for every instance.
BOOL (*CDlgLocalSettings::s_pfnPickFolder)(HWND hOwner, CString& strFolder) = CDlgLocalSettings::ShellPickFolder;

BEGIN_MESSAGE_MAP(CDlgLocalSettings, CSkinDialog)
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgLocalSettings::CDlgLocalSettings(CConfSession& session, LPCSTR pszIni, CWnd* pParent)
    : CSkinDialog(IDD, pParent), m_nCycleInterval(0), m_bShowSound(0), m_bShowPopDlg(0),
      m_strIniPath(pszIni != NULL ? pszIni : ""), m_session(session), m_bShown(FALSE)
{
}

// The range check follows the interval's DDX_Text directly, so a failure leaves focus on the
// interval box. DDX_Text with an int member also fails on text that is not a number, before the
// range check runs.
void CDlgLocalSettings::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RECORD_PATH, m_strRecordPath);
    DDX_Text(pDX, IDC_INTERVAL, m_nCycleInterval);
    DDV_MyMinMaxInt(pDX, m_nCycleInterval, MIN_INTERVAL, MAX_INTERVAL);
    DDX_Text(pDX, IDC_RECEIVE_PATH, m_strRecvPath);
    DDX_Check(pDX, IDC_SHOW_SOUND, m_bShowSound);
    DDX_Check(pDX, IDC_SHOW_POPUP, m_bShowPopDlg);
    DDX_Text(pDX, IDC_SOUND_FILE, m_strSoundFile);
    DDX_Text(pDX, IDC_PHOTO_PATH, m_strPhotoPath);
}

// The session values are loaded after placing and sizing the controls, and UpdateData(FALSE) comes
// last, so the controls show the loaded values rather than the empty members.
BOOL CDlgLocalSettings::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);

    // Labels: the title bold and white, the unit left-aligned, the others right-aligned.
    const struct
    {
        CTransparentStatic* pLabel;
        UINT nID;
    } labels[] = {{&m_lblRecord, IDC_RECORD_LABEL}, {&m_lblReceive, IDC_RECEIVE_LABEL},
                  {&m_lblInterval, IDC_INTERVAL_LABEL}, {&m_lblUnit, IDC_INTERVAL_UNIT},
                  {&m_lblSound, IDC_SOUND_LABEL}, {&m_lblPhoto, IDC_PHOTO_LABEL}};
    for (const auto& l : labels)
        l.pLabel->SubclassDlgItem(l.nID, this);
    m_lblUnit.SetAlignLeft();
    m_lblPhoto.SetWindowText(GetLangString("IDS_PHOTO"));
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));

    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        const char* pszKey;
        bool bUIFont;
    } buttons[] = {
        {&m_btnRecord, IDC_RECORD_BROWSE, "IDS_DOC_BROWSE", true}, {&m_btnReceive, IDC_RECEIVE_BROWSE, "IDS_DOC_BROWSE", true},
        {&m_btnSound, IDC_SOUND_BROWSE, "IDS_DOC_BROWSE", false},  {&m_btnPhoto, IDC_PHOTO_BROWSE, "IDS_DOC_BROWSE", false},
        {&m_btnOK, IDOK, "IDD1017_1", true},                       {&m_btnCancel, IDCANCEL, "IDD1017_2", true},
    };
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(119, 116, 118, 117);
        b.pButton->SetWindowText(GetLangString(b.pszKey));
        b.pButton->ShowCaption(TRUE);
        if (b.bUIFont)
            b.pButton->SetFont(&g_fontUI);
    }
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    m_btnClose.SetFont(&g_fontUI);
    if (CWnd* pRecord = GetDlgItem(IDC_RECORD_PATH))
        pRecord->SetFont(&g_fontUI);

    PlaceControls(*this, kPlaces);
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
    CenterWindow();

    // The running values; an empty folder shows the program directory.
    const CString strProgramDir = ProgramDirectory();
    // Because an empty session folder is replaced by the program directory here, pressing OK
    // stores that directory instead of an empty one.
    m_strRecordPath = m_session.m_strRecordPath.IsEmpty() ? strProgramDir : m_session.m_strRecordPath;
    m_strRecvPath = m_session.m_strReceivePath.IsEmpty() ? strProgramDir : m_session.m_strReceivePath;
    m_strPhotoPath = m_session.m_strPhotoPath.IsEmpty() ? strProgramDir : m_session.m_strPhotoPath;
    m_strSoundFile = m_session.m_strSoundFile;
    m_nCycleInterval = m_session.m_nCycleInterval;
    m_bShowPopDlg = m_session.m_bShowPopDlg ? 1 : 0;
    m_bShowSound = m_session.m_bShowSound ? 1 : 0;
    // The timer shows the window about 10 ms later unless something else has already shown it;
    // OnTimer reads m_bShown to decide.
    SetTimer(TIMER_SHOW, 10, NULL);
    UpdateData(FALSE);
    return TRUE;
}

// This is the only handler besides the timer that sets m_bShown, so a window shown from outside is
// not shown again by the timer.
void CDlgLocalSettings::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CSkinDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        m_bShown = TRUE;
}

void CDlgLocalSettings::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_SHOW)
    {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    // Each tick either shows the window and sets the flag, or, once the flag is set, kills the
    // timer. When the window is shown before the first tick, the timer ends on that first tick.
    if (m_bShown)
    {
        KillTimer(TIMER_SHOW);
        return;
    }
    ShowWindow(SW_SHOWNORMAL);
    UpdateWindow();
    m_bShown = TRUE;
}

// A cancelled pick leaves the target untouched. After a pick, UpdateData(FALSE) rewrites every
// control from its member, so text typed into other boxes since the last exchange is replaced.
void CDlgLocalSettings::BrowseFolder(CString& strTarget)
{
    CString strFolder;
    if (!s_pfnPickFolder(m_hWnd, strFolder))
        return;
    strTarget = strFolder;
    UpdateData(FALSE);
}

void CDlgLocalSettings::OnBrowseRecordPath()
{
    BrowseFolder(m_strRecordPath);
}

void CDlgLocalSettings::OnBrowseRecvPath()
{
    BrowseFolder(m_strRecvPath);
}

void CDlgLocalSettings::OnBrowsePhotoPath()
{
    BrowseFolder(m_strPhotoPath);
}

void CDlgLocalSettings::OnBrowseSoundFile()
{
    // 音频文件(*.wav)|*.wav|所有文件(*.*)|*.*|
    const CString strFilter =
        LocalText(L"\x97f3\x9891\x6587\x4ef6(*.wav)|*.wav|\x6240\x6709\x6587\x4ef6(*.*)|*.*|");
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, strFilter, this);
    dlg.m_ofn.lpstrTitle = "Open File...";
    // A cancelled dialog keeps the old sound file, but the controls are still refreshed from the
    // members.
    if (dlg.DoModal() == IDOK)
        m_strSoundFile = dlg.GetPathName();
    UpdateData(FALSE);
}

void CDlgLocalSettings::OnOK()
{
    // A failed exchange keeps the dialog open with the invalid field focused.
    if (!UpdateData(TRUE))
        return;
    LocalSettingsValues values;
    values.strRecordPath = m_strRecordPath;
    values.strReceivePath = m_strRecvPath;
    values.strPhotoPath = m_strPhotoPath;
    values.strSoundFile = m_strSoundFile;
    values.bShowSound = m_bShowSound;
    values.bShowPopDlg = m_bShowPopDlg;
    values.nCycleInterval = m_nCycleInterval;
    const LocalSettingsResult result = StoreLocalSettings(values, m_session, m_strIniPath);
    // Any result other than stored is logged as its number and leaves the dialog open after the
    // prompt, so the user can correct the folders.
    if (result != LOCAL_SETTINGS_STORED)
    {
        TraceLog("CDlgLocalSettings: folder %d can neither be found nor made\n", (int)result);
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MES46"), 0, PROMPT_OK, AfxGetMainWnd(),
                       CString());
        dlg.DoModal();
        return;
    }
    // The callback runs only when one is set, and it receives milliseconds, so an interval of 30
    // arrives as 30000.
    if (m_onCycleInterval)
        m_onCycleInterval(m_nCycleInterval * 1000);
    EndDialog(IDOK);
}

BOOL CDlgLocalSettings::OnCommand(WPARAM wParam, LPARAM lParam)
{
    typedef void (CDlgLocalSettings::*Handler)();
    static const struct
    {
        UINT nID;
        Handler pfn;
    } kHandlers[] = {
        {IDC_RECORD_BROWSE, &CDlgLocalSettings::OnBrowseRecordPath},
        {IDC_RECEIVE_BROWSE, &CDlgLocalSettings::OnBrowseRecvPath},
        {IDC_PHOTO_BROWSE, &CDlgLocalSettings::OnBrowsePhotoPath},
        {IDC_SOUND_BROWSE, &CDlgLocalSettings::OnBrowseSoundFile},
    };
    const UINT nID = LOWORD(wParam);
    // A non-zero lParam means a control sent the click, so menu and accelerator commands with the
    // same ids go to the base class.
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED)
    {
        for (const auto& h : kHandlers)
            if (h.nID == nID)
            {
                (this->*h.pfn)();
                return TRUE;
            }
        if (nID == IDC_CLOSE)
        {
            // The close button ends the dialog directly as cancelled, and none of the edited
            // values are read back.
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

HBRUSH CDlgLocalSettings::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Labels and check boxes lie on the skin's background; the read-only edits keep their own look.
    char szClass[16] = "";
    // Without a window the class name stays empty, so the control is drawn transparent. Longer
    // class names are cut to 15 characters, which is enough to compare against Edit.
    if (pWnd != NULL)
        ::GetClassNameA(pWnd->GetSafeHwnd(), szClass, sizeof(szClass));
    // In Windows, read-only and disabled edits also send CTLCOLOR_STATIC, which is why edits are
    // excluded by class name here.
    if (nCtlColor == CTLCOLOR_STATIC && lstrcmpiA(szClass, "Edit") != 0)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
