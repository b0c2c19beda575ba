// CDlgMainToolbar: the main toolbar's template, layout, buttons, menus and window handling.
#include "DlgMainToolbar.h"

#include "ConfCommand.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "ToolbarRules.h"
#include "UIFont.h"

// Each button's click is routed here to its handler, and the menu bar's WM_MENUBAR_SELECT goes to
// OnMenuBarSelect. Menu commands have no entries because OnCommand passes them to the parent
// before the map is consulted.
BEGIN_MESSAGE_MAP(CDlgMainToolbar, CDialog)
ON_WM_MEASUREITEM()
ON_MESSAGE(WM_MENUBAR_SELECT, OnMenuBarSelect)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_BN_CLICKED(IDC_TB_SPEAK, OnSpeak)
ON_BN_CLICKED(IDC_TB_PRESENTER, OnPresenter)
ON_BN_CLICKED(IDC_TB_SHARE_DOC, OnShareDoc)
ON_BN_CLICKED(IDC_TB_SWITCH_DISPLAY, OnSwitchDisplay)
ON_BN_CLICKED(IDC_TB_RECORD, OnRecord)
ON_BN_CLICKED(IDC_TB_FULL_LAYOUT, OnFullLayout)
ON_BN_CLICKED(IDC_TB_WINDOW_LAYOUT, OnWindowLayout)
ON_BN_CLICKED(IDC_TB_EXIT_CHAT_GROUP, OnExitGroup)
ON_BN_CLICKED(IDC_TB_MINIMIZE, OnMinimize)
ON_BN_CLICKED(IDC_TB_MAXIMIZE, OnMaximize)
ON_BN_CLICKED(IDC_TB_CLOSE, OnClose)
ON_BN_CLICKED(IDC_TB_HIDDEN_TRAINING, OnHiddenTraining)
ON_BN_CLICKED(IDC_TB_HIDDEN_DEFAULT_UI, OnHiddenDefaultUI)
ON_BN_CLICKED(IDC_TB_HIDDEN_LAYOUT4, OnHiddenLayout4)
ON_BN_CLICKED(IDC_TB_HIDDEN_OPTIONS, OnHiddenOptions)
ON_BN_CLICKED(IDC_TB_HIDDEN_RECORD, OnHiddenRecord)
END_MESSAGE_MAP()

