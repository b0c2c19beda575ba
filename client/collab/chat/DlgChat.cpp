// CDlgChat: the text chat panel: histories, recipient list, sending and receiving DM_CHAT, applause.
#include "DlgChat.h"

#include <afxdlgs.h>
#include <mmsystem.h>
#include <richedit.h>
#include <string.h>
#include <vector>
#include "ChatRecipients.h"
#include "DataMessage.h"
#include "DataPayloads.h"
#include "LangText.h"
#include "TickSource.h"

namespace
{
void PlaySoundAsync(const char* pszFile)
{
    sndPlaySoundA(pszFile, SND_ASYNC);
}

std::string Lang(const char* pszKey)
{
    return (LPCSTR)GetLangString(pszKey);
}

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
    CString strFormat = GetLangString("IDS_SAYTO");
    CString strOut;
    int nField = 0;
    for (int i = 0; i < strFormat.GetLength(); i++)
    {
        if (strFormat[i] == '%' && i + 1 < strFormat.GetLength() && strFormat[i + 1] == 's' && nField < 2)
        {
            strOut += nField++ == 0 ? strSender : strTarget;
            i++;
        }
        else
            strOut += strFormat[i];
    }
    return strOut;
}
} // namespace

DWORD CDlgChat::s_dwLastClapSent = 0;
CDlgChat::PlaySoundFn CDlgChat::s_pfnPlaySound = PlaySoundAsync;

BEGIN_MESSAGE_MAP(CDlgChat, CShellPanel)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgChat::CDlgChat(IConfCommand* pCommand, CWnd* pParent)
    : CShellPanel("CDlgChat", IDD), m_crText(RGB(0, 0, 255)), m_nTab(TAB_CHAT), m_pCommand(pCommand),
      m_pHost(NULL)
{
    // The parent is given again when the window is created.
    (void)pParent;
    memset(m_sendBuf, 0, sizeof(m_sendBuf));
}

CDlgChat::~CDlgChat() {}

BOOL CDlgChat::OnInitDialog()
{
    CShellPanel::OnInitDialog();
    AfxInitRichEdit();
    ApplyDlgLangText(m_hWnd, IDD);
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_font.CreatePointFont(90, "SimSun");
    const CRect rc(0, 0, 10, 10);
    const DWORD dwPane = WS_CHILD | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    m_chatPane.Create(dwPane | WS_VISIBLE, rc, this, IDC_CHAT_PANE);
    m_systemPane.Create(dwPane, rc, this, IDC_SYSTEM_PANE);
    m_btnTabChat.Create(Lang("IDS_CHAT").c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_TAB_CHAT);
    m_btnTabSystem.Create(Lang("IDS_SYS").c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_TAB_SYSTEM);
    m_recipients.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 80, 200), this,
                        IDC_RECIPIENTS);
    m_input.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, IDC_INPUT);
    m_input.SetLimitText(INPUT_LIMIT);
    m_btnSend.Create(Lang("IDS_BTNSEND").c_str(), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, rc, this, IDC_SEND);
    m_btnHide.Create(Lang("IDS_HIDECHAT").c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_HIDE);
    m_btnColor.Create("COR", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_COLOR);
    m_btnClap.Create(Lang("IDS_CLAPPING").c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_CLAP);
    CWnd* apFont[] = {&m_chatPane, &m_systemPane, &m_recipients, &m_input, &m_btnSend, &m_btnHide,
                      &m_btnTabChat, &m_btnTabSystem, &m_btnClap, &m_btnColor};
    for (CWnd* p : apFont)
        p->SetFont(&m_font);
    m_chatPane.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_systemPane.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_nTab = TAB_CHAT;
    m_crText = RGB(0, 0, 255);
    SendMessage(DM_SETDEFID, IDC_SEND, 0);
    InitRecipients();
    // Applause at first: the room allows it and the own user is an operator.
    const ConfOptions* pOptions = m_pHost != NULL ? m_pHost->GetConfOptions() : NULL;
    SetClapEnabled(pOptions != NULL && (pOptions->bFlags19 & 0x08) != 0 && m_pHost->IsOperator());
    CRect rcClient;
    GetClientRect(&rcClient);
    LayoutControls(rcClient.Width(), rcClient.Height());
    return TRUE;
}

