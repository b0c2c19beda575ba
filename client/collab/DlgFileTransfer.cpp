// CDlgFileTransfer: the window itself: controls in pixels, texts, skin, the button rules of the two lists,
// hiding, and the teardown that ends every progress thread and task before the rows go.
#include "DlgFileTransfer.h"

#include <stdio.h>
#include <set>
#include <vector>
#include "ControlPlaces.h"
#include "LangText.h"
#include "ProcessControl.h"
#include "TraceLog.h"
#include "UIFont.h"

namespace
{
const int WINDOW_CX = 502, WINDOW_CY = 402;

const ControlPlace kPlaces[] = {
    {CDlgFileTransfer::IDC_TITLE, 10, 5, 150, 20},
    {CDlgFileTransfer::IDC_HIDE, 473, 4, 20, 20},
    {CDlgFileTransfer::IDC_ACCEPT, 8, 32, 55, 22},
    {CDlgFileTransfer::IDC_REFUSE, 65, 32, 55, 22},
    {CDlgFileTransfer::IDC_STOP_RECEIVE, 122, 32, 55, 22},
    {CDlgFileTransfer::IDC_OPEN_FOLDER, 180, 32, 99, 22},
    {CDlgFileTransfer::IDC_RECEIVE_LIST, 8, 55, 484, 140},
    {CDlgFileTransfer::IDC_SEND, 8, 200, 55, 22},
    {CDlgFileTransfer::IDC_STOP_SEND, 65, 200, 55, 22},
    {CDlgFileTransfer::IDC_SEND_LIST, 8, 223, 484, 140},
    {IDOK, 429, 370, 55, 22},
    {IDCANCEL, 429, 370, 55, 22},
};

// The four columns: text key (the peer's differs per list), width, alignment.
struct Column
{
    const char* pszKey;
    int nWidth;
    int nFormat;
};
const Column kColumns[] = {
    {"IDS_LSTFILENAME", 100, LVCFMT_LEFT},
    {NULL, 80, LVCFMT_CENTER},
    {"IDS_LSTFILESIZE", 80, LVCFMT_CENTER},
    {"IDS_LSTFILEST", 220, LVCFMT_CENTER},
};
} // namespace

BEGIN_MESSAGE_MAP(CDlgFileTransfer, CSkinDialog)
ON_WM_DESTROY()
ON_MESSAGE(CDlgFileTransfer::WM_FILE_PROGRESS, OnFileProgress)
END_MESSAGE_MAP()

CDlgFileTransfer::CDlgFileTransfer(IFileTransferHost* pHost, IFileTransferLibrary* pLibrary)
    : CSkinDialog(IDD, NULL), m_pHost(pHost), m_library(pLibrary != NULL ? *pLibrary : FerrymoorLibrary()),
      m_hStop(CreateEventA(NULL, TRUE, FALSE, NULL))
{
    InitializeCriticalSection(&m_csRows);
}

CDlgFileTransfer::~CDlgFileTransfer()
{
    StopEverything();
    if (m_hStop != NULL)
        CloseHandle(m_hStop);
    DeleteCriticalSection(&m_csRows);
}

BOOL CDlgFileTransfer::CreateHidden(CWnd* pOwner)
{
    return Create(IDD, pOwner);
}

