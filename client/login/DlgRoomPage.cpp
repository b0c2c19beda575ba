// CDlgRoomPage: the rooms as rows (name, capacity, present, password), the refusals and the choice.
#include "DlgRoomPage.h"

#include <initializer_list>
#include "LangText.h"
#include "LoginPageLook.h"
#include "PromptDlg.h"

// Button 1000 is Back and 1001 is Next, the ids ApplyLoginPageLook subclasses; double-clicking a
// row of list 1014 chooses that room the same way Next does.
BEGIN_MESSAGE_MAP(CDlgRoomPage, CBitmapDialog)
    ON_BN_CLICKED(1000, OnBack)
    ON_BN_CLICKED(1001, OnNext)
    ON_NOTIFY(NM_DBLCLK, 1014, OnDblClickList)
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDlgRoomPage::CDlgRoomPage(LoginFields* pFields, CWnd* pParent)
    : CBitmapDialog(IDD, pParent), m_nResult(0), m_nConfID(0), m_nPort(0), m_pFields(pFields)
{
}

CDlgRoomPage::~CDlgRoomPage() {}

void CDlgRoomPage::SetRooms(const RoomInfo* pRooms, int nCount)
{
    // A null array or a count of zero or less leaves the list empty; otherwise the rooms are
    // copied, so the caller's array need not outlive this call.
    m_rooms.assign(pRooms, pRooms + (pRooms != NULL && nCount > 0 ? nCount : 0));
}

void CDlgRoomPage::ClearRooms()
{
    m_rooms.clear();
}

BOOL CDlgRoomPage::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    ApplyLoginPageLook(this, IDD, m_list, m_lblTitle, m_btnBack, m_btnNext, m_btnCancel);
    m_list.InsertColumn(0, GetLangString("IDS_CONFNAME"), LVCFMT_CENTER, 128);
    m_list.InsertColumn(1, GetLangString("IDS_MAX"), LVCFMT_CENTER, 60);
    m_list.InsertColumn(2, GetLangString("IDS_ONLINE"), LVCFMT_CENTER, 40);
    m_list.InsertColumn(3, GetLangString("IDS_CONFPWD"), LVCFMT_CENTER, 60);
    CString strYes = GetLangString("IDS_YESCONFPWD"), strNo = GetLangString("IDS_NOCONFPWD");
    // Rows go in m_rooms order, and each row's item data holds its index into m_rooms, which
    // SelectRoom reads back to find the chosen room.
    for (int i = 0; i < (int)m_rooms.size(); i++)
    {
        const RoomInfo& room = m_rooms[i];
        CString strText;
        // The precision caps the name at 64 characters, so a name that fills its field without a
        // terminator is not read past.
        strText.Format("%.64s", room.szConfName);
        int nItem = m_list.InsertItem(i, strText);
        strText.Format("%d", room.wMaxUser);
        m_list.SetItemText(nItem, 1, strText);
        strText.Format("%d", room.wCurCount);
        m_list.SetItemText(nItem, 2, strText);
        // A bNoPassword of 0 means the room has a password, so the password column shows the yes
        // text.
        m_list.SetItemText(nItem, 3, room.bNoPassword == 0 ? strYes : strNo);
        m_list.SetItemData(nItem, (DWORD_PTR)i);
    }
    // The first room is preselected so Next works without a click.
    if (!m_rooms.empty())
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

BOOL CDlgRoomPage::SelectRoom()
{
    // Without a window, the first stored room stands in for the selection, or -1 when there are no
    // rooms.
    int nItem = m_list.GetSafeHwnd() != NULL ? m_list.GetNextItem(-1, LVNI_SELECTED) : (m_rooms.empty() ? -1 : 0);
    CString strMessage;
    const RoomInfo* pRoom = NULL;
    if (nItem < 0)
        strMessage = GetLangString("IDS_MES1");
    else
    {
        size_t nIndex = m_list.GetSafeHwnd() != NULL ? (size_t)m_list.GetItemData(nItem) : (size_t)nItem;
        // An index outside m_rooms counts as no selection.
        pRoom = nIndex < m_rooms.size() ? &m_rooms[nIndex] : NULL;
        if (pRoom == NULL)
            strMessage = GetLangString("IDS_MES1");
        else if (pRoom->wMaxUser == 0)
            strMessage = GetLangString("IDS_MES0");
    }
    // Each refusal shows a modal prompt and keeps the page open. For example, a room with capacity
    // 0 gets IDS_MES0, and no selected row gets IDS_MES1.
    if (!strMessage.IsEmpty())
    {
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strMessage, 0, PROMPT_OK, this, CString());
        dlg.DoModal();
        return FALSE;
    }
    m_nConfID = (int)pRoom->ConfID;
    // The buffer is one byte longer than the address field and zero-filled, so a full-length
    // address without a terminator still ends in a null after the copy.
    char szServer[sizeof(pRoom->szServerAddr) + 1] = {0};
    memcpy(szServer, pRoom->szServerAddr, sizeof(pRoom->szServerAddr));
    m_strServer = szServer;
    m_nPort = pRoom->wServerPort;
    m_nResult = RESULT_NEXT;
    // The server page reads m_bRoomOpen to decide whether to ask for the room password.
    m_pFields->m_bRoomOpen = pRoom->bNoPassword;
    // The values above are set even without a window; only the end of the dialog needs one.
    if (GetSafeHwnd() != NULL)
        EndDialog(IDOK);
    return TRUE;
}

void CDlgRoomPage::OnNext()
{
    SelectRoom();
}

void CDlgRoomPage::OnOK()
{
    // Enter comes here, so it passes the same checks as Next instead of closing the page.
    SelectRoom();
}

void CDlgRoomPage::OnBack()
{
    // Back ends the dialog with IDOK; only m_nResult tells the runner that it was Back and not
    // Next.
    m_nResult = RESULT_BACK;
    EndDialog(IDOK);
}

void CDlgRoomPage::OnCancel()
{
    m_nResult = RESULT_CANCEL;
    // This is the one path that ends with IDCANCEL, which the runner treats as cancel whatever
    // m_nResult holds.
    EndDialog(IDCANCEL);
}

void CDlgRoomPage::OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    SelectRoom();
}

HBRUSH CDlgRoomPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        // Static text draws in black with no background, so the bitmap shows through.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CBitmapDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CDlgRoomPage::OnNcHitTest(CPoint point)
{
    (void)point;
    // Every point of the dialog's own surface answers as caption, so dragging the background moves
    // the window.
    return HTCAPTION;
}