namespace
{
// The dialog template, built in memory: 260x149 dialog units, 10 pt "宋体", a child without frame that clips
// its children, and owner-drawn buttons whose places the layout replaces.
struct TemplateControl
{
    // The control id, written as a WORD into the item template and used later by SubclassDlgItem
    // to find the button.
    WORD nID;
    DWORD dwState; // WS_VISIBLE, WS_DISABLED
    // Place and size in dialog units. OnSize later moves the main and window buttons, so for them
    // these values only matter until the first layout.
    short x, y, cx, cy;
};

// One item per entry, created in this order; BuildTemplate writes the entry count (16) into the
// header. None of the five hidden buttons has WS_VISIBLE, and four of them are also disabled.
const TemplateControl kControls[] = {
    {IDC_TB_SPEAK, WS_VISIBLE, 60, 20, 30, 28},
    {IDC_TB_PRESENTER, WS_VISIBLE, 92, 20, 30, 28},
    {IDC_TB_SHARE_DOC, WS_VISIBLE, 124, 20, 30, 28},
    {IDC_TB_SWITCH_DISPLAY, WS_VISIBLE, 156, 20, 30, 28},
    {IDC_TB_RECORD, WS_VISIBLE, 188, 20, 30, 28},
    {IDC_TB_WINDOW_LAYOUT, WS_VISIBLE, 220, 20, 30, 28},
    {IDC_TB_FULL_LAYOUT, WS_VISIBLE, 220, 50, 30, 28},
    {IDC_TB_MINIMIZE, WS_VISIBLE, 200, 2, 14, 12},
    {IDC_TB_MAXIMIZE, WS_VISIBLE, 216, 2, 14, 12},
    {IDC_TB_CLOSE, WS_VISIBLE, 232, 2, 14, 12},
    {IDC_TB_EXIT_CHAT_GROUP, WS_VISIBLE, 60, 50, 30, 28},
    {IDC_TB_HIDDEN_TRAINING, WS_DISABLED, 10, 98, 20, 12},
    {IDC_TB_HIDDEN_DEFAULT_UI, WS_DISABLED, 40, 98, 20, 12},
    {IDC_TB_HIDDEN_LAYOUT4, WS_DISABLED, 70, 98, 20, 12},
    {IDC_TB_HIDDEN_OPTIONS, WS_DISABLED, 100, 98, 20, 12},
    {IDC_TB_HIDDEN_RECORD, WS_VISIBLE, 130, 98, 20, 12},
};

// Little-endian, low byte first, as the in-memory dialog template format expects. For example,
// 0x0080 becomes 0x80, 0x00.
void PutWord(std::vector<BYTE>& t, WORD w)
{
    t.push_back((BYTE)(w & 0xFF));
    t.push_back((BYTE)(w >> 8));
}

// The low word goes first, so the DWORD is also stored little-endian.
void PutDword(std::vector<BYTE>& t, DWORD d)
{
    PutWord(t, (WORD)(d & 0xFFFF));
    PutWord(t, (WORD)(d >> 16));
}

// Each item template must start on a 4-byte boundary. A buffer of 58 bytes gets two zeros and the
// next item starts at 60.
void AlignDword(std::vector<BYTE>& t)
{
    while (t.size() % 4 != 0)
        t.push_back(0);
}

// The buffer holds a DLGTEMPLATE header, the font fields that DS_SETFONT requires, then one
// DLGITEMTEMPLATE per kControls entry. The header plus the font fields take 32 bytes and each item
// 26, so the second item is padded from 58 to 60.
std::vector<BYTE> BuildTemplate()
{
    std::vector<BYTE> t;
    // The background erase must leave the children (menu bar, buttons) alone.
    PutDword(t, WS_CHILD | DS_SETFONT | WS_CLIPCHILDREN);
    // No extended style.
    PutDword(t, 0);
    // The item count (cdit) must match the number of items that follow, so it is derived from the
    // array.
    PutWord(t, (WORD)(sizeof(kControls) / sizeof(kControls[0])));
    PutWord(t, 0);   // x
    PutWord(t, 0);   // y
    PutWord(t, 260); // cx
    PutWord(t, 149); // cy
    // With DS_SETFONT, the point size and the typeface name must follow these three empty fields.
    PutWord(t, 0);   // no menu
    PutWord(t, 0);   // default class
    PutWord(t, 0);   // no title
    PutWord(t, 10);  // point size
    PutWord(t, 0x5B8B); // "宋体"
    PutWord(t, 0x4F53);
    // The zero terminates the typeface name.
    PutWord(t, 0);
    for (const TemplateControl& c : kControls)
    {
        AlignDword(t);
        // Every control is an owner-drawn child button; the entry adds only its visible or
        // disabled bit.
        PutDword(t, WS_CHILD | BS_OWNERDRAW | c.dwState);
        PutDword(t, 0);
        PutWord(t, (WORD)c.x);
        PutWord(t, (WORD)c.y);
        PutWord(t, (WORD)c.cx);
        PutWord(t, (WORD)c.cy);
        PutWord(t, c.nID);
        // 0xFFFF followed by the atom 0x0080 names the predefined button class by ordinal instead
        // of by string.
        PutWord(t, 0xFFFF); // button class
        PutWord(t, 0x0080);
        PutWord(t, 0); // no text
        PutWord(t, 0); // no creation data
    }
    // CreateToolbar keeps the result in m_template, so the bytes stay valid while CreateIndirect
    // reads them.
    return t;
}

// Bitmap ids, normal / pressed / hover / disabled / latched normal / latched pressed / latched hover.
const int kMinimize[7] = {205, 207, 206, 0, 0, 0, 0};
// Maximize, speak, presenter and record fill the three latched slots; the other buttons leave them
// zero.
const int kMaximize[7] = {208, 210, 209, 0, 211, 212, 213};
const int kClose[7] = {214, 216, 215, 0, 0, 0, 0};
const int kExitGroup[7] = {407, 408, 409, 410, 0, 0, 0};
const int kSpeak[7] = {400, 402, 401, 403, 404, 406, 405};
const int kPresenter[7] = {411, 412, 413, 414, 415, 416, 417};
const int kShareDoc[7] = {418, 419, 420, 421, 0, 0, 0};
const int kSwitch[7] = {429, 430, 431, 432, 0, 0, 0};
const int kRecord[7] = {426, 427, 428, 425, 422, 423, 424};
const int kFull[7] = {441, 442, 443, 444, 0, 0, 0};
const int kWindowLayout[7] = {445, 446, 447, 448, 0, 0, 0};

// The old bitmap is released first, so a skin reload replaces it. If loading fails, the bitmap
// stays empty and BitmapSize reports 0 x 0 for it.
void LoadSkinInto(CBitmap& bitmap, UINT nID)
{
    bitmap.DeleteObject();
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    if (hBitmap != NULL)
        bitmap.Attach(hBitmap);
}

// Returns 0 x 0 for an empty or unreadable bitmap. Callers treat cx > 0 as "there is a picture",
// and OnSize treats a zero height as "no layout yet".
CSize BitmapSize(CBitmap& bitmap)
{
    BITMAP bm;
    if (bitmap.GetSafeHandle() == NULL || !bitmap.GetBitmap(&bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}
} // namespace

// Everything starts at zero or FALSE except m_bUserType, which starts at 1.
CDlgMainToolbar::CDlgMainToolbar(CWnd* pParent)
    : CDialog((UINT)IDD, pParent), m_bSpeakState(0), m_bChatAreaFlag(0), m_bSpeakEnabled(FALSE), m_nConfMode(0),
      m_bUserType(1), m_bLeadState(0), m_nHeight(0), m_nButtonGap(0), m_bMultiSkin(FALSE), m_bLeader(FALSE), m_pHost(NULL)
{
}

CDlgMainToolbar::~CDlgMainToolbar() {}

// The host must be set before CreateIndirect, because OnInitDialog already asks it for the
// conference options.
BOOL CDlgMainToolbar::CreateToolbar(CWnd* pParent, IToolbarHost* pHost)
{
    m_pHost = pHost;
    m_template = BuildTemplate();
    return CreateIndirect((LPCDLGTEMPLATE)m_template.data(), pParent);
}

// Null while no host is set, so every caller checks the result and its handle.
CWnd* CDlgMainToolbar::MainWindow()
{
    return m_pHost != NULL ? m_pHost->GetMainWindow() : NULL;
}

// Posted rather than sent, so the command runs after the current click handler returns. A high
// word of 1 gives it the notification code an accelerator would carry.
void CDlgMainToolbar::PostMainCommand(UINT nID)
{
    CWnd* pMain = MainWindow();
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        pMain->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 1), 0);
}

