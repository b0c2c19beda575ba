// CMyTreeCtr: the clicks, context menus and chair commands of the user list.
#include "MyTreeCtr.h"

#include "ChairMenu.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"

// Menus are tracked through this static pointer, which defaults to TrackChairMenu and can be
// replaced.
CMyTreeCtr::TrackMenuFn CMyTreeCtr::s_pfnTrackMenu = &TrackChairMenu;

// Each chair command id in these ranges reaches OnCommandRange and then RunCommand, as do ids
// returned by a tracked menu.
BEGIN_MESSAGE_MAP(CMyTreeCtr, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_NOTIFY_REFLECT(NM_SETFOCUS, OnFocusNotify)
ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnFocusNotify)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
ON_COMMAND_RANGE(ID_CHAIR_AWARD_SPEEK, ID_CHAIR_KICK_USER, OnCommandRange)
ON_COMMAND_RANGE(ID_CHAIR_AWARD_AUDIO_VIDEO, ID_CHAIR_AWARD_AUDIO_VIDEO, OnCommandRange)
ON_COMMAND_RANGE(ID_CHAIR_REMOTE_SET, ID_CHAIR_REMOTE_SET, OnCommandRange)
ON_COMMAND_RANGE(ID_MENU_RV1, ID_MENU_RV1 + 7, OnCommandRange)
ON_COMMAND_RANGE(ID_CHAIR_AWARD_SCREEN, ID_CHAIR_REQUEST_CONTROL, OnCommandRange)
ON_COMMAND_RANGE(ID_CHAIR_TRANSFER_FIRST, ID_CHAIR_TRANSFER_LAST, OnCommandRange)
ON_COMMAND_RANGE(ID_CHAIR_BC_VIDEO1, ID_CHAIR_BC_VIDEO1 + 7, OnCommandRange)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
int ReadVideoCountSetting()
{
    // Returns 0 when no config path is set, or when the "nvideocount" key is missing.
    if (g_strConfigIni.IsEmpty())
        return 0;
    return (int)GetPrivateProfileIntA("appinfo", "nvideocount", 0, g_strConfigIni);
}

} // namespace

// --- Context of the decisions ----------------------------------------------------------------------------

ChairContext CMyTreeCtr::MakeChairContext()
{
    // The snapshot takes each count under its own lock at this moment. The node is the selected
    // user's first appearance, or NULL.
    ChairContext ctx = {};
    ctx.wSelected = (uint16_t)m_nSelectedUser;
    ctx.pNode = m_nSelectedUser != 0 ? FindUserNode((uint16_t)m_nSelectedUser) : NULL;
    ctx.wOwnUserID = m_wUserID;
    ctx.bHasSink = m_pSink != NULL;
    ctx.bOperator = m_pHost != NULL && m_pHost->IsOperator();
    ctx.nReceived = CountReceivedVideos();
    ctx.nBroadcast = CountBroadcastVideos();
    ctx.nSpeakers = GetSpeakerCount();
    ctx.limits = LimitsFromOptions(m_pHost ? m_pHost->GetConfOptions() : NULL);
    ctx.bInScreenSet = IsScreenMarked(ctx.wSelected);
    ctx.bRemoteControlActive = m_pHost != NULL && m_pHost->IsRemoteControlActive();
    return ctx;
}

MenuContext CMyTreeCtr::MakeMenuContext()
{
    MenuContext ctx = {};
    ctx.wSelected = (uint16_t)m_nSelectedUser;
    ctx.pNode = m_nSelectedUser != 0 ? FindUserNode((uint16_t)m_nSelectedUser) : NULL;
    ctx.pOwnNode = m_pOwnNode;
    ctx.wOwnUserID = m_wUserID;
    ctx.nVideoCountSetting = ReadVideoCountSetting();
    ctx.nScreenBroadcastState = m_pHost ? m_pHost->GetScreenBroadcastState() : 0;
    ctx.bInScreenSet = IsScreenMarked(ctx.wSelected);
    ctx.bRemoteControlActive = m_pHost != NULL && m_pHost->IsRemoteControlActive();
    const ConfOptions* pOptions = m_pHost ? m_pHost->GetConfOptions() : NULL;
    // The permissions are the options' bFlags17, or 0 when the host has no options.
    ctx.bPermissions = pOptions ? pOptions->bFlags17 : 0;
    return ctx;
}

