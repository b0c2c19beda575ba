// CDlgChat: the text chat panel: histories, recipient list, sending and receiving DM_CHAT, applause.
#include "DlgChat.h"

#include <afxdlgs.h>
#include <mmsystem.h>
#include <richedit.h>
#include <string.h>
#include <vector>
#include "ChatPanelLayout.h"
#include "ChatRecipients.h"
#include "DataMessage.h"
#include "DataPayloads.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "SkinScrollFrame.h"
#include "TickSource.h"
#include "UIFont.h"

namespace
{
// Starts the sound and returns at once; it is the default of the replaceable static sound hook.
void PlaySoundAsync(const char* pszFile)
{
    sndPlaySoundA(pszFile, SND_ASYNC);
}

// Copies the language string into a std::string, so callers can hand c_str() to a control within
// the same expression.
std::string Lang(const char* pszKey)
{
    return (LPCSTR)GetLangString(pszKey);
}

// Builds a path next to the running executable. For a module path "D:\x\app.exe" and the name
// "clapping.wav", everything after the last backslash is cut, giving "D:\x\clapping.wav". The
// buffer is zeroed and GetModuleFileNameA gets one byte less than its size, so the last byte stays
// zero.
CString ProgramFile(const char* pszName)
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, sizeof(szPath) - 1);
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash != NULL)
        pSlash[1] = 0;
    return CString(szPath) + pszName;
}

// The header "sender to target": the language format with two %s, anything else in it shown as text.
CString SayTo(const CString& strSender, const CString& strTarget)
{
    // For a format "%s to %s:", sender "Alice" and target "All", the loop gives "Alice to All:".
    // Only the first two "%s" are filled. A third one, a lone "%" or a sequence such as "%d" is
    // copied as it stands, so the output only ever takes the two given strings.
    CString strFormat = GetLangString("IDS_SAYTO");
    CString strOut;
    int nField = 0;
    for (int i = 0; i < strFormat.GetLength(); i++)
    {
        if (strFormat[i] == '%' && i + 1 < strFormat.GetLength() && strFormat[i + 1] == 's' && nField < 2)
        {
            strOut += nField++ == 0 ? strSender : strTarget;
            // Skips the 's' of the field just filled.
            i++;
        }
        else
            strOut += strFormat[i];
    }
    return strOut;
}
} // namespace

// The time the last applause was sent, shared by every panel in the process, so the applause
// interval holds across instances.
DWORD CDlgChat::s_dwLastClapSent = 0;
// A replaceable sound player; OnClap plays no sound when it is NULL.
CDlgChat::PlaySoundFn CDlgChat::s_pfnPlaySound = PlaySoundAsync;

BEGIN_MESSAGE_MAP(CDlgChat, CShellPanel)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_COLOR_PICKED, OnColorPicked)
END_MESSAGE_MAP()

CDlgChat::CDlgChat(IConfCommand* pCommand, CWnd* pParent)
    : CShellPanel("CDlgChat", IDD), m_crText(RGB(0, 0, 255)), m_nTab(TAB_CHAT), m_pCommand(pCommand),
      m_pHost(NULL), m_hTopStrip(NULL), m_hBottomStrip(NULL), m_hScroll(NULL), m_bScrollAttached(false),
      m_bLaidCompact(false)
{
    // The parent is given again when the window is created.
    (void)pParent;
    // The outgoing DM_CHAT buffer, reused by every send.
    memset(m_sendBuf, 0, sizeof(m_sendBuf));
    m_sizePane.cx = m_sizePane.cy = 0;
    // The strips are loaded here and again by LoadSkinBitmaps; the scroll bitmap is first loaded
    // in OnInitDialog.
    m_hTopStrip = LoadSkinBitmap(IDB_TOP_STRIP);
    m_hBottomStrip = LoadSkinBitmap(IDB_BOTTOM_STRIP);
}

CDlgChat::~CDlgChat()
{
    FreeSkinBitmaps();
}

void CDlgChat::FreeSkinBitmaps()
{
    // Deletes each skin bitmap the panel holds and clears its handle, so a later call (from
    // LoadSkinBitmaps, then the destructor) deletes nothing twice.
    HBITMAP* apBitmaps[] = {&m_hTopStrip, &m_hBottomStrip, &m_hScroll};
    for (HBITMAP* p : apBitmaps)
    {
        if (*p != NULL)
            ::DeleteObject(*p);
        *p = NULL;
    }
}