// Does nothing before the button is subclassed. The invalidate makes the owner-drawn button
// repaint with its new text.
void CDlgMainToolbar::SetCaption(CSkinButton& button, const char* pszKey)
{
    if (button.GetSafeHwnd() == NULL)
        return;
    button.SetWindowText(GetLangString(pszKey));
    button.Invalidate();
}

// If subclassing fails, the button keeps no bitmaps or caption. Buttons without a caption key get
// only their pictures.
void CDlgMainToolbar::SetupButton(CSkinButton& button, UINT nID, const int nBitmaps[7], const char* pszCaptionKey,
                                  int nCaptionX)
{
    if (!button.SubclassDlgItem(nID, this))
        return;
    button.SetBitmaps(nBitmaps[0], nBitmaps[1], nBitmaps[2], nBitmaps[3], nBitmaps[4], nBitmaps[5], nBitmaps[6]);
    if (pszCaptionKey == NULL)
        return;
    // The caption's x varies per button; its y is always 18.
    button.SetCaptionPos(nCaptionX, 18);
    // The first three text colours are white and the fourth is grey.
    button.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0xC0, 0xC0, 0xC0));
    // The third font is the plain UI font; the other three are the toolbar's font, one unit
    // larger.
    button.SetFonts(&m_fontToolbar, &m_fontToolbar, &g_fontUI, &m_fontToolbar);
    button.SetWindowText(GetLangString(pszCaptionKey));
}

