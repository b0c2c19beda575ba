// CDlgSelectReceiver: the users but the own one, sorted by name descending, with tick boxes; OK picks the
// file and makes the offer.
#include "DlgSelectReceiver.h"

#include <afxdlgs.h>
#include <objbase.h>
#include <string.h>
#include "DlgFileTransfer.h"
#include "ControlPlaces.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"
#include "UIFont.h"
#include "Utility.h"

namespace
{
// Outer size given to SizeRounded with a corner radius of 7.
const int WINDOW_CX = 302, WINDOW_CY = 202;

// Each control is placed by id at x, y, width and height; PlaceControls applies these once the
// buttons are subclassed.
const ControlPlace kPlaces[] = {
    {CDlgSelectReceiver::IDC_TITLE, 10, 5, 150, 20},
    {CDlgSelectReceiver::IDC_CLOSE, 268, 4, 22, 20},
    {CDlgSelectReceiver::IDC_USERS, 10, 35, 280, 136},
    {CDlgSelectReceiver::IDC_SELECT_ALL, 10, 175, 80, 18},
    {IDOK, 160, 175, 55, 22},
    {CDlgSelectReceiver::IDC_CANCEL, 220, 175, 55, 22},
};
} // namespace

BEGIN_MESSAGE_MAP(CDlgSelectReceiver, CSkinDialog)
END_MESSAGE_MAP()

CDlgSelectReceiver::CDlgSelectReceiver(CDlgFileTransfer* pFiles) : CSkinDialog(IDD, pFiles), m_pFiles(pFiles)
{
}

CDlgSelectReceiver::~CDlgSelectReceiver() = default;

// Sort callback that receives the item-data pointers set in OnInitDialog. It compares second
// against first, so names sort in descending byte order: "bob" comes before "alice". Null data
// compares as equal.
int CALLBACK CDlgSelectReceiver::CompareNames(LPARAM lFirst, LPARAM lSecond, LPARAM)
{
    const ReceiverItem* pFirst = (const ReceiverItem*)lFirst;
    const ReceiverItem* pSecond = (const ReceiverItem*)lSecond;
    if (pFirst == NULL || pSecond == NULL)
        return 0;
    return strcmp(pSecond->szName, pFirst->szName);
}

BOOL CDlgSelectReceiver::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    SetDlgItemText(IDC_TITLE, GetLangString("IDS_FSTITLE"));
    SetDlgItemText(IDC_SELECT_ALL, GetLangString("IDS_SELECTALL"));
    GetDlgItem(IDC_SELECT_ALL)->SetFont(&g_fontUI);
    // Each entry gives the button's id, its normal, pressed, hover and disabled bitmap ids, and a
    // caption key; the close button has no caption.
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        int nNormal, nPressed, nHover, nDisabled;
        const char* pszKey;
    } buttons[] = {
        {&m_btnOK, IDOK, 119, 116, 118, 117, "IDS_POPOK"},
        {&m_btnCancel, IDC_CANCEL, 119, 116, 118, 117, "IDS_POPCANCEL"},
        {&m_btnClose, IDC_CLOSE, 120, 122, 121, 0, NULL},
    };
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(b.nNormal, b.nPressed, b.nHover, b.nDisabled);
        b.pButton->SetFont(&g_fontUI);
        if (b.pszKey != NULL)
        {
            b.pButton->SetWindowText(GetLangString(b.pszKey));
            b.pButton->ShowCaption(TRUE);
        }
    }
    // Placement runs before the list's column is added, so the column takes the placed list's
    // client width.
    PlaceControls(*this, kPlaces);

    m_listUsers.SubclassDlgItem(IDC_USERS, this);
    m_listUsers.SetFont(&g_fontUI);
    m_listUsers.SetExtendedStyle(m_listUsers.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect rc;
    m_listUsers.GetClientRect(&rc);
    m_listUsers.InsertColumn(0, "\xd3\xc3\xbb\xa7", LVCFMT_LEFT, rc.Width());
    // Without a host the list stays empty. Each receiver is copied into m_items, which owns it;
    // the row stores a raw pointer to that copy.
    if (IFileTransferHost* pHost = m_pFiles->GetHost())
        for (const ReceiverItem& user : pHost->GetReceivers())
        {
            m_items.emplace_back(new ReceiverItem(user));
            ReceiverItem* pItem = m_items.back().get();
            // Terminates the copied name so strcmp in CompareNames and the item text stay inside
            // the buffer.
            pItem->szName[sizeof(pItem->szName) - 1] = '\0';
            const int n = m_listUsers.InsertItem(m_listUsers.GetItemCount(), pItem->szName);
            m_listUsers.SetItemData(n, (DWORD_PTR)pItem);
        }
    // Rows were appended in host order; sorting then reorders them by the names in their item
    // data.
    m_listUsers.SortItems(CompareNames, 0);

    SizeRounded(*this, WINDOW_CX, WINDOW_CY, 7);
    CenterWindow();
    return TRUE;
}

BOOL CDlgSelectReceiver::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only button clicks are routed here; IDOK falls through to the base handler, which calls
    // OnOK.
    if (HIWORD(wParam) == BN_CLICKED)
        switch (LOWORD(wParam))
        {
        case IDC_SELECT_ALL:
            OnSelectAll();
            return TRUE;
        case IDC_CLOSE:
        case IDC_CANCEL:
            OnCancel();
            return TRUE;
        default:
            break;
        }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgSelectReceiver::OnSelectAll()
{
    // A toggle: one click ticks every row, and the next click only flips the flag and leaves the
    // ticks as they are.
    m_bSelectAll = !m_bSelectAll;
    if (m_bSelectAll)
        for (int i = 0; i < m_listUsers.GetItemCount(); i++)
            m_listUsers.SetCheck(i, TRUE);
}