MenuModel CMyTreeCtr::ContextMenuForSelected()
{
    return BuildContextMenu(MakeMenuContext());
}

MenuModel CMyTreeCtr::CameraMenuForSelected()
{
    return BuildCameraMenu(MakeMenuContext());
}

// --- Clicks ----------------------------------------------------------------------------------------------------

int CMyTreeCtr::ItemDepth(HTREEITEM hItem) const
{
    int nDepth = 0;
    // The item itself counts, so a top-level item has depth 1 and its children depth 2.
    for (HTREEITEM h = hItem; h != NULL; h = GetParentItem(h))
        nDepth++;
    return nDepth;
}

int CMyTreeCtr::FirstRootTextLeft() const
{
    CRect rc;
    HTREEITEM hRoot = GetRootItem();
    if (hRoot != NULL && GetItemRect(hRoot, &rc, TRUE))
        return rc.left;
    return 0;
}

void CMyTreeCtr::ClickAt(CPoint pt)
{
    HTREEITEM hItem = HitTest(pt);
    if (hItem == NULL)
        return;
    SelectItem(hItem);
    TreeItemData* pData = GetTreeData(hItem);
    if (pData == NULL)
        return;
    if (pData->bKind == TREE_ITEM_GROUP)
    {
        // A subgroup opens and closes on the zone left of its label; a top-level group is left to the control.
        if (GetParentItem(hItem) != NULL)
        {
            // x0 is the left of the root label shifted one LEVEL_INDENT per level below the top. A
            // click from EXPAND_ZONE pixels left of x0 up to x0 toggles the group.
            int x0 = (ItemDepth(hItem) - 1) * LEVEL_INDENT + FirstRootTextLeft();
            if (pt.x >= x0 - EXPAND_ZONE && pt.x <= x0)
                Expand(hItem, TVE_TOGGLE);
        }
        return;
    }
    UserNode* pNode = (UserNode*)pData->pNode;
    // Only a user click changes the selected user; a group click leaves the previous selection.
    m_nSelectedUser = pNode ? pNode->wUserID : 0;
    if (m_nSelectedUser == 0)
        return;
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    // Each decided call runs on its own. A camera-menu call shows the menu at the clicked point,
    // not at the cursor.
    std::vector<ChairCall> calls = DecideLeftClick(MakeChairContext());
    for (const ChairCall& call : calls)
    {
        if (call.nKind == CALL_CAMERA_MENU)
            ShowCameraMenu(ptScreen);
        else
            RunCalls(std::vector<ChairCall>(1, call));
    }
}

void CMyTreeCtr::ShowCameraMenu(CPoint ptScreen)
{
    // The command is taken from the menu's return value; 0 means the menu was dismissed.
    UINT nCmd = s_pfnTrackMenu(CameraMenuForSelected(), this, ptScreen);
    if (nCmd != 0)
        RunCommand(nCmd);
}

void CMyTreeCtr::RightClickAt(CPoint pt)
{
    HTREEITEM hItem = HitTest(pt);
    if (hItem == NULL)
        return;
    SelectItem(hItem);
    TreeItemData* pData = GetTreeData(hItem);
    if (pData == NULL || pData->bKind != TREE_ITEM_USER)
        return;
    UserNode* pNode = (UserNode*)pData->pNode;
    m_nSelectedUser = pNode ? pNode->wUserID : 0;
    if (m_nSelectedUser == 0)
        return;
    MenuModel menu = ContextMenuForSelected();
    // MENU_NONE means this user gets no context menu.
    if (menu.nKind == MENU_NONE)
        return;
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    UINT nCmd = s_pfnTrackMenu(menu, this, ptScreen);
    if (nCmd != 0)
        RunCommand(nCmd);
}

void CMyTreeCtr::OnClick(NMHDR*, LRESULT* pResult)
{
    // The point comes from the cursor position, converted to client coordinates, rather than from
    // the notification.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    ClickAt(pt);
    *pResult = 0;
}

void CMyTreeCtr::OnRightClick(NMHDR*, LRESULT* pResult)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    RightClickAt(pt);
    *pResult = 0;
}

