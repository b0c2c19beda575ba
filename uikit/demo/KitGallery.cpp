// KitGallery: one skinned page showing every control of the kit with sample content, beside a prompt and a toast.
// usage: KitGallery.exe [skin number] [milliseconds before it closes by itself]
#include "AttendeeListCtrl.h"
#include "BitmapDialog.h"
#include "BusyBar.h"
#include "ColorPickerWnd.h"
#include "DemoStart.h"
#include "FlatComboBox.h"
#include "FlatPushButton.h"
#include "FlatSpinCtrl.h"
#include "IconPushButton.h"
#include "KitGalleryRes.h"
#include "LangText.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "ScrollNoticeWnd.h"
#include "SkinButton.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "SkinEdit.h"
#include "SkinGroupBox.h"
#include "SkinProgressCtrl.h"
#include "SkinScrollFrame.h"
#include "SkinSliderCtrl.h"
#include "ThreeSliceBitmap.h"
#include "ToolButton.h"
#include "TransparentStatic.h"
#include "TrueColorToolBar.h"
#include "UIFont.h"
#include "dMessageBox.h"

#include <stdlib.h>

namespace
{
// Timer ids, each handled by its own branch of OnTimer; any other id goes to the base class.
const UINT_PTR kTimerClose = 1;
const UINT_PTR kTimerShowOthers = 2;
const UINT_PTR kTimerRestartBusy = 3;
const UINT_PTR kTimerMessageBox = 4;
const UINT_PTR kTimerPlaceBox = 5;
// The caption is also how FindWindowA locates the open message box, both to move it and to close
// it.
const char kBoxCaption[] = "保存会议纪要";
const int kPageWidth = 700;
const int kPageHeight = 482;
// kSwatches and kLabels size member arrays; through m_nLabels, CreateInputs and CreateLevels use
// seven of the twelve labels.
const int kSwatches = 5;
const int kLabels = 12;

// The three-slice title strip of the right column, drawn on the page itself.
const RECT kSliceRect = {356, 72, 688, 98};

// byRole indexes the three role names in CreateRightColumn, so it must stay between 0 and 2;
// byPresent chooses the presence text.
struct Attendee
{
    const char* pszName;
    const char* pszDept;
    BYTE byRole;
    BYTE byPresent;
};
const Attendee kAttendees[] = {
    {"张三 Zhang San", "研发部", 1, 1},     {"李四 Li Si", "市场部", 2, 0},
    {"王五 Wang Wu (主持人)", "总经办", 0, 1}, {"Alice Chen", "Sales", 1, 1},
    {"赵六 Zhao Liu", "财务部", 2, 1},      {"Bob Miller", "R&D", 1, 0},
    {"孙七 Sun Qi", "人事部", 1, 1},        {"周八 Zhou Ba", "研发部", 2, 0},
    {"Carol White", "Support", 1, 1},     {"吴九 Wu Jiu", "市场部", 1, 1},
    {"郑十 Zheng Shi", "法务部", 2, 1},
};
// Both the record array and the insert loop use this count, so the table alone decides the number
// of attendees.
const int kAttendeeCount = sizeof(kAttendees) / sizeof(kAttendees[0]);
} // namespace

// A picture window: size and shape from the skin's logo picture.
class CLogoDlg : public CBitmapDialog
{
public:
    // Uses the gallery's template id as well; its picture is given by SetBackgroundFile only after
    // Create.
    CLogoDlg() : CBitmapDialog(IDD_KITGALLERY) {}
};