void CDlgFileTransfer::ShowCentred(CWnd* pOwner)
{
    if (GetSafeHwnd() == NULL)
        return;
    CenterWindow(pOwner);
    ShowWindow(SW_SHOW);
    // The display keeps a stacking of its own and raises a window there only when it becomes the first of
    // all: shown below an open question (topmost), this window kept the place it was created in, under the
    // main window, and came up unseen. It is made first through the topmost band, then the program's own
    // topmost windows over it are made first again, lowest first, so the display stacks as the program does.
    // A window already topmost (its owner covers the screen) keeps its band.
    if ((GetExStyle() & WS_EX_TOPMOST) != 0)
        return;
    std::vector<HWND> above;
    for (HWND h = ::GetWindow(m_hWnd, GW_HWNDPREV); h != NULL; h = ::GetWindow(h, GW_HWNDPREV))
    {
        DWORD dwProcess = 0;
        ::GetWindowThreadProcessId(h, &dwProcess);
        if (dwProcess == ::GetCurrentProcessId() && ::IsWindowVisible(h) &&
            (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
            above.push_back(h);
    }
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A window already first would not move when made topmost again: each leaves its band and comes back.
    for (HWND h : above)
        for (HWND hBand : {HWND_NOTOPMOST, HWND_TOPMOST})
            ::SetWindowPos(h, hBand, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CDlgFileTransfer::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));

    // The action buttons draw black captions, grey when disabled; the hide and folder buttons have pictures
    // of their own.
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        int nNormal, nPressed, nHover, nDisabled;
        bool bCaption;
    } buttons[] = {
        {&m_btnHide, IDC_HIDE, 120, 122, 121, 120, false},
        {&m_btnAccept, IDC_ACCEPT, 119, 116, 118, 117, true},
        {&m_btnRefuse, IDC_REFUSE, 119, 116, 118, 117, true},
        {&m_btnStopReceive, IDC_STOP_RECEIVE, 119, 116, 118, 117, true},
        {&m_btnOpenFolder, IDC_OPEN_FOLDER, 128, 129, 128, 130, true},
        {&m_btnSend, IDC_SEND, 119, 116, 118, 117, true},
        {&m_btnStopSend, IDC_STOP_SEND, 119, 116, 118, 117, true},
        {&m_btnOK, IDOK, 119, 116, 118, 117, true},
        {&m_btnCancel, IDCANCEL, 119, 116, 118, 117, true},
    };
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(b.nNormal, b.nPressed, b.nHover, b.nDisabled);
        b.pButton->SetFont(&g_fontUI);
        b.pButton->ShowCaption(b.bCaption ? TRUE : FALSE);
        b.pButton->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(192, 192, 192));
    }
    SetUpList(m_listReceive, IDC_RECEIVE_LIST, "IDS_LSTSENDER");
    SetUpList(m_listSend, IDC_SEND_LIST, "IDS_LSTRECEIVER");
    PlaceControls(*this, kPlaces);
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->ShowWindow(SW_HIDE);
    UpdateTexts();
    SizeRounded(*this, WINDOW_CX, WINDOW_CY, 7);
    EnableReceiveButtons(FALSE, FALSE, FALSE);
    EnableStopSend(FALSE);
    return TRUE;
}

void CDlgFileTransfer::SetUpList(CListCtrl& list, UINT nID, const char* pszPeerKey)
{
    list.SubclassDlgItem(nID, this);
    list.SetFont(&g_fontUI);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < (int)(sizeof(kColumns) / sizeof(kColumns[0])); i++)
        list.InsertColumn(i, GetLangString(kColumns[i].pszKey != NULL ? kColumns[i].pszKey : pszPeerKey),
                          kColumns[i].nFormat, kColumns[i].nWidth);
}

void CDlgFileTransfer::UpdateTexts()
{
    if (GetSafeHwnd() == NULL)
        return;
    SetDlgItemText(IDC_TITLE, GetLangString("IDS_FMTITLE"));
    const struct
    {
        UINT nID;
        const char* pszKey;
    } texts[] = {
        {IDC_ACCEPT, "IDS_BTNACCETP"},
        {IDC_REFUSE, "IDS_BTNREFUSE"},
        {IDC_STOP_RECEIVE, "IDS_BTNSTOP"},
        {IDC_OPEN_FOLDER, "IDS_BTNOPENDIR"},
        {IDC_SEND, "IDS_BTNSEND"},
        {IDC_STOP_SEND, "IDS_BTNSTOP"},
        {IDOK, "IDS_HIDE"},
        {IDCANCEL, "IDS_POPCANCEL"},
    };
    for (const auto& t : texts)
        SetDlgItemText(t.nID, GetLangString(t.pszKey));
    const struct
    {
        CListCtrl* pList;
        const char* pszPeerKey;
    } lists[] = {{&m_listReceive, "IDS_LSTSENDER"}, {&m_listSend, "IDS_LSTRECEIVER"}};
    for (const auto& l : lists)
        for (int i = 0; i < (int)(sizeof(kColumns) / sizeof(kColumns[0])); i++)
        {
            const CString strText =
                GetLangString(kColumns[i].pszKey != NULL ? kColumns[i].pszKey : l.pszPeerKey);
            LVCOLUMN column = {};
            column.mask = LVCF_TEXT;
            column.pszText = (LPSTR)(LPCSTR)strText;
            l.pList->SetColumn(i, &column);
        }
    Invalidate();
}