void CMyTreeCtr::OnFocusNotify(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CMyTreeCtr::OnTimer(UINT_PTR)
{
}

// --- Commands --------------------------------------------------------------------------------------------

void CMyTreeCtr::OnCommandRange(UINT nID)
{
    RunCommand(nID);
}

void CMyTreeCtr::RunCommand(UINT nID)
{
    // Each command is decided against a fresh context, so counts and limits reflect the moment of
    // the command.
    RunCalls(DecideCommand(nID, MakeChairContext()));
}

void CMyTreeCtr::ShowLimitMessage(int nWhich, int nMax)
{
    static const char* const s_apszKeys[] = {"IDS_MAX_RECEIVE_VIDEOS", "IDS_MAX_BROADCAST_VIDEOS",
                                             "IDS_MAX_SPEAK_AUDIOS"};
    // nWhich picks the key: 0 for receptions, 1 for broadcasts, 2 for speakers. The limit number
    // replaces the first "%d" in the translated text.
    CString strText = FormatLimitText(GetLangString(s_apszKeys[nWhich]), nMax);
    // Prompts go to the host's prompt parent when there is one, otherwise to the tree.
    CWnd* pParent = m_pHost && m_pHost->GetPromptParent() ? m_pHost->GetPromptParent() : this;
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, PROMPT_OK, pParent, "");
    dlg.DoModal();
}

void CMyTreeCtr::RunCalls(const std::vector<ChairCall>& calls)
{
    for (const ChairCall& call : calls)
    {
        // Calls that need the command sink are skipped without notice when there is none.
        switch (call.nKind)
        {
        case CALL_RECV_VIDEO:
            if (m_pSink)
                m_pSink->RecvVideo(call.wID, (uint8_t)call.nValue);
            break;
        case CALL_BROADCAST_VIDEO:
            if (m_pSink)
                m_pSink->BroadcastVideo(call.wID, (uint8_t)call.nValue);
            break;
        case CALL_AWARD_SPEEK:
            if (m_pSink)
                m_pSink->AwardSpeek(call.wID, (uint8_t)call.nValue);
            break;
        case CALL_AWARD_LEADING:
            if (m_pSink)
                m_pSink->AwardLeading(call.wID, (uint8_t)call.nValue);
            break;
        case CALL_CONFIRM_KICK:
        {
            CWnd* pParent = m_pHost && m_pHost->GetPromptParent() ? m_pHost->GetPromptParent() : this;
            CPromptDlg dlg(GetLangString("IDS_MES6"), GetLangString("IDS_MES5"), 0, PROMPT_OKCANCEL, pParent, "");
            // Cancelling the confirmation sends nothing.
            if (dlg.DoModal() != IDOK)
                break;
            // Answered after a loss (the list has no session while the conference is restored): the removal is
            // not sent, and the chair is told so.
            if (m_pSink == NULL || m_pSink->IsReconnecting())
            {
                CPromptDlg note(GetLangString("IDS_TOLVANE"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK,
                                pParent, "");
                note.DoModal();
                break;
            }
            m_pSink->KickUser(call.wID, 5, GetLangString("IDS_MES7"));
            break;
        }
        case CALL_LIMIT_MESSAGE:
            ShowLimitMessage(call.nLimit, call.nValue);
            break;
        case CALL_DEVICE_SETTINGS:
            if (m_pHost)
                m_pHost->ShowDeviceForUser(call.wID, 0);
            break;
        case CALL_SCREEN_CONTROL:
            if (m_pHost)
                m_pHost->SendScreenControlGrant(call.wID, call.nValue);
            // The screen-control mark is updated even without a host, so IsScreenMarked follows
            // the last grant or revoke.
            if (call.nValue)
                m_screenControl.insert(call.wID);
            else
                m_screenControl.erase(call.wID);
            break;
        case CALL_REMOTE_CONTROL:
            if (m_pHost)
                m_pHost->SendRemoteControlRequest(call.wID, call.nValue);
            break;
        case CALL_TRANSFER:
            if (m_pHost)
                m_pHost->TransferUserToRoom(call.wID, call.nValue);
            break;
        case CALL_CAMERA_MENU:
        {
            // Here the menu opens at the current cursor position, unlike ClickAt, which uses the
            // clicked point.
            CPoint pt;
            ::GetCursorPos(&pt);
            ShowCameraMenu(pt);
            break;
        }
        }
    }
}
