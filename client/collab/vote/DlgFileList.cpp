// CDlgFileList: the sorted list of "*.vot" files in the vote folder; OK or a double click loads one.
#include "DlgFileList.h"

#include "DlgVoteCreate.h"
#include "LangText.h"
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
} // namespace

CDlgFileList::CDlgFileList(IVoteHost* pHost, int nMode) : CVoteDialog(pHost, 302, 343, 7), m_nMode(nMode) {}

const DlgControl* CDlgFileList::Controls(size_t* pnCount) const
{
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

BOOL CDlgFileList::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    SetUpLabel(m_lblTitle, IDC_LABEL, m_nMode == 1 ? "IDS_VOTE_SLN" : NULL, RGB(255, 255, 255));
    SetUpButton(m_btnOK, IDOK, "IDD1017_1");
    SetUpButton(m_btnCancel, IDCANCEL, "IDD1017_2");
    SetUpCloseButton(m_btnClose, IDC_CLOSE);
    CListBox* pList = (CListBox*)GetDlgItem(IDC_LIST);
    pList->SetFont(GetFont());
    pList->SendMessage(LB_SETITEMHEIGHT, 0, ITEM_HEIGHT);
    if (m_nMode == 1 && m_pHost != NULL)
    {
        // Files only: a folder named like a template is not one.
        WIN32_FIND_DATAA fd;
        const std::string strPattern = m_pHost->GetVoteFolder() + "\\*.vot";
        HANDLE hFind = FindFirstFileA(strPattern.c_str(), &fd);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            do
                if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    pList->AddString(fd.cFileName);
            while (FindNextFileA(hFind, &fd));
            FindClose(hFind);
        }
    }
    PlaceAll();
    CenterWindow();
    return TRUE;
}

BOOL CDlgFileList::LoadVoteTemplate(const CString& strPath, const CString& strName)
{
    uint16_t wOwn = 0;
    std::string strOwnName;
    if (m_pHost != NULL)
        m_pHost->GetOwnUser(&wOwn, &strOwnName);
    VoteInfo info;
    if (!ReadVoteTemplateFile((LPCSTR)strPath, (LPCSTR)strName, wOwn, &info))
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
    CListBox* pList = (CListBox*)GetDlgItem(IDC_LIST);
    const int nSel = pList != NULL ? pList->GetCurSel() : LB_ERR;
    if (m_nMode != 1 || nSel == LB_ERR || m_pHost == NULL)
        return;
    CString strItem;
    pList->GetText(nSel, strItem);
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
    if (LOWORD(wParam) == IDC_CLOSE)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CVoteDialog::OnCommand(wParam, lParam);
}