void CDlgChat::LoadSkinBitmaps()
{
    // Frees the old handles first, so a skin reload does not keep the previous bitmaps.
    FreeSkinBitmaps();
    m_hTopStrip = LoadSkinBitmap(IDB_TOP_STRIP);
    m_hBottomStrip = LoadSkinBitmap(IDB_BOTTOM_STRIP);
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
}

// The skin's pictures and colours on the buttons, the input line and the recipient list.
void CDlgChat::SkinControls()
{
    // The send and hide buttons share the same four button pictures; the colour button is given no
    // disabled picture.
    m_btnSend.SetBitmaps(IDB_BUTTON, IDB_BUTTON_PRESSED, IDB_BUTTON_HOVER, IDB_BUTTON_DISABLED);
    m_btnHide.SetBitmaps(IDB_BUTTON, IDB_BUTTON_PRESSED, IDB_BUTTON_HOVER, IDB_BUTTON_DISABLED);
    m_btnColor.SetBitmaps(IDB_COLOR, IDB_COLOR_PRESSED, IDB_COLOR_HOVER);
    m_input.SetBorderColor(g_crLineCol);
    m_recipients.SetBorderColor(g_crLineCol);
}

BOOL CDlgChat::OnInitDialog()
{
    CShellPanel::OnInitDialog();
    AfxInitRichEdit();
    ApplyDlgLangText(m_hWnd, IDD);
    ModifyStyle(0, WS_CLIPCHILDREN);
    CreateUIFont();
    m_font.CreatePointFont(90, "SimSun");
    const CRect rc(0, 0, 10, 10);
    // Both panes are read-only multi-line rich edits that scroll themselves. Only the chat pane
    // starts visible, which matches m_nTab.
    const DWORD dwPane = WS_CHILD | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    m_chatPane.Create(dwPane | WS_VISIBLE, rc, this, IDC_CHAT_PANE);
    m_systemPane.Create(dwPane, rc, this, IDC_SYSTEM_PANE);
    const DWORD dwOwnerDrawn = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    m_btnTabChat.Create(Lang("IDS_CHAT").c_str(), dwOwnerDrawn, rc, this, IDC_TAB_CHAT);
    m_btnTabSystem.Create(Lang("IDS_SYS").c_str(), dwOwnerDrawn, rc, this, IDC_TAB_SYSTEM);
    m_btnTabChat.SetBitmaps(IDB_TAB_CHAT_DOWN, IDB_TAB_CHAT_UP);
    m_btnTabSystem.SetBitmaps(IDB_TAB_SYSTEM_DOWN, IDB_TAB_SYSTEM_UP);
    m_btnTabChat.SetCaption(Lang("IDS_CHAT").c_str());
    m_btnTabSystem.SetCaption(Lang("IDS_SYS").c_str());
    // The list is created 200 high, its height with the list dropped; LayoutControls later gives
    // it only its closed height.
    m_recipients.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 80, 200), this,
                        IDC_RECIPIENTS);
    m_input.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, IDC_INPUT);
    m_input.SetLimitText(INPUT_LIMIT);
    m_btnSend.Create(Lang("IDS_BTNSEND").c_str(), dwOwnerDrawn, rc, this, IDC_SEND);
    m_btnHide.Create(Lang("IDS_HIDECHAT").c_str(), dwOwnerDrawn, rc, this, IDC_HIDE);
    m_btnColor.Create("COR", dwOwnerDrawn, rc, this, IDC_COLOR);
    m_btnClap.Create(Lang("IDS_CLAPPING").c_str(), dwOwnerDrawn, rc, this, IDC_CLAP);
    m_btnSend.ShowCaptionAligned(TRUE, DT_CENTER);
    m_btnHide.ShowCaptionAligned(TRUE, DT_CENTER);
    // The colour swatch is created hidden and reports picks to this panel as WM_COLOR_PICKED,
    // handled by OnColorPicked.
    m_swatch.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 22, 22), this, IDC_SWATCH);
    m_swatch.SetNotifyWnd(this);
    m_swatch.ShowWindow(SW_HIDE);
    CWnd* apFont[] = {&m_chatPane, &m_systemPane, &m_recipients, &m_input, &m_btnClap};
    for (CWnd* p : apFont)
        p->SetFont(&m_font);
    // Index -1 sets the height of the closed selection field, index 0 the height of the list
    // items.
    m_recipients.SetItemHeight(-1, 14);
    m_recipients.SetItemHeight(0, 17);
    m_chatPane.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_systemPane.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    SkinControls();
    m_nTab = TAB_CHAT;
    m_btnTabChat.SetDown();
    m_btnTabSystem.SetUp();
    m_crText = RGB(0, 0, 255);
    // Makes the send button the default, so the dialog manager's Enter command resolves to
    // sending.
    SendMessage(DM_SETDEFID, IDC_SEND, 0);
    // Fills the list as for a chair or presenter with permission 0, until UpdateRecipients
    // supplies the real role and permission.
    InitRecipients();
    // A one-shot timer that pushes the text colour to the swatch once the message loop runs (see
    // OnTimer).
    SetTimer(TIMER_SWATCH, TIMER_SWATCH_MS, NULL);
    // Applause at first: the room allows it and the own user is an operator.
    const ConfOptions* pOptions = m_pHost != NULL ? m_pHost->GetConfOptions() : NULL;
    // Without a host, or before login when there are no options, applause starts disabled.
    // UpdateRecipients later sets it from the role alone.
    SetClapEnabled(pOptions != NULL && (pOptions->bFlags19 & 0x08) != 0 && m_pHost->IsOperator());
    CRect rcClient;
    GetClientRect(&rcClient);
    // This first layout also attaches the skin scroll bars, since m_bScrollAttached is still
    // false.
    LayoutControls(rcClient.Width(), rcClient.Height());
    return TRUE;
}

