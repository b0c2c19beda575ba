// CDlgFileList: the sorted list of "*.vrf" files in the record folder (OK or a double click plays one, delete
// removes it) or of "*.vot" files in the vote folder (OK or a double click loads one).
#include "DlgFileList.h"

#include <string.h>

#include "ProcessControl.h"
#include "DlgVoteCreate.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "SkinScrollFrame.h"
#include "TraceLog.h"
#include "VoteFiles.h"
#include "VoteHost.h"

namespace
{
const DlgControl kControls[] = {
    {SS_LEFT, 11, 6, 103, 21, CDlgFileList::IDC_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14, 33, 273, 273,
     CDlgFileList::IDC_LIST, CDlgTemplate::LISTBOX, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 149, 312, 55, 22, IDOK, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 225, 312, 55, 22, IDCANCEL, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW, 270, 4, 22, 20, CDlgFileList::IDC_CLOSE, CDlgTemplate::BUTTON, L"", NULL},
};

// Recordings mode: OK, delete and Cancel in a row; export and new vote hidden.
const DlgControl kRecordingControls[] = {
    {SS_LEFT, 11, 6, 103, 21, CDlgFileList::IDC_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14, 33, 273, 273,
     CDlgFileList::IDC_LIST, CDlgTemplate::LISTBOX, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 88, 312, 55, 22, IDOK, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 158, 312, 55, 22, CDlgFileList::IDC_DELETE, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 228, 312, 55, 22, IDCANCEL, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW, 270, 4, 22, 20, CDlgFileList::IDC_CLOSE, CDlgTemplate::BUTTON, L"", NULL},
};

DWORD StartPlayerProgram(const char* pszPath, const char* pszArgs)
{
    return StartProgram(pszPath, pszArgs);
}

// The program's own folder with a trailing backslash.
CString ProgramFolder()
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash != NULL)
        pSlash[1] = 0;
    return szPath;
}
} // namespace

CDlgFileList::PFN_StartPlayer CDlgFileList::s_pfnStartPlayer = StartPlayerProgram;

BEGIN_MESSAGE_MAP(CDlgFileList, CVoteDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgFileList::CDlgFileList(IVoteHost* pHost, int nMode)
    : CVoteDialog(pHost, 302, 343, 7), m_nMode(nMode), m_bShown(FALSE), m_hScroll(NULL)
{
}

CDlgFileList::~CDlgFileList()
{
    // The scroll bars' frame went with the dialog's windows; the bitmap it drew with is the dialog's.
    if (m_hScroll != NULL)
        ::DeleteObject(m_hScroll);
}

const DlgControl* CDlgFileList::Controls(size_t* pnCount) const
{
    if (m_nMode == 0)
    {
        *pnCount = sizeof(kRecordingControls) / sizeof(kRecordingControls[0]);
        return kRecordingControls;
    }
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

BOOL CDlgFileList::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    SetUpLabel(m_lblTitle, IDC_LABEL, m_nMode == 1 ? "IDS_VOTE_SLN" : "IDS_RECORD_LIST", RGB(255, 255, 255));
    SetUpButton(m_btnOK, IDOK, "IDD1017_1");
    SetUpButton(m_btnCancel, IDCANCEL, "IDD1017_2");
    SetUpCloseButton(m_btnClose, IDC_CLOSE);
    if (m_nMode == 0)
    {
        SetUpButton(m_btnDelete, IDC_DELETE, NULL);
        m_btnDelete.SetWindowText("\xc9\xbe\xb3\xfd"); // "delete" in GBK
    }
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.SetFont(GetFont());
    if (m_nMode == 1)
        m_list.SendMessage(LB_SETITEMHEIGHT, 0, ITEM_HEIGHT);
    if (m_nMode == 1 && m_pHost != NULL)
        ListFiles(m_pHost->GetVoteFolder().c_str(), "*.vot");
    else if (m_nMode == 0)
        ListFiles(m_strRecordFolder, "*.vrf");
    PlaceAll();
    // The skin scroll bars' frame takes the placed list box's place and id.
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    AttachSkinScrollBars(m_list.GetSafeHwnd(), m_hScroll);
    CenterWindow();
    SetTimer(TIMER_SHOW, 10, NULL);
    return TRUE;
}

void CDlgFileList::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_SHOW)
    {
        CVoteDialog::OnTimer(nIDEvent);
        return;
    }
    if (m_bShown)
    {
        KillTimer(TIMER_SHOW);
        return;
    }
    if (!IsWindowVisible())
    {
        ShowWindow(SW_SHOWNORMAL);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    m_bShown = TRUE;
}