void CDlgSelectReceiver::Prompt(const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

void CDlgSelectReceiver::OnOK()
{
    bool bTicked = false;
    // At least one ticked row is needed before a file is picked.
    for (int i = 0; i < m_listUsers.GetItemCount() && !bTicked; i++)
        bTicked = m_listUsers.GetCheck(i) != FALSE;
    if (!bTicked)
    {
        Prompt("IDS_MES78");
        return;
    }
    CFileDialog dlg(TRUE, NULL, NULL, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, NULL, this);
    // The name buffer is owned by the vector and outlives DoModal; nMaxFile tells the dialog its
    // size in characters.
    std::vector<char> name(FILE_NAME_CHARS, '\0');
    dlg.m_ofn.lpstrFile = name.data();
    dlg.m_ofn.nMaxFile = FILE_NAME_CHARS;
    // The picker stays open only when a file was chosen and Offer returned FALSE.
    if (dlg.DoModal() == IDOK && !Offer(dlg.GetPathName(), dlg.GetFileName()))
        return;
    // Item data is cleared before the owned copies are freed.
    FreeItems();
    EndDialog(IDOK);
}

// Sends the file offer either once to everyone or once per ticked user, adding a send row for each
// receiver reached. Returns TRUE when at least one row was added.
BOOL CDlgSelectReceiver::Offer(const CString& strPath, const CString& strName)
{
    // A send row holds 258 characters of path; the offer carries 255 bytes of name.
    if (strPath.GetLength() > PATH_LIMIT || strName.GetLength() > 255)
    {
        Prompt("IDS_FILESEND_PATHLONG");
        return FALSE;
    }
    // Zero-initialised, so nFileSizeHigh reads 0 when the attribute call fails, which picks the
    // generic prompt.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(strPath, GetFileExInfoStandard, &data) || data.nFileSizeHigh != 0)
    {
        // A size that does not fit the offer's 32 bits cannot be announced truthfully.
        Prompt(data.nFileSizeHigh != 0 ? "IDS_FILESEND_TOOLARGE" : "IDS_MES81");
        return FALSE;
    }
    GUID id;
    // One id string names the file in every offer and every send row of this transfer; failing to
    // make it ends the offer without a prompt.
    if (FAILED(CoCreateGuid(&id)) || !GuidToString(id, m_szFileId))
        return FALSE;
    // Only the low 32 bits are used; the high part was checked to be zero above.
    const uint32_t dwSize = data.nFileSizeLow;
    IFileTransferHost* pHost = m_pFiles->GetHost();
    // One offer to everybody only while every row is still ticked: a user unticked after "select all" must
    // not be offered the file.
    bool bEveryone = m_bSelectAll != FALSE;
    for (int i = 0; i < m_listUsers.GetItemCount() && bEveryone; i++)
        bEveryone = m_listUsers.GetCheck(i) != FALSE;
    // Only a receiver the offer reached gets a send row: one that was not sent (a relogin runs, or the
    // session refused it) would wait for an answer that never comes.
    const BOOL bSentToAll = bEveryone && pHost->SendFileOffer(0, m_szFileId, strName, dwSize, FILE_OFFER);
    // In the broadcast case, a failed single offer means no rows are added and the user is told.
    bool bUnsent = bEveryone && !bSentToAll;
    int nOffered = 0;
    // The loop is skipped when the broadcast failed. Otherwise it visits the ticked rows, sending
    // per-user offers only when not broadcasting.
    for (int i = 0; i < m_listUsers.GetItemCount() && (!bEveryone || bSentToAll); i++)
    {
        const ReceiverItem* pItem = (const ReceiverItem*)m_listUsers.GetItemData(i);
        if (!m_listUsers.GetCheck(i) || pItem == NULL)
            continue;
        if (!bEveryone && !pHost->SendFileOffer(pItem->wUserID, m_szFileId, strName, dwSize, FILE_OFFER))
        {
            bUnsent = true;
            continue;
        }
        nOffered++;
        // lstrcpynA copies at most the field's size including the terminator and cuts longer text.
        FileTransferEntry e = {};
        lstrcpynA(e.szFileId, m_szFileId, sizeof(e.szFileId));
        lstrcpynA(e.szPeerName, pItem->szName, sizeof(e.szPeerName));
        lstrcpynA(e.szFile, strPath, sizeof(e.szFile));
        e.dwSize = dwSize;
        e.bState = SEND_OFFERED;
        e.wPeerId = pItem->wUserID;
        m_pFiles->AddSendEntry(e);
    }
    TraceLog("FileTransfer: offered %s as %s to %d receivers%s\n", (LPCSTR)strPath, m_szFileId, nOffered,
             bUnsent ? ", not sent to others" : "");
    // The picker stays open with its ticks when nobody was reached, so that the user can try again.
    if (bUnsent)
        Prompt("IDS_RELOGIN_NOT_SENT");
    // Zero offered rows return FALSE, which keeps the picker open in OnOK.
    return nOffered > 0;
}

void CDlgSelectReceiver::OnCancel()
{
    FreeItems();
    EndDialog(IDCANCEL);
}

void CDlgSelectReceiver::FreeItems()
{
    // Rows lose their pointers before the items are freed, so no row points to a freed item.
    if (m_listUsers.GetSafeHwnd() != NULL)
        for (int i = 0; i < m_listUsers.GetItemCount(); i++)
            m_listUsers.SetItemData(i, 0);
    m_items.clear();
}