BOOL CDlgChat::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Handles clicks of the panel's buttons and commands with no control window (lParam 0).
    // Everything else goes to the base panel.
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0)
    {
        switch (LOWORD(wParam))
        {
        case IDC_SEND:
        case IDOK:
            OnSend();
            return TRUE;
        case IDC_CLAP:
            OnClap();
            return TRUE;
        case IDC_COLOR:
            OnPickColor();
            return TRUE;
        case IDC_TAB_CHAT:
            OnShowChatTab();
            return TRUE;
        case IDC_TAB_SYSTEM:
            OnShowSystemTab();
            return TRUE;
        case IDC_HIDE:
            OnToggleChatArea();
            return TRUE;
        case IDCANCEL:
            return TRUE; // Escape never closes the panel
        default:
            break;
        }
    }
    return CShellPanel::OnCommand(wParam, lParam);
}

BOOL CDlgChat::PreTranslateMessage(MSG* pMsg)
{
    // Only key-downs in the input line are taken. Enter sends at once; Escape is swallowed so it
    // cannot close the panel.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_input.GetSafeHwnd())
    {
        if (pMsg->wParam == VK_RETURN)
        {
            OnSend();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE)
            return TRUE;
    }
    return CShellPanel::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------------------
// Recipients

void CDlgChat::FillRecipients(bool bChairOrPresenter, uint8_t bPermission)
{
    ConfUserInfo* pUsers = NULL;
    // Without a command interface, the list is built from no users and own id 0. The array from
    // CopyUserList is released with delete[] once the entries have been built.
    const int nUsers = m_pCommand != NULL ? m_pCommand->CopyUserList(&pUsers) : 0;
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_pCommand != NULL)
        m_pCommand->GetOwnUserInfo(&own);
    const std::vector<ChatRecipient> list = BuildChatRecipients(bChairOrPresenter, bPermission, pUsers, nUsers,
                                                                own.wUserID, Lang("IDS_ALL"), Lang("IDS_LEADERCHAIR"));
    delete[] pUsers;
    // The combo box is rebuilt from scratch and the selection falls back to the first entry. Each
    // item's data holds its target: 0 for all, 1 for chair and presenter, otherwise a user id.
    m_recipients.ResetContent();
    for (const ChatRecipient& r : list)
    {
        const int n = m_recipients.AddString(r.strLabel.c_str());
        m_recipients.SetItemData(n, r.wTarget);
    }
    m_recipients.SetCurSel(0);
}

void CDlgChat::InitRecipients()
{
    FillRecipients(true, 0);
}

void CDlgChat::UpdateRecipients(uint8_t bFlags)
{
    Record("UpdateRecipients %u", bFlags);
    if (m_recipients.GetSafeHwnd() == NULL)
        return;
    // Being chair or presenter enables the list and the applause button. Losing the role disables
    // applause but leaves the list's enabled state as it was.
    const bool bOperator = m_pHost != NULL && m_pHost->IsPresenterOrChair();
    if (bOperator)
        m_recipients.EnableWindow(TRUE);
    SetClapEnabled(bOperator);
    FillRecipients(bOperator, bFlags);
}