void CDlgFileTransfer::ReloadSkin()
{
    if (GetSafeHwnd() == NULL)
        return;
    CSkinButton* buttons[] = {&m_btnHide, &m_btnAccept,   &m_btnRefuse, &m_btnStopReceive, &m_btnOpenFolder,
                              &m_btnSend, &m_btnStopSend, &m_btnOK,     &m_btnCancel};
    for (CSkinButton* pButton : buttons)
    {
        pButton->LoadBitmaps();
        pButton->Invalidate();
    }
    ReloadFrameBitmaps();
    Invalidate();
}

// The three hide controls only hide the window; the transfers go on.
void CDlgFileTransfer::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CDlgFileTransfer::OnCancel()
{
    ShowWindow(SW_HIDE);
}

BOOL CDlgFileTransfer::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
    {
        const struct
        {
            UINT nID;
            void (CDlgFileTransfer::*pfn)();
        } handlers[] = {
            {IDC_HIDE, &CDlgFileTransfer::OnCancel},
            {IDC_ACCEPT, &CDlgFileTransfer::OnAccept},
            {IDC_REFUSE, &CDlgFileTransfer::OnRefuse},
            {IDC_STOP_RECEIVE, &CDlgFileTransfer::OnStopReceive},
            {IDC_OPEN_FOLDER, &CDlgFileTransfer::OnOpenFolder},
            {IDC_SEND, &CDlgFileTransfer::OnSend},
            {IDC_STOP_SEND, &CDlgFileTransfer::OnStopSend},
        };
        for (const auto& h : handlers)
            if (LOWORD(wParam) == h.nID)
            {
                (this->*h.pfn)();
                return TRUE;
            }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

BOOL CDlgFileTransfer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = (const NMHDR*)lParam;
    if (pHeader->idFrom == IDC_RECEIVE_LIST && pHeader->code == NM_CLICK)
        ApplyReceiveRowRule(((const NMITEMACTIVATE*)lParam)->iItem);
    else if (pHeader->idFrom == IDC_SEND_LIST && pHeader->code == NM_CLICK)
    {
        m_nLastSendRow = ((const NMITEMACTIVATE*)lParam)->iItem;
        ApplySendRowRule(m_nLastSendRow);
    }
    else if (pHeader->idFrom == IDC_SEND_LIST && pHeader->code == NM_KILLFOCUS)
    {
        // The remembered row stays marked, so the stop button keeps its meaning while the focus moves to it.
        if (m_nLastSendRow >= 0)
            m_listSend.SendMessage(LVM_SETHOTITEM, (WPARAM)m_nLastSendRow, 0);
        ApplySendRowRule(m_nLastSendRow);
    }
    return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgFileTransfer::ApplyReceiveRowRule(int nIndex)
{
    const uint8_t bState =
        nIndex >= 0 && nIndex < (int)m_receive.size() ? m_receive[nIndex]->e.bState : (uint8_t)RECV_ENDED;
    const bool bOffered = bState == RECV_OFFERED && !m_receive[nIndex]->bAccepted;
    // An accepted row waiting for the sender may still be stopped.
    const bool bStoppable = bState == RECV_DOWNLOADING || (bState == RECV_OFFERED && !bOffered);
    EnableReceiveButtons(bOffered, bOffered, bStoppable);
}

void CDlgFileTransfer::ApplySendRowRule(int nIndex)
{
    const uint8_t bState =
        nIndex >= 0 && nIndex < (int)m_send.size() ? m_send[nIndex]->e.bState : (uint8_t)SEND_ENDED;
    EnableStopSend(bState == SEND_OFFERED || bState == SEND_UPLOADING);
}

void CDlgFileTransfer::EnableReceiveButtons(BOOL bAccept, BOOL bRefuse, BOOL bStop)
{
    if (GetSafeHwnd() == NULL)
        return;
    GetDlgItem(IDC_ACCEPT)->EnableWindow(bAccept);
    GetDlgItem(IDC_REFUSE)->EnableWindow(bRefuse);
    GetDlgItem(IDC_STOP_RECEIVE)->EnableWindow(bStop);
}

void CDlgFileTransfer::EnableStopSend(BOOL bEnable)
{
    if (GetSafeHwnd() != NULL)
        GetDlgItem(IDC_STOP_SEND)->EnableWindow(bEnable);
}

void CDlgFileTransfer::OnOpenFolder()
{
    const CString strFolder = m_pHost != NULL ? m_pHost->GetReceiveFolder() : CString();
    if (!strFolder.IsEmpty() && !OpenFolderWindow(strFolder))
        TraceLog("FileTransfer: the folder %s cannot be opened\n", (LPCSTR)strFolder);
}

void CDlgFileTransfer::OnDestroy()
{
    StopEverything();
    CSkinDialog::OnDestroy();
}

void CDlgFileTransfer::StopEverything()
{
    // The threads first (they only read rows and post), then every task the rows still hold.
    if (m_hStop != NULL)
        SetEvent(m_hStop);
    for (HANDLE h : m_threads)
    {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    m_threads.clear();
    // An upload shared by several rows is stopped once.
    std::set<int> uploads;
    for (auto& row : m_send)
        if (row->e.nTaskId != 0)
        {
            if (uploads.insert(row->e.nTaskId).second)
                m_library.StopSend(row->e.nTaskId);
            row->e.nTaskId = 0;
        }
    for (auto& row : m_receive)
    {
        const int nTask = row->e.nTaskId;
        row->e.nTaskId = 0;
        // A download that had not ended leaves no empty file behind; one that arrived stays.
        StopDownload(*row, nTask);
    }
}

FileTransferEntry CDlgFileTransfer::GetReceiveEntry(int n) const
{
    EnterCriticalSection(&m_csRows);
    const FileTransferEntry e = m_receive.at((size_t)n)->e;
    LeaveCriticalSection(&m_csRows);
    return e;
}

FileTransferEntry CDlgFileTransfer::GetSendEntry(int n) const
{
    EnterCriticalSection(&m_csRows);
    const FileTransferEntry e = m_send.at((size_t)n)->e;
    LeaveCriticalSection(&m_csRows);
    return e;
}

int CDlgFileTransfer::AddRow(CListCtrl& list, std::vector<std::unique_ptr<Row>>& rows,
                             const FileTransferEntry& e, const char* pszShownName, const char* pszStateKey)
{
    std::unique_ptr<Row> row(new Row);
    row->e = e;
    EnterCriticalSection(&m_csRows);
    rows.push_back(std::move(row));
    LeaveCriticalSection(&m_csRows);
    const int nIndex = (int)rows.size() - 1;
    if (list.GetSafeHwnd() == NULL)
        return nIndex;
    char szSize[32];
    snprintf(szSize, sizeof(szSize), "%u k", (unsigned)(e.dwSize / 1000));
    list.InsertItem(nIndex, pszShownName);
    list.SetItemData(nIndex, (DWORD_PTR)&rows.back()->e);
    list.SetItemText(nIndex, 1, e.szPeerName);
    list.SetItemText(nIndex, 2, szSize);
    list.SetItemText(nIndex, 3, GetLangString(pszStateKey));
    return nIndex;
}

void CDlgFileTransfer::SetState(Row& row, uint8_t bState)
{
    EnterCriticalSection(&m_csRows);
    row.e.bState = bState;
    LeaveCriticalSection(&m_csRows);
}

void CDlgFileTransfer::SetRowText(CListCtrl& list, int nIndex, const CString& strText)
{
    if (list.GetSafeHwnd() != NULL)
        list.SetItemText(nIndex, 3, strText);
}

void CDlgFileTransfer::SetRowKey(CListCtrl& list, int nIndex, const char* pszKey)
{
    SetRowText(list, nIndex, GetLangString(pszKey));
}

void CDlgFileTransfer::SetRowPercent(CListCtrl& list, int nIndex, const char* pszKey, int nPercent)
{
    // The language text is a format only when it converts one integer and nothing else.
    const CString strFormat = GetLangString(pszKey);
    char szText[256];
    if (IsIntegerFormat(strFormat, 1))
        snprintf(szText, sizeof(szText), (LPCSTR)strFormat, nPercent);
    else
        snprintf(szText, sizeof(szText), "%s %d", (LPCSTR)strFormat, nPercent);
    SetRowText(list, nIndex, szText);
}

int CDlgFileTransfer::SelectedRow(CListCtrl& list) const
{
    return list.GetSafeHwnd() != NULL ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}