// The order matters: m_fontToolbar must exist before SetupButton hands it to the buttons, and
// m_nHeight must be known before the final OnSize call.
BOOL CDlgMainToolbar::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateUIFont();
    LOGFONT lf;
    if (g_fontUI.GetSafeHandle() != NULL && g_fontUI.GetLogFont(&lf))
    {
        // The height grows by one in magnitude and keeps its sign: -12 becomes -13, and 12 becomes
        // 13.
        lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - 1 : lf.lfHeight + 1;
        m_fontToolbar.CreateFontIndirect(&lf);
    }
    ApplyDlgLangText(m_hWnd, IDD);

    LoadSkinInto(m_bmpBack, 221);
    // Stays zero when the background bitmap is missing, and OnSize then never lays anything out.
    m_nHeight = BitmapSize(m_bmpBack).cy;
    // Both flags read 0 when the key or the file is missing; GatherMenuState copies them into the
    // menu state.
    m_bMultiSkin = ::GetPrivateProfileIntA("MultiSkins", "bMultiSkin", 0, g_strConfigIni);
    m_bLeader = ::GetPrivateProfileIntA("OEMVersion", "bLeader", 0, g_strConfigIni);

    // If the menu bar cannot be created, no entries are added. Later code checks its handle before
    // using it.
    if (m_menuBar.Create(0, 0, this, IDC_TB_MENUBAR))
    {
        m_menuBar.AddItem(GetLangString("IDS_SYSTEM"));
        m_menuBar.AddItem(GetLangString("IDS_CONF_FUNC"));
        m_menuBar.AddItem(GetLangString("IDS_CONF_MANAGE"));
        m_menuBar.AddItem(GetLangString("IDS_LAYOUT"));
    }

    SetupButton(m_btnMinimize, IDC_TB_MINIMIZE, kMinimize, NULL, 0);
    SetupButton(m_btnMaximize, IDC_TB_MAXIMIZE, kMaximize, NULL, 0);
    // Unchecked, so the maximize button starts with its normal pictures.
    m_btnMaximize.SetCheck(FALSE);
    SetupButton(m_btnClose, IDC_TB_CLOSE, kClose, NULL, 0);
    SetupButton(m_btnExitGroup, IDC_TB_EXIT_CHAT_GROUP, kExitGroup, "IDS_TOOLTIP_EXIT_CHATGROUP", 30);
    m_btnExitGroup.SetCheck(FALSE);
    // The exit-group button stays hidden until SetSpeakState finds a private speak; it shares the
    // speak button's slot.
    m_btnExitGroup.ShowWindow(SW_HIDE);
    SetupButton(m_btnSpeak, IDC_TB_SPEAK, kSpeak, "IDS_TOOLTIP_SPEAKER", 30);
    m_btnSpeak.SetCheck(FALSE);
    SetupButton(m_btnPresenter, IDC_TB_PRESENTER, kPresenter, "IDS_TOOLTIP_PRE", 33);
    m_btnPresenter.SetCheck(FALSE);
    SetupButton(m_btnShareDoc, IDC_TB_SHARE_DOC, kShareDoc, "IDS_TOOLTIP_BTNUPLOAD", 33);
    SetupButton(m_btnSwitchDisplay, IDC_TB_SWITCH_DISPLAY, kSwitch, "IDS_TOOLTIP_SWITCH", 33);
    SetupButton(m_btnRecord, IDC_TB_RECORD, kRecord, "IDS_TOOLTIP_RECORD", 33);
    // Here a checked record button means "not recording", since ShowRecording sets the check to
    // !bRecording.
    m_btnRecord.SetCheck(TRUE);
    SetupButton(m_btnFullLayout, IDC_TB_FULL_LAYOUT, kFull, "IDS_TOOLTIP_FULL", 33);
    SetupButton(m_btnWindowLayout, IDC_TB_WINDOW_LAYOUT, kWindowLayout, "IDS_TOOLTIP_WLAYOUT", 33);

    LoadLogo();
    LoadSkinInto(m_bmpRightEnd, 223);

    // Document sharing stays off when there is no host, no options, or bDocShare is zero.
    const ConfOptions* pOptions = m_pHost != NULL ? m_pHost->GetConfOptions() : NULL;
    if (pOptions == NULL || pOptions->bDocShare == 0)
        m_btnShareDoc.EnableWindow(FALSE);

    BuildMenus();
    CRect rc;
    GetClientRect(&rc);
    // WM_SIZE from dialog creation arrived while m_nHeight was still zero and OnSize skipped it,
    // so the first layout is done here.
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