void CDlgChat::AddRecipient(const ConfUserInfo& user)
{
    Record("AddRecipient %u %.64s", user.wUserID, user.szUserName);
    // A joining user is only appended when the chat mode allows private chat; it goes to the end
    // of the list, after the fixed entries.
    const uint8_t bPermission = m_pHost != NULL ? m_pHost->GetChatMode() : 0;
    if (m_recipients.GetSafeHwnd() == NULL || (bPermission & CHAT_ALLOW_PRIVATE) == 0)
        return;
    const int n = m_recipients.AddString(ChatUserName(user).c_str());
    m_recipients.SetItemData(n, user.wUserID);
}

void CDlgChat::RemoveRecipient(uint16_t wUserID)
{
    Record("RemoveRecipient %u", wUserID);
    if (m_recipients.GetSafeHwnd() == NULL)
        return;
    // Only the first entry whose item data equals the id is removed. If it was selected, the
    // selection moves to entry 0 before the delete. The second check selects entry 0 when nothing
    // is left selected.
    for (int i = 0; i < m_recipients.GetCount(); i++)
    {
        if ((uint16_t)m_recipients.GetItemData(i) != wUserID)
            continue;
        if (m_recipients.GetCurSel() == i)
            m_recipients.SetCurSel(0);
        m_recipients.DeleteString(i);
        if (m_recipients.GetCurSel() < 0)
            m_recipients.SetCurSel(0);
        return;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sending and receiving

void CDlgChat::OnSend()
{
    // Holds the input's text, cut to 1999 characters; the input itself is limited to INPUT_LIMIT.
    char szText[2000] = {0};
    if (m_input.GetSafeHwnd() == NULL)
        return;
    ::GetWindowTextA(m_input.GetSafeHwnd(), szText, sizeof(szText));
    if (szText[0] == 0)
        return;
    // While the conference is restored the line stays in the input, to be sent once it is back, and the user
    // is told that it was not sent.
    if (m_pCommand != NULL && m_pCommand->IsReconnecting())
    {
        CPromptDlg note(GetLangString("IDS_TOLVANE"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK, this,
                        CString());
        note.DoModal();
        return;
    }
    const int nSel = m_recipients.GetCurSel();
    // With no recipient selected, nothing is sent and the text stays in the input.
    if (nSel < 0)
        return;
    CString strLabel;
    m_recipients.GetLBText(nSel, strLabel);
    // The item data is the target passed to SendData; the label is only used for the local echo's
    // header.
    const uint16_t wTarget = (uint16_t)m_recipients.GetItemData(nSel);
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_pCommand != NULL)
        m_pCommand->GetOwnUserInfo(&own);

    // The codec turns the text into wide units. BuildChatMessage packs the colour and units into
    // m_sendBuf and returns the length used, or 0.
    const std::wstring strUnits = m_codec.Encode(szText);
    const size_t nLen = BuildChatMessage(m_crText, strUnits.data(), strUnits.size(), m_sendBuf, sizeof(m_sendBuf));
    // The own line is shown locally, under the own name, whatever BuildChatMessage returns; only a
    // nonzero length is sent.
    AddChatLine(ChatUserName(own).c_str(), strLabel, szText, m_crText);
    if (nLen > 0 && m_pCommand != NULL)
        m_pCommand->SendData(wTarget, DM_CHAT, m_sendBuf, (uint16_t)nLen);
    // After sending, the chat tab is brought forward and the input is cleared and focused for the
    // next line.
    ShowTab(TAB_CHAT);
    m_input.SetWindowText("");
    m_input.SetFocus();
}

void CDlgChat::OnChatMessage(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_pCommand != NULL)
        m_pCommand->GetOwnUserInfo(&own);
    std::string strTarget;
    const bool bTarget = ResolveChatTarget(wTarget, own, Lang("IDS_ALL"), &strTarget);
    CString strSender;
    bool bSender = false;
    // The sender's name comes from the recipient list, not the user list, so a sender id not
    // listed there leads to the error line.
    for (int i = 0; m_recipients.GetSafeHwnd() != NULL && i < m_recipients.GetCount(); i++)
    {
        if ((uint16_t)m_recipients.GetItemData(i) == wSender)
        {
            m_recipients.GetLBText(i, strSender);
            bSender = true;
            break;
        }
    }
    uint32_t crText = 0;
    std::wstring strUnits;
    // A line is shown only when three things hold: ResolveChatTarget says the message is for this
    // user, the sender is listed, and ReadChatMessage parses the colour and units. Any failure
    // writes the generic error to the system pane instead.
    if (bTarget && bSender && ReadChatMessage(pData, wLen, &crText, &strUnits))
    {
        // The units are turned back into text by the same codec that encodes outgoing lines.
        AddChatLine(strSender, strTarget.c_str(), m_codec.Decode(strUnits).c_str(), (COLORREF)crText);
        return;
    }
    AddSystemMessage(GetLangString("IDS_CHATMSGERR"));
}

void CDlgChat::AddChatLine(const CString& strSender, const CString& strTarget, const CString& strText, COLORREF crText)
{
    // The header and the text are each appended as a line of their own: the header in
    // HEADER_COLOR, the text in the message colour.
    const CString strHeader = SayTo(strSender, strTarget);
    AppendPaneText(HEADER_COLOR, strHeader, m_chatPane);
    AppendPaneText(crText, strText, m_chatPane);
    if (m_chatPane.GetSafeHwnd() != NULL)
        m_chatPane.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // While recording, four records are written in order: header colour (kind 1), text colour (2),
    // header string (3) and text string (4).
    if (m_pHost != NULL && m_pHost->IsRecording())
    {
        m_pHost->RecordChatValues(1, HEADER_COLOR);
        m_pHost->RecordChatValues(2, crText);
        m_pHost->RecordChatString(3, strHeader, strHeader.GetLength());
        m_pHost->RecordChatString(4, strText, strText.GetLength());
    }
}

void CDlgChat::AddSystemMessage(const CString& strText)
{
    Record("AddSystemMessage %s", (LPCSTR)strText);
    CString strPrefix;
    // The system pane gets a grey "prefix:" line, followed by the message as a red line.
    strPrefix.Format("%s:", (LPCSTR)GetLangString("IDS_SYSPOR"));
    AppendPaneText(RGB(50, 50, 50), strPrefix, m_systemPane);
    AppendPaneText(RGB(255, 0, 0), strText, m_systemPane);
    if (m_systemPane.GetSafeHwnd() != NULL)
        m_systemPane.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

void CDlgChat::AppendPaneText(COLORREF crText, const CString& strText, CRichEditCtrl& pane)
{
    if (pane.GetSafeHwnd() == NULL)
        return;
    // Positions in characters, as the pane counts them (a double-byte character and a line end are one).
    long nStart = 0, nEnd = 0, nIgnored = 0;
    // SetSel(-1, -1) puts the caret at the end, where the start of the new text is read. The text
    // and a line end are inserted without undo, and the new end is read the same way. The inserted
    // range is then selected and coloured, with bold and underline cleared (mask set, effects
    // zero). Earlier text keeps its colour.
    pane.SetSel(-1, -1);
    pane.GetSel(nStart, nIgnored);
    pane.ReplaceSel(strText + "\r\n", FALSE);
    pane.SetSel(-1, -1);
    pane.GetSel(nEnd, nIgnored);
    pane.SetSel(nStart, nEnd);
    CHARFORMAT cf;
    memset(&cf, 0, sizeof(cf));
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_UNDERLINE;
    cf.crTextColor = crText;
    pane.SetSelectionCharFormat(cf);
    pane.SetSel(nEnd, nEnd);
    // Hides the temporary selection without changing the control's style.
    pane.HideSelection(TRUE, FALSE);
}

// ---------------------------------------------------------------------------------------------------------
// Applause, colour, tabs, chat area

void CDlgChat::OnClap()
{
    // The unsigned subtraction keeps the check right across a tick counter wrap: last 0xFFFFFF00
    // and now 0x100 give 0x200. A click within CLAP_INTERVAL_MS of the last applause sent does
    // nothing.
    const DWORD dwNow = BaseGetTickCount();
    if (dwNow - s_dwLastClapSent <= CLAP_INTERVAL_MS)
        return;
    // While the conference is restored nothing is sent.
    if (m_pCommand != NULL && m_pCommand->IsReconnecting())
        return;
    // The time is stamped only when the applause is really sent, so a click refused while
    // reconnecting does not delay the next one.
    s_dwLastClapSent = dwNow;
    if (s_pfnPlaySound != NULL)
        s_pfnPlaySound(ProgramFile("clapping.wav"));
    if (m_pCommand != NULL)
        m_pCommand->SendData(0, DM_CLAP, NULL, 0);
}

void CDlgChat::SetClapEnabled(bool bEnable)
{
    if (m_btnClap.GetSafeHwnd() != NULL)
        m_btnClap.EnableWindow(bEnable ? TRUE : FALSE);
}

void CDlgChat::OnPickColor()
{
    // The dialog opens on the current colour; cancelling keeps it. Focus returns to the input
    // either way.
    CColorDialog dlg(m_crText, 0, this);
    if (dlg.DoModal() == IDOK)
        m_crText = dlg.GetColor();
    if (m_input.GetSafeHwnd() != NULL)
        m_input.SetFocus();
}

void CDlgChat::ShowTab(int nTab)
{
    // Nothing changes before the panes exist or when the tab is already shown, so m_nTab only
    // changes together with the visible pane.
    if (nTab == m_nTab || m_chatPane.GetSafeHwnd() == NULL)
        return;
    m_nTab = nTab;
    if (nTab == TAB_CHAT)
    {
        m_btnTabChat.SetDown();
        m_btnTabSystem.SetUp();
    }
    else
    {
        m_btnTabChat.SetUp();
        m_btnTabSystem.SetDown();
    }
    CRichEditCtrl& shown = nTab == TAB_CHAT ? m_chatPane : m_systemPane;
    CRichEditCtrl& hidden = nTab == TAB_CHAT ? m_systemPane : m_chatPane;
    // The pane being hidden and its skin scroll frame are hidden before the new pane and its frame
    // are shown.
    hidden.ShowWindow(SW_HIDE);
    ShowSkinScrollFrame(hidden.GetSafeHwnd(), SW_HIDE);
    shown.ShowWindow(SW_SHOW);
    ShowSkinScrollFrame(shown.GetSafeHwnd(), SW_SHOW);
    // Grown by one step and back, so that the frame of the pane now shown repaints.
    if (m_bScrollAttached)
    {
        const bool bCompact = IsCompact();
        // Compact layout grows by 1,1 at 2,27; normal layout grows by 3,2 at 4,29. The second call
        // shrinks back by the same step, so the size ends unchanged.
        const int dx = bCompact ? 1 : 3, dy = bCompact ? 1 : 2;
        const int x = bCompact ? 2 : 4, y = bCompact ? 27 : 29;
        MoveSkinScrollFrame(shown.GetSafeHwnd(), dx, dy, x, y);
        MoveSkinScrollFrame(shown.GetSafeHwnd(), -dx, -dy, x, y);
    }
}

void CDlgChat::OnShowChatTab()
{
    ShowTab(TAB_CHAT);
}

void CDlgChat::OnShowSystemTab()
{
    ShowTab(TAB_SYSTEM);
}

void CDlgChat::OnToggleChatArea()
{
    // Without a host the chat area is not toggled and the caption stays.
    if (m_pHost == NULL)
        return;
    m_pHost->ToggleChatArea();
    if (m_btnHide.GetSafeHwnd() != NULL)
        m_btnHide.SetWindowText(Lang(m_pHost->IsChatAreaCollapsed() ? "IDS_SHOWCHAT" : "IDS_HIDECHAT").c_str());
}

// ---------------------------------------------------------------------------------------------------------
// Texts, skin, layout

void CDlgChat::UpdateTexts()
{
    Record("UpdateTexts");
    // Re-reads every caption from the language strings; it runs only once the controls exist.
    if (m_recipients.GetSafeHwnd() == NULL)
        return;
    const bool bCollapsed = m_pHost != NULL && m_pHost->IsChatAreaCollapsed();
    m_btnHide.SetWindowText(Lang(bCollapsed ? "IDS_SHOWCHAT" : "IDS_HIDECHAT").c_str());
    m_btnTabChat.SetWindowText(Lang("IDS_CHAT").c_str());
    m_btnTabSystem.SetWindowText(Lang("IDS_SYS").c_str());
    m_btnTabChat.SetCaption(Lang("IDS_CHAT").c_str());
    m_btnTabSystem.SetCaption(Lang("IDS_SYS").c_str());
    m_btnSend.SetWindowText(Lang("IDS_BTNSEND").c_str());
    m_btnClap.SetWindowText(Lang("IDS_CLAPPING").c_str());
    m_btnTabChat.Invalidate();
    m_btnTabSystem.Invalidate();
    m_btnSend.Invalidate();
    // The fixed entries are relabelled in place; their targets and the selection stay.
    const int nSel = m_recipients.GetCurSel();
    // DeleteString followed by InsertString at the same index keeps each fixed entry in its place,
    // since the list has no CBS_SORT. User entries are left alone and the old selection index is
    // restored afterwards.
    for (int i = 0; i < m_recipients.GetCount(); i++)
    {
        const uint16_t wTarget = (uint16_t)m_recipients.GetItemData(i);
        if (wTarget != CHAT_TARGET_ALL && wTarget != CHAT_TARGET_CHAIR)
            continue;
        m_recipients.DeleteString(i);
        const int n = m_recipients.InsertString(i, Lang(wTarget == CHAT_TARGET_ALL ? "IDS_ALL" : "IDS_LEADERCHAIR").c_str());
        m_recipients.SetItemData(n, wTarget);
    }
    m_recipients.SetCurSel(nSel);
}

void CDlgChat::ReloadSkin()
{
    Record("ReloadSkin");
    if (GetSafeHwnd() == NULL)
        return;
    // The control pictures are reapplied and the panel bitmaps reloaded, and then Repaint hands
    // the new scroll bitmap to both panes.
    SkinControls();
    m_btnClap.Invalidate();
    LoadSkinBitmaps();
    Repaint();
}

void CDlgChat::Repaint()
{
    Record("Repaint");
    if (GetSafeHwnd() == NULL)
        return;
    // Lays the controls out again only when the host's layout mode has switched between compact
    // and normal since the last LayoutControls.
    if (m_recipients.GetSafeHwnd() != NULL && IsCompact() != m_bLaidCompact)
    {
        CRect rc;
        GetClientRect(&rc);
        LayoutControls(rc.Width(), rc.Height());
    }
    // Invalidates the panel and all its children with erase, so OnEraseBkgnd redraws the strips or
    // frame lines.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    SetSkinScrollBitmap(m_chatPane.GetSafeHwnd(), m_hScroll);
    SetSkinScrollBitmap(m_systemPane.GetSafeHwnd(), m_hScroll);
}

void CDlgChat::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_SWATCH)
    {
        CShellPanel::OnTimer(nIDEvent);
        return;
    }
    // The timer is one-shot: it kills itself, then sets the swatch to the current text colour.
    KillTimer(TIMER_SWATCH);
    m_swatch.SetColor(m_crText);
}