void CDlgFileList::ListFiles(const CString& strFolder, const char* pszPattern)
{
    if (m_list.GetSafeHwnd() == NULL || strFolder.IsEmpty())
        return;
    // Files only: a folder named like a recording or a template is not one.
    WIN32_FIND_DATAA fd;
    const CString strPattern = strFolder + "\\" + pszPattern;
    HANDLE hFind = FindFirstFileA(strPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            m_list.AddString(fd.cFileName);
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

void CDlgFileList::PlayRecording(const CString& strItem)
{
    // The path quoted: a folder with blanks reaches the player as one argument. Whether the player started is
    // not reported.
    CString strArgs;
    strArgs.Format("\"%s\\%s\"", (LPCSTR)m_strRecordFolder, (LPCSTR)strItem);
    const CString strPlayer = ProgramFolder() + "Rewindo.exe";
    TraceLog("CDlgFileList: play %s\n", (LPCSTR)strArgs);
    s_pfnStartPlayer(strPlayer, strArgs);
    EndDialog(IDOK);
}

void CDlgFileList::OnDelete()
{
    const int nSel = m_list.GetSafeHwnd() != NULL ? m_list.GetCurSel() : LB_ERR;
    if (m_nMode != 0 || nSel == LB_ERR)
        return;
    CString strItem;
    m_list.GetText(nSel, strItem);
    const CString strPath = m_strRecordFolder + "\\" + strItem;
    if (DeleteFileA(strPath))
    {
        m_list.DeleteString(nSel);
        return;
    }
    const DWORD dwError = GetLastError();
    char szCause[512] = {0};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError, 0, szCause,
                       sizeof(szCause), NULL) == 0)
        wsprintfA(szCause, "%lu", dwError);
    MessageBox(strPath + "\r\n" + szCause, NULL, MB_OK | MB_ICONERROR);
}

BOOL CDlgFileList::LoadVoteTemplate(const CString& strPath, const CString& strName)
{
    // The sponsor is read when the preview starts the vote.
    VoteInfo info;
    if (!ReadVoteTemplateFile((LPCSTR)strPath, (LPCSTR)strName, 0, &info))
    {
        TraceLog("CDlgFileList: the template %s has too many options\n", (LPCSTR)strName);
        MessageBox(GetLangString("IDS_VOTE_BYTE_ERROR"), GetLangString("IDS_VOTE_NOTE_CAPTION"),
                   MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CDlgVoteCreate* pPreview = m_pHost != NULL ? m_pHost->GetVotePreview() : NULL;
    if (pPreview == NULL)
        return FALSE;
    pPreview->SetVoteInfo(&info);
    pPreview->ShowPreview();
    return TRUE;
}

void CDlgFileList::OnOK()
{
    const int nSel = m_list.GetSafeHwnd() != NULL ? m_list.GetCurSel() : LB_ERR;
    if (nSel == LB_ERR)
        return;
    CString strItem;
    m_list.GetText(nSel, strItem);
    if (m_nMode == 0)
    {
        PlayRecording(strItem);
        return;
    }
    if (m_nMode != 1 || m_pHost == NULL)
        return;
    m_strName = VoteTemplateSection((LPCSTR)strItem);
    const std::string strPath = m_pHost->GetVoteFolder() + "\\" + (LPCSTR)strItem;
    // A template removed since the list was filled: nothing happens.
    if (GetFileAttributesA(strPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    if (LoadVoteTemplate(strPath.c_str(), m_strName.c_str()))
        EndDialog(IDOK);
}

BOOL CDlgFileList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_LIST && HIWORD(wParam) == LBN_DBLCLK)
    {
        OnOK();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_DELETE && HIWORD(wParam) == BN_CLICKED)
    {
        OnDelete();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_CLOSE)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CVoteDialog::OnCommand(wParam, lParam);
}