BOOL CDlgChat::OnCommand(WPARAM wParam, LPARAM lParam)
{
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
    const int nUsers = m_pCommand != NULL ? m_pCommand->CopyUserList(&pUsers) : 0;
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_pCommand != NULL)
        m_pCommand->GetOwnUserInfo(&own);
    const std::vector<ChatRecipient> list = BuildChatRecipients(bChairOrPresenter, bPermission, pUsers, nUsers,
                                                                own.wUserID, Lang("IDS_ALL"), Lang("IDS_LEADERCHAIR"));
    delete[] pUsers;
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
    const bool bOperator = m_pHost != NULL && m_pHost->IsPresenterOrChair();
    if (bOperator)
        m_recipients.EnableWindow(TRUE);
    SetClapEnabled(bOperator);
    FillRecipients(bOperator, bFlags);
}

void CDlgChat::AddRecipient(const ConfUserInfo& user)
{
    Record("AddRecipient %u %.64s", user.wUserID, user.szUserName);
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
    char szText[2000] = {0};
    if (m_input.GetSafeHwnd() == NULL)
        return;
    ::GetWindowTextA(m_input.GetSafeHwnd(), szText, sizeof(szText));
    if (szText[0] == 0)
        return;
    const int nSel = m_recipients.GetCurSel();
    if (nSel < 0)
        return;
    CString strLabel;
    m_recipients.GetLBText(nSel, strLabel);
    const uint16_t wTarget = (uint16_t)m_recipients.GetItemData(nSel);
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_pCommand != NULL)
        m_pCommand->GetOwnUserInfo(&own);

    const std::wstring strUnits = m_codec.Encode(szText);
    const size_t nLen = BuildChatMessage(m_crText, strUnits.data(), strUnits.size(), m_sendBuf, sizeof(m_sendBuf));
    AddChatLine(ChatUserName(own).c_str(), strLabel, szText, m_crText);
    if (nLen > 0 && m_pCommand != NULL)
        m_pCommand->SendData(wTarget, DM_CHAT, m_sendBuf, (uint16_t)nLen);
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
    if (bTarget && bSender && ReadChatMessage(pData, wLen, &crText, &strUnits))
    {
        AddChatLine(strSender, strTarget.c_str(), m_codec.Decode(strUnits).c_str(), (COLORREF)crText);
        return;
    }
    AddSystemMessage(GetLangString("IDS_CHATMSGERR"));
}

void CDlgChat::AddChatLine(const CString& strSender, const CString& strTarget, const CString& strText, COLORREF crText)
{
    const CString strHeader = SayTo(strSender, strTarget);
    AppendPaneText(HEADER_COLOR, strHeader, m_chatPane);
    AppendPaneText(crText, strText, m_chatPane);
    if (m_chatPane.GetSafeHwnd() != NULL)
        m_chatPane.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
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
    strPrefix.Format(GetLangString("IDS_SYSPOR"), "%s:");
    if (strPrefix.IsEmpty())
        strPrefix = ":";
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
    pane.HideSelection(TRUE, FALSE);
}

// ---------------------------------------------------------------------------------------------------------
// Applause, colour, tabs, chat area

void CDlgChat::OnClap()
{
    const DWORD dwNow = BaseGetTickCount();
    if (dwNow - s_dwLastClapSent <= CLAP_INTERVAL_MS)
        return;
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
    CColorDialog dlg(m_crText, 0, this);
    if (dlg.DoModal() == IDOK)
        m_crText = dlg.GetColor();
    if (m_input.GetSafeHwnd() != NULL)
        m_input.SetFocus();
}