LRESULT CDlgChat::OnColorPicked(WPARAM wParam, LPARAM)
{
    // The swatch sends the picked colour in wParam; it becomes the colour of the next line sent.
    m_crText = (COLORREF)wParam;
    return 0;
}

bool CDlgChat::IsCompact() const
{
    // Without a host the normal layout is used.
    return m_pHost != NULL && IsCompactChatLayout(m_pHost->GetLayoutMode());
}

BOOL CDlgChat::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    pDC->FillSolidRect(&rc, g_crAudioCol);
    CPen pen(PS_SOLID, 1, g_crLineCol);
    // The old pen is selected back before the function ends, when the temporary pen is destroyed.
    CPen* pOldPen = pDC->SelectObject(&pen);
    auto Line = [pDC](int x0, int y0, int x1, int y1) {
        pDC->MoveTo(x0, y0);
        pDC->LineTo(x1, y1);
    };
    // Compact: a frame around the panel, a line under the 25-pixel top row and one above the
    // bottom row of CHAT_COMPACT_BOTTOM. Normal: the top strip (8 high) and bottom strip (10
    // high), each 205 wide, with side lines between them, a line under the tab row at 27 and one
    // above the bottom area of CHAT_NORMAL_BOTTOM.
    if (IsCompact())
    {
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(0, 0, w, h);
        Line(0, 25, w, 25);
        Line(0, h - CHAT_COMPACT_BOTTOM, w, h - CHAT_COMPACT_BOTTOM);
    }
    else
    {
        CDC dcSource;
        dcSource.CreateCompatibleDC(pDC);
        if (m_hTopStrip != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), m_hTopStrip);
            pDC->BitBlt(0, 0, 205, 8, &dcSource, 0, 0, SRCCOPY);
            ::SelectObject(dcSource.GetSafeHdc(), hOld);
        }
        if (m_hBottomStrip != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), m_hBottomStrip);
            pDC->BitBlt(0, h - 10, 205, 10, &dcSource, 0, 0, SRCCOPY);
            ::SelectObject(dcSource.GetSafeHdc(), hOld);
        }
        Line(0, 8, 0, h - 10);
        Line(w - 1, 8, w - 1, h - 10);
        Line(1, 27, w - 1, 27);
        Line(1, h - CHAT_NORMAL_BOTTOM, w - 1, h - CHAT_NORMAL_BOTTOM);
    }
    pDC->SelectObject(pOldPen);
    // Returning TRUE keeps the default erase from painting over this background.
    return TRUE;
}

