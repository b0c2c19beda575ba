// CDlgRoomList: the room address book's hidden window: load at creation, save at destruction when changed.
#include "DlgRoomList.h"

#include <stdlib.h>
#include "LangText.h"

namespace
{
// The column headings; the password column shows only that a password is kept.
const char* const kHeadings[RoomEntry::COLUMNS] = {"IDS_RB_NAME", "IDS_RB_ADDRESS", "IDS_RB_ROOMID",
                                                   "IDS_RB_USER", "IDS_RB_PASSWORD", "IDS_RB_PROMPT"};
// Pixel widths, in the same column order as kHeadings.
const int kWidths[RoomEntry::COLUMNS] = {110, 100, 60, 80, 60, 120};
// Index of IDS_RB_PASSWORD in kHeadings; FillList masks the text in this column.
const int PASSWORD_COLUMN = 4;

// Builds the ini path from the running executable: same drive, folder and base name, with the
// extension replaced by .ini. For example, C:\app\client.exe gives C:\app\client.ini.
CString ModuleIni()
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szName[_MAX_FNAME], szExt[_MAX_EXT];
    _splitpath(szPath, szDrive, szDir, szName, szExt);
    return CString(szDrive) + szDir + szName + ".ini";
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgRoomList, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgRoomList::CDlgRoomList(CWnd* pParent, LPCSTR pszIni)
    : CDialog(IDD, pParent), m_strIni(pszIni != NULL ? CString(pszIni) : ModuleIni())
{
}

CDlgRoomList::~CDlgRoomList()
{
    // Destroying a live window here still runs OnDestroy, so a changed book is saved.
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
}

BOOL CDlgRoomList::CreateHidden(CWnd* pOwner)
{
    return Create(IDD, pOwner);
}

BOOL CDlgRoomList::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    m_list.SubclassDlgItem(IDC_ROOMS, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < RoomEntry::COLUMNS; c++)
        m_list.InsertColumn(c, GetLangString(kHeadings[c]), LVCFMT_LEFT, kWidths[c]);
    // The columns must exist before LoadRooms fills the rows.
    LoadRooms();
    return TRUE;
}

void CDlgRoomList::LoadRooms()
{
    m_book.Load(m_strIni);
    // Snapshot of the book as read; SaveRooms compares against it to decide whether to write.
    m_loaded = m_book;
    FillList();
}

void CDlgRoomList::SetRows(const std::vector<RoomEntry>& rows)
{
    // Replaces the book's rows but not m_loaded, so the change is written at destruction.
    m_book.SetRows(rows);
    FillList();
}

void CDlgRoomList::FillList()
{
    // Before the window exists, rows live only in m_book and appear the next time FillList runs.
    if (m_list.GetSafeHwnd() == NULL)
        return;
    m_list.DeleteAllItems();
    const std::vector<RoomEntry>& rows = m_book.Rows();
    for (size_t i = 0; i < rows.size(); i++)
    {
        // The first column is the item and the rest are subitems. A non-empty password shows as
        // six asterisks, an empty one as empty.
        const int nItem = m_list.InsertItem((int)i, rows[i].astrText[0]);
        for (int c = 1; c < RoomEntry::COLUMNS; c++)
            m_list.SetItemText(nItem, c,
                               c == PASSWORD_COLUMN && !rows[i].astrText[c].IsEmpty() ? CString("******")
                                                                                     : rows[i].astrText[c]);
    }
}

void CDlgRoomList::SaveRooms()
{
    // Unchanged rows are not written: the file keeps its values whole and as the user wrote them.
    if (!m_book.SameRows(m_loaded))
    {
        m_book.Save(m_strIni);
        // Resets the snapshot, so a second save with no edits in between writes nothing.
        m_loaded = m_book;
    }
}

void CDlgRoomList::UpdateTexts()
{
    if (GetSafeHwnd() == NULL)
        return;
    ApplyDlgLangText(m_hWnd, IDD);
    for (int c = 0; c < RoomEntry::COLUMNS; c++)
    {
        const CString strHeading = GetLangString(kHeadings[c]);
        LVCOLUMN column = {};
        column.mask = LVCF_TEXT;
        // SetColumn reads the text during the call; strHeading lives until the iteration ends.
        column.pszText = const_cast<LPSTR>((LPCSTR)strHeading);
        m_list.SetColumn(c, &column);
    }
}

void CDlgRoomList::ShowCentred()
{
    if (GetSafeHwnd() == NULL)
        return;
    CenterWindow();
    ShowWindow(SW_SHOW);
}

void CDlgRoomList::OnDestroy()
{
    // Saving comes before the base handler tears the window down.
    SaveRooms();
    CDialog::OnDestroy();
}