// A missing or unreadable file leaves m_bmpLogo empty, and OnEraseBkgnd then draws no logo.
void CDlgMainToolbar::LoadLogo()
{
    m_bmpLogo.DeleteObject();
    // The skin's picture files sit under the program directory.
    CString strPath;
    // g_strAppDir is joined directly to the path, so it must end with a separator. With skin index
    // 2 the file is skins\skins2\Logo.bmp under it.
    strPath.Format("%sskins\\skins%d\\Logo.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    HBITMAP hLogo =
        (HBITMAP)::LoadImageA(NULL, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hLogo != NULL)
        m_bmpLogo.Attach(hLogo);
}

BOOL CDlgMainToolbar::PreTranslateMessage(MSG* pMsg)
{
    // The modeless toolbar never closes by keyboard.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    // Returning TRUE above swallows the key before IsDialogMessage can turn it into IDOK or
    // IDCANCEL.
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgMainToolbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The popups are tracked with the toolbar as owner (it measures their items); what is picked in them is
    // carried out by the main dialog, as a command of its own window (the main frame handles some of them
    // before the dialog's map). The toolbar handles no menu command itself.
    CWnd* pParent = GetParent();
    // A zero lParam means the command did not come from a child control, so it is a menu or
    // accelerator command. Button clicks carry the control's handle and fall through to the
    // message map. The parent is sent the command, so it has run before this returns.
    if (lParam == 0 && LOWORD(wParam) != 0 && pParent != NULL && pParent->GetSafeHwnd() != NULL)
    {
        pParent->SendMessage(WM_COMMAND, wParam, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

/////////////////////////////////////////////////////////////////////////////
// Own state and rules

void CDlgMainToolbar::SetUserType(uint8_t bType)
{
    // The new type takes effect at once through the rules.
    m_bUserType = bType;
    UpdateButtonStates();
}

void CDlgMainToolbar::SetConfMode(int nMode)
{
    // Only the low byte is kept; for example, 0x1203 becomes 3.
    m_nConfMode = nMode & 0xFF;
    UpdateButtonStates();
}

void CDlgMainToolbar::SetLeadState(uint8_t bState)
{
    // The rules decide whether the caption changes; a negative nCheck leaves the check as it is.
    // The lead state is stored even when the caption does not change.
    ToolbarCaption c = CToolbarRules::LeadCaption(bState);
    if (c.bChange)
    {
        SetCaption(m_btnPresenter, c.pszKey);
        if (c.nCheck >= 0)
            m_btnPresenter.SetCheck(c.nCheck);
    }
    m_bLeadState = bState;
    UpdateButtonStates();
}

void CDlgMainToolbar::SetSpeakState(uint8_t bState)
{
    // Before the window exists nothing is stored, so m_bSpeakState keeps its old value.
    if (m_hWnd == NULL)
        return;
    // In a private speak the exit-group button takes the speak button's place. The state is not
    // stored then, nor when the rules report no change.
    if (m_pHost != NULL && m_pHost->HasMainFrame() && m_pHost->IsInPrivateSpeak())
    {
        m_btnExitGroup.ShowWindow(SW_SHOW);
        m_btnSpeak.ShowWindow(SW_HIDE);
        return;
    }
    m_btnExitGroup.ShowWindow(SW_HIDE);
    m_btnSpeak.ShowWindow(SW_SHOW);
    ToolbarCaption c = CToolbarRules::SpeakCaption(bState);
    if (!c.bChange)
        return;
    SetCaption(m_btnSpeak, c.pszKey);
    if (c.nCheck >= 0)
        m_btnSpeak.SetCheck(c.nCheck);
    m_bSpeakState = bState;
}

void CDlgMainToolbar::EnableSpeakButton(BOOL bEnable)
{
    if (m_btnSpeak.GetSafeHwnd() != NULL)
        m_btnSpeak.EnableWindow(bEnable);
    // Stored even before the button exists, so GatherMenuState still reports it to the menus.
    m_bSpeakEnabled = bEnable;
}

void CDlgMainToolbar::EnableRecordButton(BOOL bEnable)
{
    // Never in a room without conference recording (bit 1 of the options' byte 18), whatever the permission.
    const ConfOptions* pOptions = m_pHost != NULL ? m_pHost->GetConfOptions() : NULL;
    // For example, bFlags18 = 0x05 has bit 0x02 clear, so the button is disabled even when the
    // caller passed TRUE.
    if (pOptions == NULL || (pOptions->bFlags18 & 0x02) == 0)
        bEnable = FALSE;
    if (m_btnRecord.GetSafeHwnd() != NULL)
        m_btnRecord.EnableWindow(bEnable);
}

void CDlgMainToolbar::ShowRecording(BOOL bRecording)
{
    if (m_btnRecord.GetSafeHwnd() == NULL)
        return;
    // The inverted check shows the latched pictures while recording.
    m_btnRecord.SetCheck(!bRecording);
    SetCaption(m_btnRecord, bRecording ? "IDS_TOOLTIP_UNRECORD" : "IDS_TOOLTIP_RECORD");
}

// Only the switch, full-layout, record and window-layout buttons and the host's chat button and
// address bar follow these rules; speak, presenter and share are set elsewhere.
void CDlgMainToolbar::UpdateButtonStates()
{
    if (m_hWnd == NULL)
        return;
    // Defaults used without a host: recording not allowed, no option bits, and wall mode -1.
    BOOL bRecordAllowed = FALSE;
    uint8_t bOptions18 = 0;
    int nWallMode = -1;
    if (m_pHost != NULL)
    {
        bRecordAllowed = m_pHost->IsRecordAllowed();
        const ConfOptions* pOptions = m_pHost->GetConfOptions();
        bOptions18 = pOptions != NULL ? pOptions->bFlags18 : 0;
        nWallMode = m_pHost->GetSecondDisplayWallMode();
    }
    ToolbarEnables e =
        CToolbarRules::Enables(m_nConfMode, m_bUserType, m_bLeadState, bRecordAllowed, bOptions18, nWallMode);
    m_btnSwitchDisplay.EnableWindow(e.bSwitchDisplay);
    m_btnFullLayout.EnableWindow(e.bFullLayout);
    m_btnRecord.EnableWindow(e.bRecord);
    m_btnWindowLayout.EnableWindow(e.bWindowLayout);
    if (m_pHost != NULL)
    {
        m_pHost->EnableChatButton(e.bChatButton);
        m_pHost->EnableWebAddressBar(e.bAddressBar);
    }
}

void CDlgMainToolbar::UpdateLangText()
{
    // The menus are rebuilt first, so the menu bar's texts match the new language.
    BuildMenus();
    UpdateCaptions();
}

// Re-applies the stored speak and lead states so their captions are fetched again in the current
// language.
void CDlgMainToolbar::UpdateCaptions()
{
    SetSpeakState(m_bSpeakState);
    SetLeadState(m_bLeadState);
    SetCaption(m_btnShareDoc, "IDS_TOOLTIP_BTNUPLOAD");
    OnRecordStateChanged(0);
    SetCaption(m_btnSwitchDisplay, "IDS_TOOLTIP_SWITCH");
    SetChatAreaFlag(m_bChatAreaFlag);
    SetCaption(m_btnFullLayout, "IDS_TOOLTIP_FULL");
    SetCaption(m_btnWindowLayout, "IDS_TOOLTIP_WLAYOUT");
    BOOL bRecording = m_pHost != NULL && m_pHost->IsRecording();
    // The host's current recording state decides the record caption, after the calls above.
    SetCaption(m_btnRecord, bRecording ? "IDS_TOOLTIP_UNRECORD" : "IDS_TOOLTIP_RECORD");
    if (m_menuBar.GetSafeHwnd() != NULL)
        m_menuBar.UpdateTexts();
}

// LoadLogo builds its path from g_nSkinIndex, so the index must be changed before this is called.
// The erasing invalidate repaints the background, logo and right end from the new bitmaps.
void CDlgMainToolbar::ReloadSkin()
{
    m_menuBar.ReloadBitmaps();
    CSkinButton* buttons[] = {&m_btnMinimize, &m_btnClose, &m_btnMaximize, &m_btnShareDoc, &m_btnExitGroup,
                              &m_btnSpeak, &m_btnPresenter, &m_btnRecord, &m_btnWindowLayout, &m_btnFullLayout,
                              &m_btnSwitchDisplay};
    for (CSkinButton* p : buttons)
    {
        p->LoadBitmaps();
        if (p->GetSafeHwnd() != NULL)
            p->Invalidate();
    }
    LoadLogo();
    LoadSkinInto(m_bmpRightEnd, 223);
    LoadSkinInto(m_bmpBack, 221);
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

/////////////////////////////////////////////////////////////////////////////
// Menus

ToolbarMenuState CDlgMainToolbar::GatherMenuState()
{
    // The host fills the state first; the toolbar's own flags then overwrite their fields, and
    // GLVer is read from the ini on every call.
    ToolbarMenuState state;
    if (m_pHost != NULL)
        m_pHost->GetMenuState(state);
    state.bMultiSkin = m_bMultiSkin;
    state.bLeader = m_bLeader;
    state.bSpeakButtonEnabled = m_bSpeakEnabled;
    state.nSkinIndex = g_nSkinIndex;
    state.nGLVer = ::GetPrivateProfileIntA("OEMVersion", "GLVer", 0, g_strConfigIni);
    return state;
}

void CDlgMainToolbar::BuildMenus()
{
    m_menus.Build(GatherMenuState());
}

void CDlgMainToolbar::TrackMenu(BCMenu& menu, int x, int y)
{
    // The toolbar is the owner, so the menu's measure messages and picked commands come here;
    // OnCommand forwards the commands.
    menu.TrackPopupMenu(0, x, y, this);
}

LRESULT CDlgMainToolbar::OnMenuBarSelect(WPARAM wParam, LPARAM)
{
    CMenuBar::SetPopupOpen(TRUE);
    int nEntry = (int)wParam;
    // Entries outside the system-to-layout range open no popup.
    if (nEntry < CToolbarMenus::ENTRY_SYSTEM || nEntry > CToolbarMenus::ENTRY_LAYOUT)
        return 0;
    CRect rc;
    // The rectangle for item -1 is tried first and the entry's own rectangle only if that fails.
    // The popup opens at the left-bottom corner, just below the item.
    if (!m_menuBar.GetItemRect(rc, -1) && !m_menuBar.GetItemRect(rc, nEntry))
        return 0;
    BCMenu* pMenu = m_menus.Prepare(nEntry, GatherMenuState());
    if (pMenu != NULL)
        TrackMenu(*pMenu, rc.left, rc.bottom);
    return 0;
}

void CDlgMainToolbar::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    HMENU hLanguage = m_menus.GetLanguageMenu();
    // For a submenu item the itemID holds the submenu's handle, so only the language submenu's own
    // entry gets height 22. Every other item goes to the default measuring.
    if (lpMIS->CtlType == ODT_MENU && hLanguage != NULL && lpMIS->itemID == (UINT)(UINT_PTR)hLanguage)
    {
        lpMIS->itemHeight = 22;
        return;
    }
    CDialog::OnMeasureItem(nIDCtl, lpMIS);
}

/////////////////////////////////////////////////////////////////////////////
// Layout and background

void CDlgMainToolbar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Skipped until the background height is known; see OnInitDialog.
    if (m_nHeight == 0)
        return;
    // The order close, maximize, minimize must match the Layout widths and its nWindowButtonX
    // indices. A button without a window counts as width 0.
    CSkinButton* windowButtons[3] = {&m_btnClose, &m_btnMaximize, &m_btnMinimize};
    int nWidths[3];
    for (int i = 0; i < 3; i++)
    {
        nWidths[i] = 0;
        CRect rc;
        if (windowButtons[i]->GetSafeHwnd() != NULL)
        {
            windowButtons[i]->GetWindowRect(&rc);
            nWidths[i] = rc.Width();
        }
    }
    CRect rcBar(0, 0, 0, 0);
    if (m_menuBar.GetSafeHwnd() != NULL)
        m_menuBar.GetWindowRect(&rcBar);
    ToolbarLayout layout = CToolbarRules::Layout(cx, rcBar.Width(), nWidths);
    for (int i = 0; i < 3; i++)
        if (windowButtons[i]->GetSafeHwnd() != NULL)
            windowButtons[i]->SetWindowPos(NULL, layout.nWindowButtonX[i], CToolbarRules::WINDOW_BUTTON_TOP, 0, 0,
                                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_menuBar.GetSafeHwnd() != NULL)
        m_menuBar.SetWindowPos(NULL, layout.nMenuBarX, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nButtonGap = layout.nGap;
    CSkinButton* mainButtons[7] = {&m_btnSpeak, &m_btnPresenter, &m_btnShareDoc, &m_btnSwitchDisplay,
                                   &m_btnRecord, &m_btnFullLayout, &m_btnWindowLayout};
    for (int i = 0; i < 7; i++)
    {
        // The exit-group button gets the speak button's slot, so whichever of the two is shown
        // sits in the same place.
        if (i == 0 && m_btnExitGroup.GetSafeHwnd() != NULL)
            m_btnExitGroup.MoveWindow(layout.nLeft[0], CToolbarRules::BUTTON_TOP, layout.nButtonWidth,
                                      CToolbarRules::BUTTON_HEIGHT);
        if (mainButtons[i]->GetSafeHwnd() != NULL)
            mainButtons[i]->MoveWindow(layout.nLeft[i], CToolbarRules::BUTTON_TOP, layout.nButtonWidth,
                                       CToolbarRules::BUTTON_HEIGHT);
    }
}

BOOL CDlgMainToolbar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_bmpBack.GetSafeHandle() != NULL)
    {
        // A pattern brush tiles the background bitmap over the whole client area.
        CBrush brush(&m_bmpBack);
        pDC->FillRect(&rc, &brush);
    }
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CSize szLogo = BitmapSize(m_bmpLogo);
    if (szLogo.cx > 0)
    {
        CBitmap* pOld = dcMem.SelectObject(&m_bmpLogo);
        pDC->BitBlt(0, 0, szLogo.cx, szLogo.cy, &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
    }
    CSize szRight = BitmapSize(m_bmpRightEnd);
    if (szRight.cx > 0)
    {
        // At the right end of the main window's client area (the toolbar spans it).
        int nWidth = rc.Width();
        CWnd* pMain = MainWindow();
        if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        {
            CRect rcMain;
            pMain->GetClientRect(&rcMain);
            nWidth = rcMain.Width();
        }
        CBitmap* pOld = dcMem.SelectObject(&m_bmpRightEnd);
        pDC->BitBlt(nWidth - szRight.cx, 0, szRight.cx, szRight.cy, &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
    }
    // TRUE tells Windows the background is erased; WS_CLIPCHILDREN keeps the painting off the
    // child controls.
    return TRUE;
}

void CDlgMainToolbar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd* pMain = MainWindow();
    // A drag only starts when the main window is neither maximised nor covering the full work
    // area.
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL && !pMain->IsZoomed() &&
        !(m_pHost != NULL && m_pHost->IsFullWorkArea()))
    {
        // Let the system drag the main window as by its caption.
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        // WM_NCLBUTTONDOWN with HTCAPTION starts the system's move loop on the main window. It is
        // posted, so the toolbar's own handler finishes first.
        pMain->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgMainToolbar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    // A double click on the toolbar background acts like the maximize button.
    ToggleMaximize();
}

void CDlgMainToolbar::ToggleMaximize()
{
    CWnd* pMain = MainWindow();
    if (m_pHost == NULL || pMain == NULL || pMain->GetSafeHwnd() == NULL)
        return;
    // The thick frame is toggled before the step is chosen. The step depends on the full-work-area
    // flag, the first-maximize flag and whether the main window is zoomed.
    m_pHost->ToggleThickFrame();
    switch (CToolbarRules::MaximizeStep(m_pHost->IsFullWorkArea(), m_pHost->IsFirstMaximize(), pMain->IsZoomed()))
    {
    case TB_MAX_FIT_920:
        // A fixed 920 x 690 window, centred. Checked means not maximised here, and every maximize
        // step below clears the check.
        pMain->SetWindowPos(NULL, 0, 0, 920, 690, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pHost->SetFullWorkArea(FALSE);
        pMain->CenterWindow();
        m_btnMaximize.SetCheck(TRUE);
        break;
    case TB_MAX_FIRST:
        pMain->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        m_pHost->SetFirstMaximize(FALSE);
        m_btnMaximize.SetCheck(FALSE);
        break;
    case TB_MAX_RESTORE:
        pMain->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        m_btnMaximize.SetCheck(TRUE);
        break;
    case TB_MAX_MAXIMIZE:
        pMain->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        m_btnMaximize.SetCheck(FALSE);
        break;
    }
}

/////////////////////////////////////////////////////////////////////////////
// Button commands

void CDlgMainToolbar::OnSpeak()
{
    IConfCommand* pCommand = m_pHost != NULL ? m_pHost->GetConfCommand() : NULL;
    // Without a command interface the click does nothing.
    if (pCommand != NULL)
        pCommand->RequestSpeek();
}

void CDlgMainToolbar::OnPresenter()
{
    IConfCommand* pCommand = m_pHost != NULL ? m_pHost->GetConfCommand() : NULL;
    if (pCommand == NULL)
        return;
    ConfUserInfo info;
    // Zeroed so any field GetOwnUserInfo leaves unset reads zero.
    memset(&info, 0, sizeof(info));
    // Without an own record nothing is asked.
    if (!pCommand->GetOwnUserInfo(&info))
        return;
    // The user's own lead state decides whether the click obtains or abandons leading.
    if (CToolbarRules::ShouldObtainLeading(info.bLeadState))
        pCommand->ObtainLeading();
    else
        pCommand->AbandonLeading();
}

void CDlgMainToolbar::OnShareDoc()
{
    // Nothing opens when ResetDocumentShare returns 0.
    if (m_pHost == NULL || m_pHost->ResetDocumentShare() == 0)
        return;
    uint8_t bConfMode = 0, bLead = 0;
    m_pHost->GetLoginState(bConfMode, bLead);
    // The login state's conference mode and lead flag decide whether the whiteboard is offered.
    m_pHost->ShowDocumentOpen(CToolbarRules::WhiteboardAllowed(bConfMode, bLead));
}

void CDlgMainToolbar::OnSwitchDisplay()
{
    if (m_pHost != NULL)
        m_pHost->ShowCmdPanel(2, 5);
}

void CDlgMainToolbar::OnRecord()
{
    if (m_pHost == NULL)
        return;
    // The same button starts or stops recording, depending on the host's state at the click.
    if (m_pHost->IsRecording())
        m_pHost->StopConfRecordCmd();
    else
        m_pHost->StartConfRecordCmd();
}

void CDlgMainToolbar::OnFullLayout()
{
    PostMainCommand(ID_TB_LAYOUT_FULL);
}

void CDlgMainToolbar::OnWindowLayout()
{
    if (m_pHost != NULL)
        m_pHost->ShowCmdPanel(1, 5);
}

BOOL CDlgMainToolbar::ConfirmLeaveGroup()
{
    // A modal OK/Cancel prompt owned by the main window; only OK leaves the group.
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_PC_EXIT_GROUP"), 0, PROMPT_OKCANCEL,
                   MainWindow(), "");
    return dlg.DoModal() == IDOK;
}

void CDlgMainToolbar::OnExitGroup()
{
    if (m_pHost == NULL)
        return;
    // The prompt appears only when the rules say the group size needs it; cancelling keeps the
    // user in the group.
    if (CToolbarRules::AskBeforeLeavingGroup(m_pHost->GetOwnGroupSize()) && !ConfirmLeaveGroup())
        return;
    m_pHost->ExitPrivateSpeak();
}

void CDlgMainToolbar::OnMinimize()
{
    // The convert dialog is hidden before the main window is minimised.
    if (m_pHost != NULL)
        m_pHost->HideConvertDlg();
    CWnd* pMain = MainWindow();
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        pMain->ShowWindow(SW_MINIMIZE);
}

void CDlgMainToolbar::OnMaximize()
{
    ToggleMaximize();
}

void CDlgMainToolbar::OnClose()
{
    // The main window's close handling asks for confirmation.
    CWnd* pMain = MainWindow();
    // The close is sent, so the main window's handling, confirmation included, finishes before
    // this returns.
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        pMain->SendMessage(WM_CLOSE);
}

void CDlgMainToolbar::OnHiddenTraining()
{
    if (m_pHost == NULL)
        return;
    // The chat area is hidden before the training layout is applied.
    m_pHost->ShowChatArea(0);
    m_pHost->LayoutTraining(1);
}

void CDlgMainToolbar::OnHiddenDefaultUI()
{
    if (m_pHost != NULL)
        m_pHost->SetDefaultUI();
}

void CDlgMainToolbar::OnHiddenLayout4()
{
    PostMainCommand(ID_TB_LAYOUT_4);
}

void CDlgMainToolbar::OnHiddenOptions()
{
    PostMainCommand(ID_TB_OPTION);
}

void CDlgMainToolbar::OnHiddenRecord()
{
    // Start or stop is chosen from the host's recording state at the moment of the click.
    PostMainCommand(m_pHost != NULL && m_pHost->IsRecording() ? ID_TB_STOP_RECORD : ID_TB_START_RECORD);
}