class CGalleryDlg : public CSkinDialog
{
public:
    CGalleryDlg(int nCloseAfter);

protected:
    virtual BOOL OnInitDialog();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCloseButton() { EndDialog(IDCANCEL); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HWND Make(LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, int x, int y, int cx, int cy, UINT nID,
              DWORD dwExStyle = 0);
    void Label(CTransparentStatic& label, LPCSTR lpszText, int x, int y, int cx, int cy = 18);
    void Group(CSkinGroupBox& group, LPCSTR lpszText, int x1, int y1, int x2, int y2);
    void CreateButtons();
    void CreateInputs();
    void CreateLevels();
    void CreateRightColumn();

    int m_nCloseAfter;
    // Ids are handed out upward from 2000, one per control made, which keeps them clear of
    // IDCANCEL and of the toolbar's 3001 to 3006.
    UINT m_nNextID;
    int m_nLabels;
    CTransparentStatic m_title, m_labels[kLabels];
    CSkinButton m_close, m_normal, m_hover, m_pressed, m_disabled, m_latched, m_wide;
    CToolButton m_toolUp, m_toolDown;
    CIconPushButton m_iconPush;
    CFlatPushButton m_link;
    CBrush m_brNotice;
    CSkinGroupBox m_grpButtons, m_grpInput, m_grpLevels, m_grpList, m_grpNotes;
    CSkinEdit m_edit, m_notes;
    CFlatComboBox m_combo;
    CEdit m_spinEdit;
    CFlatSpinCtrl m_spin;
    CColorPickerWnd m_swatches[kSwatches];
    CSkinProgressCtrl m_progress;
    // A plain handle: the busy bar has no wrapper object here and is destroyed with the page as
    // its child.
    HWND m_hBusy;
    CSkinSliderCtrl m_volume, m_seek;
    CTrueColorToolBar m_toolbar;
    CScrollNoticeWnd m_notice;
    CAttendeeListCtrl m_list;
    // The records must live as long as the list, because each list item stores a pointer to its
    // record.
    AttendeeRecord m_records[kAttendeeCount];
    CThreeSliceBitmap m_slices;
    // Shared by both skinned scroll frames; OnDestroy detaches them before deleting it.
    HBITMAP m_hScrollBitmap;
    CPromptDlg* m_pPrompt;
    COnlineNotifyDlg m_toast;
    CLogoDlg m_logo;
};

BEGIN_MESSAGE_MAP(CGalleryDlg, CSkinDialog)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDCANCEL, OnCloseButton)
END_MESSAGE_MAP()

CGalleryDlg::CGalleryDlg(int nCloseAfter)
    : CSkinDialog(IDD_KITGALLERY), m_nCloseAfter(nCloseAfter), m_nNextID(2000), m_nLabels(0), m_hBusy(NULL),
      m_hScrollBitmap(NULL), m_pPrompt(NULL)
{
    // Zeroed records keep each name terminated, since the strncpy in CreateRightColumn copies at
    // most one byte less than the buffer.
    memset(m_records, 0, sizeof(m_records));
}

HWND CGalleryDlg::Make(LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, int x, int y, int cx, int cy, UINT nID,
                       DWORD dwExStyle)
{
    // Each control is a visible child of the page, with its id passed as the menu handle, and is
    // given the UI font at once without a redraw.
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy,
                                  m_hWnd, (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), NULL);
    if (hWnd != NULL)
        ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)g_fontUI.GetSafeHandle(), FALSE);
    return hWnd;
}

void CGalleryDlg::Label(CTransparentStatic& label, LPCSTR lpszText, int x, int y, int cx, int cy)
{
    // The label object takes over the raw static's messages and paints it; each label uses one id.
    label.SubclassWindow(Make("STATIC", lpszText, SS_LEFT, x, y, cx, cy, m_nNextID++));
    label.SetAlignLeft();
}

void CGalleryDlg::Group(CSkinGroupBox& group, LPCSTR lpszText, int x1, int y1, int x2, int y2)
{
    // Takes corners, not a size: 12,40 to 342,204 gives a box 330 by 164.
    group.SubclassWindow(Make("BUTTON", lpszText, BS_GROUPBOX, x1, y1, x2 - x1, y2 - y1, m_nNextID++));
}