void CDlgChat::ShowTab(int nTab)
{
    if (nTab == m_nTab || m_chatPane.GetSafeHwnd() == NULL)
        return;
    m_nTab = nTab;
    m_chatPane.ShowWindow(nTab == TAB_CHAT ? SW_SHOW : SW_HIDE);
    m_systemPane.ShowWindow(nTab == TAB_SYSTEM ? SW_SHOW : SW_HIDE);
    m_btnTabChat.Invalidate();
    m_btnTabSystem.Invalidate();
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
    if (m_recipients.GetSafeHwnd() == NULL)
        return;
    const bool bCollapsed = m_pHost != NULL && m_pHost->IsChatAreaCollapsed();
    m_btnHide.SetWindowText(Lang(bCollapsed ? "IDS_SHOWCHAT" : "IDS_HIDECHAT").c_str());
    m_btnTabChat.SetWindowText(Lang("IDS_CHAT").c_str());
    m_btnTabSystem.SetWindowText(Lang("IDS_SYS").c_str());
    m_btnSend.SetWindowText(Lang("IDS_BTNSEND").c_str());
    m_btnClap.SetWindowText(Lang("IDS_CLAPPING").c_str());
    // The fixed entries are relabelled in place; their targets and the selection stay.
    const int nSel = m_recipients.GetCurSel();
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
    Repaint();
}

void CDlgChat::Repaint()
{
    Record("Repaint");
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgChat::OnSize(UINT nType, int cx, int cy)
{
    CShellPanel::OnSize(nType, cx, cy);
    if (m_recipients.GetSafeHwnd() != NULL)
        LayoutControls(cx, cy);
}

void CDlgChat::LayoutControls(int cx, int cy)
{
    const int nMode = m_pHost != NULL ? m_pHost->GetLayoutMode() : 0;
    const bool bCompact = nMode == 2 || nMode == 7;
    const int m = bCompact ? 2 : 4;
    m_btnTabChat.MoveWindow(m, m, 45, 22);
    m_btnTabSystem.MoveWindow(m + 45, m, 45, 22);
    m_btnHide.MoveWindow(cx - m - 60 > 0 ? cx - m - 60 : 0, m, 60, 22);
    const int nTop = m + 22 + 2;
    const int nBottomRows = bCompact ? 28 : 50;
    int nPaneH = cy - nTop - nBottomRows;
    if (nPaneH < 10)
        nPaneH = 10;
    const int nPaneW = cx - 2 * m > 10 ? cx - 2 * m : 10;
    m_chatPane.MoveWindow(m, nTop, nPaneW, nPaneH);
    m_systemPane.MoveWindow(m, nTop, nPaneW, nPaneH);
    const int nSendW = 45;
    if (bCompact)
    {
        const int y = cy - 24;
        m_recipients.MoveWindow(m, y, 80, 200);
        m_btnColor.MoveWindow(m + 82, y, 22, 22);
        m_btnClap.MoveWindow(cx - m - nSendW - 24, y, 22, 22);
        m_btnSend.MoveWindow(cx - m - nSendW, y, nSendW, 22);
        const int nInputX = m + 106;
        const int nInputW = cx - m - nSendW - 26 - nInputX;
        m_input.MoveWindow(nInputX, y + 3, nInputW > 10 ? nInputW : 10, 16);
    }
    else
    {
        const int y1 = cy - 48;
        m_recipients.MoveWindow(m, y1, 80, 200);
        m_btnColor.MoveWindow(m + 84, y1, 22, 22);
        m_btnClap.MoveWindow(m + 108, y1, 22, 22);
        const int y2 = cy - 22;
        m_btnSend.MoveWindow(cx - m - nSendW, y2, nSendW, 20);
        const int nInputW = cx - 2 * m - nSendW - 2;
        m_input.MoveWindow(m, y2 + 2, nInputW > 10 ? nInputW : 10, 16);
    }
    const bool bHide = m_pHost != NULL && m_pHost->IsChatAreaCollapsed();
    CWnd* apBottom[] = {&m_btnSend, &m_input, &m_recipients, &m_btnClap, &m_btnColor};
    for (CWnd* p : apBottom)
        p->ShowWindow(bHide ? SW_HIDE : SW_SHOW);
    Invalidate();
}
