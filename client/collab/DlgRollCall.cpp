// CDlgRollCall: the roll-call dialog: the attendance query, the list with its six icons, export, hide.
#include "DlgRollCall.h"

#include <afxdlgs.h>
#include "AttendanceText.h"
#include "ConfSession.h"
#include "ControlPlaces.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "UIFont.h"

namespace
{
const ControlPlace kPlaces[] = {
    {CDlgRollCall::IDC_TITLE, 150, 10, 218, 22}, {CDlgRollCall::IDC_LIST, 8, 57, 484, 300},
    {CDlgRollCall::IDC_EXPORT, 280, 365, 99, 22}, {CDlgRollCall::IDC_HIDE, 400, 365, 55, 22},
    {CDlgRollCall::IDC_CLOSE, 468, 4, 23, 20},    {CDlgRollCall::IDC_HIDDEN_CALL, 235, 35, 55, 22},
};
const int DIALOG_CX = 500, DIALOG_CY = 400;
const COLORREF MASK_COLOUR = RGB(44, 44, 44);

void SystemNow(SYSTEMTIME* pTime)
{
    GetLocalTime(pTime);
}
} // namespace

void (*CDlgRollCall::s_pfnNow)(SYSTEMTIME* pTime) = SystemNow;

BEGIN_MESSAGE_MAP(CDlgRollCall, CSkinDialog)
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgRollCall::CDlgRollCall(IConference* pConference, IConfUserList* pUserList, CWnd* pParent)
    : CSkinDialog(IDD, pParent), m_pConference(pConference), m_pUserList(pUserList), m_pSession(NULL)
{
}

// Destroys a still-open window here so that OnDestroy runs ClearRows while m_copies, which the
// list's item data points into, still exists.
CDlgRollCall::~CDlgRollCall()
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
}

// Modeless creation from the IDD template; every later showing runs Reload through OnShowWindow.
BOOL CDlgRollCall::CreateHidden(CWnd* pOwner)
{
    return Create(IDD, pOwner);
}

// Maps role and presence to an index in the six-icon strips. Roles 0 and 1 keep their value, any
// role above 1 counts as 2, and an absent user adds 3. Example: role 5, absent, gives 2 + 3 = 5;
// role 1, present, gives 1.
int CDlgRollCall::IconOf(BYTE byRole, BYTE byPresent)
{
    const int nRole = byRole < 2 ? byRole : 2;
    return byPresent != 0 ? nRole : nRole + 3;
}