BOOL CGalleryDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetWindowPos(NULL, 20, 20, kPageWidth, kPageHeight, SWP_NOZORDER);
    // Regions leave out their right and bottom edge, so the extra pixel each way keeps the page's
    // last column and row.
    SetWindowRgn(CreateRoundRectRgn(0, 0, kPageWidth + 1, kPageHeight + 1, 7, 7), TRUE);
    SetWindowText("界面组件一览");

    m_title.SubclassWindow(Make("STATIC", "界面组件一览 (Skinned UI kit gallery)", SS_LEFT, 8, 5, 400, 21, m_nNextID++));
    m_title.SetBoldFont();
    m_title.SetAlignLeft();
    m_title.SetTextColor(RGB(255, 255, 255));
    // IDCANCEL routes the click to OnCloseButton through the message map.
    m_close.SubclassWindow(Make("BUTTON", "", BS_OWNERDRAW, kPageWidth - 30, 4, 22, 20, IDCANCEL));
    m_close.SetBitmaps(120, 122, 121);
    m_close.SetToolTipText("关闭 Close");

    // Loaded before CreateRightColumn, which attaches the scroll frames with it, and kept until
    // OnDestroy.
    m_hScrollBitmap = LoadSkinBitmap(133);
    // Horizontal, split at 5 and 15: a 5-pixel head, a 10-pixel stretchable middle and the rest as
    // tail. Only the sizes are read here; OnEraseBkgnd loads the bitmap again to draw it.
    m_slices.LoadFromSkin(141, 5, 15, TRUE);
    // Each part takes its ids from m_nNextID in turn, so this order fixes which control gets which
    // id.
    CreateButtons();
    CreateInputs();
    CreateLevels();
    CreateRightColumn();

    // The other windows open after 300 ms and the message box after 600 ms; the busy bar is
    // restarted every 4 seconds.
    SetTimer(kTimerShowOthers, 300, NULL);
    SetTimer(kTimerRestartBusy, 4000, NULL);
    SetTimer(kTimerMessageBox, 600, NULL);
    if (m_nCloseAfter > 0)
        SetTimer(kTimerClose, m_nCloseAfter, NULL);
    return TRUE;
}

void CGalleryDlg::CreateButtons()
{
    Group(m_grpButtons, "按钮 Buttons", 12, 40, 342, 204);
    struct Button
    {
        CSkinButton* p;
        LPCSTR lpszText;
        DWORD dwStyle;
        int x;
    } buttons[] = {
        {&m_normal, "正常", 0, 24},
        {&m_hover, "悬停", 0, 86},
        {&m_pressed, "按下", 0, 148},
        {&m_disabled, "禁用", WS_DISABLED, 210},
        {&m_latched, "锁定", 0, 272},
    };
    for (const Button& b : buttons)
    {
        // One row at y 62: each button is 55 by 22, and the next one starts 62 pixels further
        // right, from x 24.
        b.p->SubclassWindow(Make("BUTTON", b.lpszText, BS_OWNERDRAW | b.dwStyle, b.x, 62, 55, 22, m_nNextID++));
        b.p->SetBitmaps(119, 116, 118, 117, 116, 116, 118);
        b.p->ShowCaption(TRUE);
    }
    m_latched.SetCheck(TRUE);
    m_latched.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(160, 160, 160));
    // The latched button shows as checked and the pressed one as held down, without any click.
    m_pressed.SetState(TRUE);

    m_wide.SubclassWindow(Make("BUTTON", "打开照片文件夹", BS_OWNERDRAW, 24, 96, 99, 22, m_nNextID++));
    m_wide.SetBitmaps(128, 131, 129, 130);
    m_wide.ShowCaption(TRUE);
    // Made through CToolButton::Create rather than Make; DrawItem selects g_fontUI itself, so no
    // WM_SETFONT is needed.
    m_toolUp.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(134, 95, 194, 119), this, m_nNextID++);
    m_toolUp.SetBitmaps(126, 124);
    m_toolUp.SetCaption("布局");
    m_toolDown.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(202, 95, 262, 119), this, m_nNextID++);
    m_toolDown.SetBitmaps(126, 124);
    m_toolDown.SetCaption("全屏");
    // The down button draws its down bitmap with the caption at full height, and m_toolUp draws
    // its up bitmap with the caption 2 pixels lower.
    m_toolDown.SetDown();

    // A standard push button rather than an owner-drawn one, with a tip text of its own.
    m_iconPush.SubclassWindow(Make("BUTTON", "图标按钮 Icon", BS_PUSHBUTTON, 24, 130, 110, 24, m_nNextID++));
    m_iconPush.SetTipText("平面按钮 Flat push button");
    m_link.SubclassWindow(Make("BUTTON", "查看会议记录 Minutes", BS_OWNERDRAW, 146, 132, 140, 20, m_nNextID++));
}