void CDlgChat::OnSize(UINT nType, int cx, int cy)
{
    CShellPanel::OnSize(nType, cx, cy);
    // Sizings that arrive before OnInitDialog has created the controls are ignored; OnInitDialog
    // runs the layout itself.
    if (m_recipients.GetSafeHwnd() != NULL)
        LayoutControls(cx, cy);
}

void CDlgChat::LayoutControls(int cx, int cy)
{
    const bool bCompact = IsCompact();
    // Remembered so Repaint can tell whether the compact or normal choice has changed.
    m_bLaidCompact = bCompact;
    auto SizeOf = [](CWnd& wnd) {
        CRect rc;
        wnd.GetWindowRect(&rc);
        // A control no wider or higher than 10 pixels counts as 55 by 22; each is created 10 by
        // 10. A skin-sized send button of 60 by 24 keeps its size.
        SIZE size = {rc.Width() > 10 ? rc.Width() : 55, rc.Height() > 10 ? rc.Height() : 22};
        return size;
    };
    const ChatPanelLayout l = LayOutChatPanel(cx, cy, bCompact, SizeOf(m_btnSend), SizeOf(m_btnHide));
    auto Place = [](CWnd& wnd, const RECT& rc) { wnd.MoveWindow(&rc); };
    Place(m_btnTabChat, l.rcTabChat);
    Place(m_btnTabSystem, l.rcTabSystem);
    Place(m_btnHide, l.rcHide);
    // The flat combo box takes the height it is given as its closed height (its list has a room of its own).
    RECT rcList = l.rcRecipients;
    rcList.bottom = rcList.top + CHAT_SMALL_BUTTON;
    Place(m_recipients, rcList);
    Place(m_btnColor, l.rcColor);
    Place(m_btnClap, l.rcClap);
    Place(m_input, l.rcInput);
    Place(m_btnSend, l.rcSend);
    const SIZE sizePane = {l.rcPane.right - l.rcPane.left, l.rcPane.bottom - l.rcPane.top};
    if (!m_bScrollAttached)
    {
        // The first sizing: the panes take their place and get skin scroll bars, whose frames take it over.
        Place(m_chatPane, l.rcPane);
        Place(m_systemPane, l.rcPane);
        // The flag is set only when both panes take skin bars. Otherwise it stays false and the
        // next sizing takes this branch again. Each frame is shown only for the current tab.
        if (m_hScroll != NULL && AttachSkinScrollBars(m_chatPane.GetSafeHwnd(), m_hScroll) != NULL &&
            AttachSkinScrollBars(m_systemPane.GetSafeHwnd(), m_hScroll) != NULL)
        {
            m_bScrollAttached = true;
            ShowSkinScrollFrame(m_chatPane.GetSafeHwnd(), m_nTab == TAB_CHAT ? SW_SHOW : SW_HIDE);
            ShowSkinScrollFrame(m_systemPane.GetSafeHwnd(), m_nTab == TAB_SYSTEM ? SW_SHOW : SW_HIDE);
        }
        // Stored so later sizings can move the frames by the difference.
        m_sizePane = sizePane;
    }
    else if (cy > 0)
    {
        // Later sizings grow the frames by the change of size.
        const int dx = sizePane.cx - m_sizePane.cx, dy = sizePane.cy - m_sizePane.cy;
        MoveSkinScrollFrame(m_chatPane.GetSafeHwnd(), dx, dy, l.rcPane.left, l.rcPane.top);
        MoveSkinScrollFrame(m_systemPane.GetSafeHwnd(), dx, dy, l.rcPane.left, l.rcPane.top);
        m_sizePane = sizePane;
    }
    const bool bHide = m_pHost != NULL && m_pHost->IsChatAreaCollapsed();
    // With the chat area collapsed, the bottom row (send, input, list, applause, colour) is
    // hidden; the swatch is hidden in every case.
    CWnd* apBottom[] = {&m_btnSend, &m_input, &m_recipients, &m_btnClap, &m_btnColor};
    for (CWnd* p : apBottom)
        p->ShowWindow(bHide ? SW_HIDE : SW_SHOW);
    m_swatch.ShowWindow(SW_HIDE);
    InvalidateRect(CRect(0, cy - 35, cx, cy));
    Invalidate();
}