BOOL CDlgRollCall::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(240, 240, 240));

    // Each entry gives a control id, four bitmap ids passed to SetBitmaps in order, and whether a
    // caption is drawn. The close button has no caption and a zero in its fourth bitmap slot.
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        int anBitmaps[4];
        bool bCaption;
    } buttons[] = {
        {&m_btnExport, IDC_EXPORT, {128, 129, 128, 117}, true},
        {&m_btnHide, IDC_HIDE, {119, 116, 118, 117}, true},
        {&m_btnClose, IDC_CLOSE, {120, 122, 121, 0}, false},
        {&m_btnHiddenCall, IDC_HIDDEN_CALL, {119, 116, 118, 117}, true},
    };
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(b.anBitmaps[0], b.anBitmaps[1], b.anBitmaps[2], b.anBitmaps[3]);
        b.pButton->SetFont(&g_fontUI);
        if (b.bCaption)
        {
            b.pButton->ShowCaption(TRUE);
            b.pButton->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(192, 192, 192));
        }
    }
    // The hidden-call button is set up like the others but kept out of sight; only its text is
    // kept up to date.
    m_btnHiddenCall.ShowWindow(SW_HIDE);
    m_btnExport.SetWindowText(GetLangString("IDS_EXPORT"));
    m_btnHide.SetWindowText(GetLangString("IDS_BTN_HIDE"));
    m_btnHiddenCall.SetWindowText(GetLangString("IDS_CALLTHEROLL"));
    m_lblTitle.SetWindowText(GetLangString("IDS_CALLTHEROLL"));

    m_list.SubclassDlgItem(IDC_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The six icons: chair, normal user, listener present, then the same absent.
    m_imagesLarge.Create(20, 20, ILC_COLOR8 | ILC_MASK, 8, 1);
    // This strip is loaded from a path relative to the current directory, while the small strip
    // comes from the skin loader. Without it, the large image list stays empty.
    HBITMAP hLarge = (HBITMAP)::LoadImageA(NULL, "skins\\callnamebig.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (hLarge != NULL)
    {
        CBitmap bmp;
        // Attach gives the handle to the CBitmap, which deletes it when bmp leaves the block; Add
        // has copied the images into the list by then.
        bmp.Attach(hLarge);
        m_imagesLarge.Add(&bmp, MASK_COLOUR);
    }
    else
        TraceLog("CDlgRollCall: skins\\callnamebig.bmp is missing\n");
    // Same capacity and mask as the large list, at 16 pixels; a missing skin bitmap here is not
    // logged.
    m_imagesSmall.Create(16, 16, ILC_COLOR8 | ILC_MASK, 8, 1);
    HBITMAP hSmall = LoadSkinBitmap(328);
    if (hSmall != NULL)
    {
        CBitmap bmp;
        bmp.Attach(hSmall);
        m_imagesSmall.Add(&bmp, MASK_COLOUR);
    }
    m_list.SetImageList(&m_imagesLarge, LVSIL_NORMAL);
    m_list.SetImageList(&m_imagesSmall, LVSIL_SMALL);

    // Placement runs after every control is subclassed, so the fixed layout in kPlaces replaces
    // the template's positions.
    PlaceControls(*this, kPlaces);
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 8);
    return TRUE;
}

void CDlgRollCall::UpdateTexts()
{
    // Before the window exists this does nothing; OnInitDialog sets the texts when the dialog is
    // created.
    if (GetSafeHwnd() == NULL)
        return;
    m_btnExport.SetWindowText(GetLangString("IDS_EXPORT"));
    m_btnHide.SetWindowText(GetLangString("IDS_HIDE"));
    m_btnHiddenCall.SetWindowText(GetLangString("IDS_CALLTHEROLL"));
    m_lblTitle.SetWindowText(GetLangString("IDS_CALLTHEROLL"));
    Invalidate();
}

void CDlgRollCall::ReloadSkin()
{
    if (GetSafeHwnd() == NULL)
        return;
    // Each button reloads the bitmap ids it was given in OnInitDialog from the current skin. Then
    // the frame bitmaps follow, and the whole dialog is repainted with erase.
    for (CSkinButton* pButton : {&m_btnExport, &m_btnHide, &m_btnClose, &m_btnHiddenCall})
    {
        pButton->LoadBitmaps();
        pButton->Invalidate();
    }
    ReloadFrameBitmaps();
    Invalidate(TRUE);
}

// Rows are deleted before the copies are freed, so no row keeps an item-data pointer into freed
// memory. The handle check lets this run after the list window is gone.
void CDlgRollCall::ClearRows()
{
    if (m_list.GetSafeHwnd() != NULL)
        m_list.DeleteAllItems();
    m_copies.clear();
}