void CGalleryDlg::CreateInputs()
{
    Group(m_grpInput, "输入 Input", 12, 212, 342, 330);
    Label(m_labels[m_nLabels++], "会议主题:", 24, 235, 70);
    m_edit.SubclassWindow(
        Make("EDIT", "季度项目评审 Q3 review", ES_AUTOHSCROLL, 96, 232, 230, 22, m_nNextID++, WS_EX_CLIENTEDGE));
    Label(m_labels[m_nLabels++], "麦克风:", 24, 265, 70);
    // For a dropdown list, the height of 160 is the extent of the opened list, not of the closed
    // box.
    m_combo.SubclassWindow(
        Make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 96, 262, 160, 160, m_nNextID++));
    const char* items[] = {"默认设备 Default device", "USB 麦克风 USB microphone", "耳机 Headset"};
    for (const char* psz : items)
        m_combo.AddString(psz);
    m_combo.SetCurSel(0);

    Label(m_labels[m_nLabels++], "帧率 fps:", 24, 297, 70);
    // Attach only wraps the handle and does not take its messages; OnDestroy detaches it again.
    m_spinEdit.Attach(Make("EDIT", "15", ES_NUMBER | WS_BORDER, 96, 294, 50, 22, m_nNextID++));
    // With UDS_ALIGNRIGHT, SetBuddy moves the control to the edit's right edge, so only the 18 by
    // 22 size of this rectangle counts.
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, CRect(0, 0, 18, 22), this,
                  m_nNextID++);
    m_spin.SetBuddy(&m_spinEdit);
    // A range of 1 to 30 with position 15 matches the edit's first text; UDS_SETBUDDYINT keeps the
    // edit's number in step with the position.
    m_spin.SetRange32(1, 30);
    m_spin.SendMessage(UDM_SETPOS32, 0, 15);
    m_spin.SetRange32(1, 30);

    const COLORREF colours[kSwatches] = {RGB(220, 40, 40), RGB(250, 170, 20), RGB(40, 160, 70), RGB(30, 110, 220),
                                         RGB(130, 60, 180)};
    for (int i = 0; i < kSwatches; i++)
    {
        // The swatches step 30 pixels from x 178 and are each 24 by 18, so the fifth spans 298 to
        // 322.
        m_swatches[i].Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                             CRect(178 + i * 30, 296, 178 + i * 30 + 24, 314), this, m_nNextID++);
        m_swatches[i].SetColor(colours[i]);
        m_swatches[i].SetNotifyWnd(this);
    }
}

void CGalleryDlg::CreateLevels()
{
    Group(m_grpLevels, "进度 Progress", 12, 338, 342, 470);
    Label(m_labels[m_nLabels++], "上传 60%:", 24, 358, 70);
    m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(96, 360, 296, 374), this, m_nNextID++);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(60);
    Label(m_labels[m_nLabels++], "连接中...", 24, 384, 70);
    // The class must be registered before Make can create a window of it, because CreateWindowEx
    // fails on an unknown class name.
    RegisterBusyBarClass();
    m_hBusy = Make(BUSYBAR_CLASSNAME, "", BBS_CLASSIC, 96, 386, 200, 14, m_nNextID++);
    Label(m_labels[m_nLabels++], "音量 Vol:", 24, 410, 70);
    m_volume.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(96, 408, 196, 420), this, m_nNextID++);
    m_volume.CreateThumb(123, 9, 12);
    m_volume.SetChannelBitmaps(310, 311);
    m_volume.SetRange(0, 100, TRUE);
    m_volume.SetPos(70);
    Label(m_labels[m_nLabels++], "回放 Seek:", 24, 438, 70);
    m_seek.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(96, 436, 216, 448), this, m_nNextID++);
    m_seek.CreateThumb(187, 9, 12);
    m_seek.SetChannelBitmaps(179, 180);
    m_seek.ShowPercentTip(TRUE);
    m_seek.SetRange(0, 100, TRUE);
    m_seek.SetPos(35);
}

void CGalleryDlg::CreateRightColumn()
{
    m_toolbar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP);
    // An id of 0 is a separator, so the seven entries give six buttons.
    const UINT ids[] = {3001, 3002, 3003, 0, 3004, 3005, 3006};
    m_toolbar.SetButtons(ids, sizeof(ids) / sizeof(ids[0]));
    // 16 is the width of each image; LoadOneList divides each bitmap's width by it to get the
    // image count.
    m_toolbar.LoadImageLists(16, 800, 801, 802);
    // The toolbar spans the same 332 pixels as the title strip below it.
    m_toolbar.MoveWindow(kSliceRect.left, 42, kSliceRect.right - kSliceRect.left, 26);
    // One button is disabled so that the disabled image list shows on the page.
    m_toolbar.SendMessage(TB_ENABLEBUTTON, 3005, FALSE);

    // The notice draws white text: it runs on a dark band.
    m_brNotice.CreateSolidBrush(g_crPlayBackCol);
    // The brush is a member because the registered class keeps using its handle to paint the
    // notice's background.
    m_notice.Create(AfxRegisterWndClass(0, NULL, m_brNotice), "", WS_CHILD | WS_VISIBLE, CRect(356, 104, 688, 126), this, m_nNextID++);
    m_notice.SetNoticeText("通知:下午三点召开全体会议,请准时参加。 Notice: all-hands meeting at 3 pm today.");

    Group(m_grpList, "参会人员 Attendees", 356, 132, 688, 330);
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | WS_BORDER, CRect(366, 152, 678, 320), this,
                  m_nNextID++);
    m_list.SetFont(&g_fontUI);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Both colours are set so that text cells match the empty list area.
    m_list.SetBkColor(g_crListCol);
    m_list.SetTextBkColor(g_crListCol);
    m_list.InsertColumn(0, "姓名 Name", LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, "部门 Dept", LVCFMT_LEFT, 70);
    m_list.InsertColumn(2, "状态 State", LVCFMT_LEFT, 70);
    const char* roles[] = {"主持人", "参会者", "旁听者"};
    for (int i = 0; i < kAttendeeCount; i++)
    {
        AttendeeRecord& r = m_records[i];
        // Ids run from 100 in table order.
        r.nUserId = 100 + i;
        strncpy(r.szName, kAttendees[i].pszName, sizeof(r.szName) - 1);
        r.byRole = kAttendees[i].byRole;
        r.byPresent = kAttendees[i].byPresent;
        int nItem = m_list.InsertItem(i, r.szName);
        m_list.SetItemText(nItem, 1, kAttendees[i].pszDept);
        CString strState;
        // The state reads presence, then role: byPresent 0 with byRole 2 gives 未到 旁听者.
        strState.Format("%s %s", r.byPresent ? "已到" : "未到", roles[r.byRole]);
        m_list.SetItemText(nItem, 2, strState);
        // The pointer stays valid for the list's life, because m_records is a member of the page.
        m_list.SetItemData(nItem, (DWORD_PTR)&r);
    }
    m_list.SortByAttendance();
    // Row 1 is selected after the sort, whichever attendee it then holds.
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    AttachSkinScrollBars(m_list.m_hWnd, m_hScrollBitmap);

    Group(m_grpNotes, "会议纪要 Notes", 356, 338, 688, 470);
    m_notes.SubclassWindow(Make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 366, 358,
                                312, 102, m_nNextID++, WS_EX_CLIENTEDGE));
    m_notes.SetWindowText("1. 确认第三季度目标 Confirm Q3 goals\r\n"
                          "2. 新版客户端发布计划 Client release plan\r\n"
                          "3. 视频会议质量反馈 Video quality feedback\r\n"
                          "4. 培训安排 Training schedule\r\n"
                          "5. 预算审批 Budget approval\r\n"
                          "6. 下次会议时间 Next meeting\r\n"
                          "7. 其他事项 Any other business\r\n"
                          "8. 散会 Close");
    // Both frames draw from the one scroll bitmap.
    AttachSkinScrollBars(m_notes.m_hWnd, m_hScrollBitmap);
}