void CDlgRollCall::Prompt(const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

// Refills the list from a fresh attendance query. Returns FALSE, after a prompt, when the query
// cannot be made or fails.
BOOL CDlgRollCall::Reload()
{
    ClearRows();
    // With a session, the session's current conference is preferred over the one given to the
    // constructor.
    IConference* pConference = m_pSession != NULL ? m_pSession->GetConference() : m_pConference;
    AttendanceRecord* pRecords = NULL;
    int nCount = 0;
    // Stays -1 when there is no conference, no session or no valid relogin data, so those cases
    // take the failure path below.
    int nResult = -1;
    if (pConference != NULL && m_pSession != NULL && m_pSession->GetReloginData().bValid)
    {
        const ReloginData& login = m_pSession->GetReloginData();
        nResult = pConference->GetAttendance(login.strUser, login.strDigest, login.dwConfID, &pRecords, &nCount);
    }
    // A zero result with a positive count but no records is also treated as failure. A zero count
    // with no records is an empty, successful list.
    if (nResult != 0 || (pRecords == NULL && nCount > 0))
    {
        TraceLog("CDlgRollCall: the attendance query failed (%d)\n", nResult);
        Prompt("IDS_GETUSERINFOFAILED");
        return FALSE;
    }
    for (int i = 0; i < nCount; i++)
    {
        // Each row gets its own copy, and the row's item data points into it. The copy is moved
        // into m_copies only when the insert succeeded; otherwise it is freed at the end of the
        // iteration.
        std::unique_ptr<AttendeeRecord> copy(new AttendeeRecord);
        static_assert(sizeof(AttendeeRecord) == sizeof(AttendanceRecord), "one record layout");
        memcpy(copy.get(), &pRecords[i], sizeof(AttendeeRecord));
        // Forces a terminator so the name used as item text cannot run past its buffer.
        copy->szName[sizeof(copy->szName) - 1] = '\0';
        const int nItem = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i, copy->szName, 0, 0,
                                            IconOf(copy->byRole, copy->byPresent), (LPARAM)copy.get());
        if (nItem >= 0)
            m_copies.push_back(std::move(copy));
    }
    // The insert index i only gives a first order; the final order comes from SortByAttendance.
    m_list.SortByAttendance();
    return TRUE;
}

void CDlgRollCall::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Every showing refreshes the list; hiding leaves the rows in place.
    CSkinDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        Reload();
}

void CDlgRollCall::OnExport()
{
    const int nRows = m_list.GetSafeHwnd() != NULL ? m_list.GetItemCount() : 0;
    if (nRows <= 0)
        return;
    // An empty or absent list offers no export. The default extension is txt, and
    // OFN_OVERWRITEPROMPT asks before an existing file is replaced.
    CFileDialog dlg(FALSE, "txt", AttendanceFileName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, AttendanceFilter(),
                    this);
    dlg.m_ofn.lpstrTitle = "Save as";
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<AttendeeRecord> records;
    for (int i = 0; i < nRows; i++)
    {
        // Rows are read in their current displayed order; a row without item data is skipped.
        const AttendeeRecord* pRecord = (const AttendeeRecord*)m_list.GetItemData(i);
        if (pRecord != NULL)
            records.push_back(*pRecord);
    }
    SYSTEMTIME now = {};
    // The timestamp comes through s_pfnNow, which is local time unless replaced.
    s_pfnNow(&now);
    const std::string text = AttendanceFileText(now, records);
    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps others from opening it during
    // the write.
    HANDLE hFile = ::CreateFileA(dlg.GetPathName(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD dwWritten = 0;
    // WriteFile is tried only on a valid handle. A short write counts as failure just like an
    // error.
    const BOOL bWritten = hFile != INVALID_HANDLE_VALUE &&
                          ::WriteFile(hFile, text.data(), (DWORD)text.size(), &dwWritten, NULL) &&
                          dwWritten == text.size();
    // The handle is closed whether or not the write succeeded.
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    if (!bWritten)
    {
        TraceLog("CDlgRollCall: the attendance file could not be written (%lu)\n", GetLastError());
        Prompt("IDS_EXPORT_FAILED");
    }
}

BOOL CDlgRollCall::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_EXPORT:
        OnExport();
        return TRUE;
    case IDC_HIDE:
    case IDC_CLOSE:
        // Hide and close only hide the window; rows and copies stay until the next showing or
        // destruction.
        ShowWindow(SW_HIDE);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

void CDlgRollCall::OnDestroy()
{
    // Rows are cleared before the base handler runs, so no list item is left pointing into a copy.
    ClearRows();
    CSkinDialog::OnDestroy();
}

HBRUSH CDlgRollCall::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        // Static controls are painted with a transparent background over the skinned dialog.
        // NULL_BRUSH is a stock object and is not deleted.
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