BOOL CGalleryDlg::OnEraseBkgnd(CDC* pDC)
{
    // The skin background goes first, so the strip and its text are drawn over it.
    CSkinDialog::OnEraseBkgnd(pDC);
    // The three-slice strip: head and tail as drawn, the middle stretched to the width.
    HBITMAP hBitmap = LoadSkinBitmap(141);
    if (hBitmap != NULL)
    {
        CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        HGDIOBJ hOld = dcMem.SelectObject(hBitmap);
        // The strip is 688 - 356 = 332 wide; for a strip bitmap W wide, the 10-pixel middle from 5
        // to 15 is stretched across 5 to 347 - W.
        const int nWidth = kSliceRect.right - kSliceRect.left;
        for (int nSlice = 0; nSlice < 3; nSlice++)
        {
            RECT rcSrc, rcDst;
            // A slice with an empty range is skipped, so a strip shorter than head plus tail loses
            // only its middle.
            if (!m_slices.GetSlice(nSlice, nWidth, &rcSrc, &rcDst))
                continue;
            // Slice rectangles are relative to the strip, hence the offset by kSliceRect's
            // top-left corner.
            pDC->StretchBlt(kSliceRect.left + rcDst.left, kSliceRect.top + rcDst.top, rcDst.right - rcDst.left,
                            rcDst.bottom - rcDst.top, &dcMem, rcSrc.left, rcSrc.top, rcSrc.right - rcSrc.left,
                            rcSrc.bottom - rcSrc.top, SRCCOPY);
        }
        dcMem.SelectObject(hOld);
        DeleteObject(hBitmap);
        // The caption is drawn only when the bitmap loaded, 12 pixels in from the strip's left
        // edge and centred on its 26-pixel height.
        CRect rcText(kSliceRect);
        rcText.left += 12;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(40, 40, 40));
        CFont* pOldFont = pDC->SelectObject(&g_fontUI);
        pDC->DrawText("三段位图标题条 Three-slice bitmap", &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(pOldFont);
    }
    return TRUE;
}

void CGalleryDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerClose)
    {
        // A message box still open ends first: its loop runs inside this dialog's.
        HWND hBox = ::FindWindowA("#32770", kBoxCaption);
        if (hBox != NULL)
            ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
        EndDialog(IDOK);
        return;
    }
    if (nIDEvent == kTimerPlaceBox)
    {
        // The message box opens over the page: move it beside the page.
        HWND hBox = ::FindWindowA("#32770", kBoxCaption);
        if (hBox != NULL)
        {
            ::SetWindowPos(hBox, NULL, 740, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Until the box exists, the timer fires again every 50 ms; it stops once the box has
            // been moved.
            KillTimer(kTimerPlaceBox);
        }
        return;
    }
    if (nIDEvent == kTimerMessageBox)
    {
        // Killed before the box opens: the box runs its own message loop, where this timer would
        // fire again and open a second box.
        KillTimer(kTimerMessageBox);
        // Set before the modal call so that its ticks arrive while the box is open.
        SetTimer(kTimerPlaceBox, 50, NULL);
        CdMessageBox box(this, "会议纪要尚未保存,是否保存? The minutes are not saved yet.", kBoxCaption,
                         MB_YESNO | MB_ICONQUESTION);
        box.SetButtonText(IDYES, "保存");
        box.SetButtonText(IDNO, "不保存");
        // Blocks here until the box closes; the other timers keep firing through the box's loop.
        box.DoModal();
        return;
    }
    if (nIDEvent == kTimerRestartBusy)
    {
        // The busy bar starts a new run when enabled again; keeps the page showing one.
        ::EnableWindow(m_hBusy, FALSE);
        ::EnableWindow(m_hBusy, TRUE);
        return;
    }
    // Unknown ids go to the base class; the branches above come first.
    if (nIDEvent != kTimerShowOthers)
    {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    // Killed at once, so the windows below are made only once.
    KillTimer(kTimerShowOthers);
    // A modeless question beside the page, and the toast of a user who joined.
    m_pPrompt = new CPromptDlg(GetLangString("IDS_TOLVANE"), "是否允许张三远程控制您的桌面?", 0, PROMPT_YESNO, this, "");
    m_pPrompt->Create(CPromptDlg::IDD, NULL);
    m_pPrompt->SetCookie(17);
    m_pPrompt->SetModal(FALSE);
    // The page ends at x 720, so 740 keeps the prompt beside it rather than over it.
    m_pPrompt->SetWindowPos(NULL, 740, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The logo window reuses the page's template id and gets its picture only after creation;
    // SWP_SHOWWINDOW then shows it.
    m_logo.Create(IDD_KITGALLERY, this);
    CString strLogo;
    // For skin index 2, this gives Skins\skins2\Logo.bmp under the application folder.
    strLogo.Format("%sSkins\\skins%d\\Logo.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    m_logo.SetBackgroundFile(strLogo);
    m_logo.SetWindowPos(NULL, 740, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_toast.Create(COnlineNotifyDlg::IDD, this);
    m_toast.SetUserName("张三");
    m_toast.ShowWindow(SW_SHOWNOACTIVATE);
    m_toast.SetTimer(199, 8000, NULL);
    // One button as if the mouse were over it, with its tip popup shown below it.
    m_hover.m_bHovering = TRUE;
    m_hover.Invalidate();
    CPoint pt(86, 166);
    // The tip pieces are top-level popups placed in screen coordinates, so the page point is
    // converted first.
    ClientToScreen(&pt);
    m_hover.m_tip.Show(pt.x, pt.y, "悬停提示 Tooltip popup");
}

void CGalleryDlg::OnDestroy()
{
    if (m_pPrompt != NULL && ::IsWindow(m_pPrompt->GetSafeHwnd()))
        m_pPrompt->DestroyWindow(); // a modeless prompt deletes itself
    if (m_toast.GetSafeHwnd() != NULL)
        m_toast.DestroyWindow();
    if (m_logo.GetSafeHwnd() != NULL)
        m_logo.DestroyWindow();
    // The frames are detached before the shared bitmap they draw from is deleted below.
    DetachSkinScrollBars(m_list.m_hWnd);
    DetachSkinScrollBars(m_notes.m_hWnd);
    // m_spinEdit was attached in CreateInputs and is released while the edit still exists.
    m_spinEdit.Detach();
    if (m_hScrollBitmap != NULL)
        DeleteObject(m_hScrollBitmap);
    CSkinDialog::OnDestroy();
}

class CKitGalleryApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance()
    {
        CWinApp::ExitInstance();
        return 0; // the gallery ends normally once its page is closed
    }
};

BOOL CKitGalleryApp::InitInstance()
{
    int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
    int nCloseAfter = __argc > 2 ? atoi(__argv[2]) : 0;
    // StartDemo gets the program name and the skin number before the page is built.
    StartDemo("KitGallery", nSkin, "");

    CGalleryDlg dlg(nCloseAfter);
    // While the page runs, AfxGetMainWnd returns it, and the tip windows use it as their owner.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    FreeSkinModule();
    // FALSE ends the application once the page is closed, with no message loop of its own.
    return FALSE;
}

CKitGalleryApp theApp;
