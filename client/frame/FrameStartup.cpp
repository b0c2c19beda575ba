// VMainFrame's start-up stages: the panels given the login, the organisation groups and the users, the
// whiteboard's panels, then (timer 1023) the screen, media, whiteboard and media server logins.
#include "VMainFrame.h"

#include <string.h>
#include <memory>
#include <vector>
#include "ChildPlace.h"
#include "DefaultPrinter.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "TraceLog.h"

namespace
{
// Group ids as the user list keys them: shifted so that the root's parent (-1) is not negative.
const int GROUP_KEY_SHIFT = 10;
} // namespace

void VMainFrame::Init()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    IConfUserList* pList = GetUserList();
    IConference* pConf = GetConference();
    if (m_pDevice != NULL)
        m_pDevice->SetOwnUserId(GetOwnUserId());
    if (m_pInfoBar != NULL)
    {
        // The conference name may fill its 64 bytes without a terminator, so its length is
        // bounded.
        m_pInfoBar->SetConfName(pInfo != NULL ? CString(pInfo->szConfName, (int)strnlen(pInfo->szConfName, 64))
                                              : CString());
        m_pInfoBar->SetMemberCount(pList != NULL ? pList->GetCount() : 0);
    }
    TraceLog("VMainFrame::Init 8\n");
    if (HasWindow(m_pToolbar) && pInfo != NULL)
    {
        m_pToolbar->SetConfMode(pInfo->bConfMode);
        m_pToolbar->SetLeadState(pInfo->bLeadState);
        m_pToolbar->SetUserType(pInfo->bUserType);
    }
    if (HasWindow(m_pChat))
        m_pChat->UpdateRecipients(GetChatMode());
    if (m_pUserListDlg != NULL)
    {
        m_pUserListDlg->SetHost(&m_userListHost);
        m_pUserListDlg->SetOwnUser(GetOwnUserId(), this);
    }
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->SetHost(&m_remoteControlHost);
    // The user and conference sinks are registered before the groups and users are loaded into the
    // tree.
    if (pList != NULL)
        pList->SetUserSink(this);
    if (pConf != NULL)
        pConf->SetEventSink(this);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->AddRequestGroup();

    // Organisation groups, keys shifted by 10. A group listed before its parent is placed once its parent
    // is in the tree; a group whose parent never comes goes to the root.
    int nGroups = 0;
    OrgNode* pGroups = pConf != NULL ? pConf->GetOrgList(&nGroups) : NULL;
    if (m_pUserListDlg != NULL && pGroups != NULL && nGroups > 0)
    {
        // The groups are copied and both ids shifted, so the root parent -1 becomes 9 and group 0
        // becomes 10.
        std::vector<OrgNode> pending(pGroups, pGroups + nGroups);
        for (OrgNode& g : pending)
        {
            g.nParentID += GROUP_KEY_SHIFT;
            g.nGroupID += GROUP_KEY_SHIFT;
        }
        bool bPlaced = true;
        // Passes repeat while the last pass placed a group. For example, child B listed before its
        // parent A: pass one skips B and places A, pass two places B, and then the list is empty.
        while (!pending.empty() && bPlaced)
        {
            bPlaced = false;
            for (size_t i = 0; i < pending.size();)
            {
                const OrgNode& g = pending[i];
                HTREEITEM hParent = NULL;
                if (g.nParentID == -1 + GROUP_KEY_SHIFT)
                    m_pUserListDlg->AddGroup(g);
                else if ((hParent = m_pUserListDlg->FindGroup(g.nParentID)) != NULL)
                    m_pUserListDlg->AddSubGroup(g, hParent);
                else
                {
                    i++;
                    continue;
                }
                // i is not advanced after an erase, because the next group has moved into slot i.
                pending.erase(pending.begin() + (long)i);
                bPlaced = true;
            }
        }
        for (const OrgNode& g : pending)
        {
            TraceLog("VMainFrame::Init group %d has no parent %d; placed at the root\n", g.nGroupID,
                     g.nParentID);
            m_pUserListDlg->AddGroup(g);
        }
        // Counts are refreshed once, after every group, including leftovers sent to the root, is
        // in the tree.
        m_pUserListDlg->RefreshGroupCounts();
    }

    ConfUserInfo* pUsers = NULL;
    int nUsers = CopyUserList(&pUsers);
    // The copied user array is freed with delete[] by the unique_ptr.
    std::unique_ptr<ConfUserInfo[]> users(pUsers);
    TraceLog("当前有 %d 个用户!\n", nUsers);
    for (int i = 0; i < nUsers && m_pUserListDlg != NULL; i++)
        m_pUserListDlg->AddUser(UserRecordForTree(users[i]));
    users.reset();

    // The 50 ms pump timer starts here; Release kills it.
    SetTimer(TIMER_PUMP, 50, NULL);
    CreateWBPanels();
    if (pInfo != NULL)
    {
        CString strStatus;
        CString strServer(pInfo->szAVServerIP, (int)strnlen(pInfo->szAVServerIP, 16));
        strStatus.Format(GetLangString("IDS_LOGINWHICHSERVER"), (LPCSTR)strServer);
        m_strStatus = strStatus;
        ShowStatusText(m_strStatus);
    }
    TraceLog("VMainFrame::Init 10\n");

    // The previously saved printer string is freed before a new one is saved, so a repeated Init
    // replaces it.
    delete[] m_pszSavedPrinter;
    m_pszSavedPrinter = SaveDefaultPrinter();

    // Alone in the room: the room's options decide the chat and recording permissions.
    ConfOptions* pOptions = GetConfOptions();
    if (pList != NULL && pList->GetCount() == 1 && pOptions != NULL)
    {
        // With the user alone, chat mode is 0..3: 0x80 of bFlags17 adds 1 and 0x01 of bFlags18
        // adds 2. For example, both bits set gives 3. A clear 0x02 bit of bFlags18 disallows
        // recording.
        uint8_t bChat = (uint8_t)(((pOptions->bFlags17 & 0x80) ? 1 : 0) + ((pOptions->bFlags18 & 0x01) ? 2 : 0));
        SetChatMode(bChat);
        if ((pOptions->bFlags18 & 0x02) == 0)
            SetRecordAllowed(0);
    }
}

void VMainFrame::CreateWBPanels()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    // Each panel object is made only once. If CreatePanel fails, the object is kept but never
    // registered or given sinks.
    if (m_pWhiteboard == NULL)
    {
        m_pWhiteboard = new CDlgWhiteboard(this);
        if (m_pWhiteboard->CreatePanel(this))
        {
            m_pWhiteboard->SetStatusSink(this);
            SetWhiteboardPanel(m_pWhiteboard);
        }
    }
    if (m_pDocList == NULL)
    {
        m_pDocList = new CDlgDocList(pInfo != NULL ? pInfo->dwConfeID : 0, this);
        if (m_pDocList->CreatePanel(this))
        {
            m_pDocList->SetOwnerCallback(this);
            // The document list gets the whiteboard's file store only if the whiteboard exists.
            // WBRelease detaches the store before deleting the whiteboard.
            if (m_pWhiteboard != NULL)
                m_pDocList->SetFileTrsMgr(m_pWhiteboard->GetFileTrsMgr());
            SetDocListPanel(m_pDocList);
        }
    }
    // In conference mode 1, whiteboard operation is enabled only for lead state 2.
    if (pInfo != NULL && pInfo->bConfMode == 1 && GetOwnLeadState() != 2)
        EnableWBOperate(FALSE, FALSE);
    else
        EnableWBOperate(TRUE, FALSE);
}

void VMainFrame::InitEx()
{
    TraceLog("VMainFrame::InitEx RCLogin Begin %d \n", (int)GetTickCount());
    RCLogin();
    TraceLog("VMainFrame::InitEx RCLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx MediaInit Begin %d \n", (int)GetTickCount());
    // MediaInit's result is ignored, so the whiteboard and media server logins still run after it
    // fails.
    MediaInit();
    TraceLog("VMainFrame::InitEx MediaInit End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx WBLogin Begin %d \n", (int)GetTickCount());
    WBLogin();
    TraceLog("VMainFrame::InitEx WBLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx WBLogin Begin %d \n", (int)GetTickCount());
    MediaServerLogin();
    TraceLog("VMainFrame::InitEx WBLogin End %d \n", (int)GetTickCount());
}

void VMainFrame::RCLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (pInfo == NULL)
        return;
    // The server address is read from at most 16 bytes, since it may lack a terminator.
    CString strServer(pInfo->szScreenServerIP, (int)strnlen(pInfo->szScreenServerIP, 16));
    if (m_pShareArea != NULL)
        m_pShareArea->StartSender(strServer, pInfo->szScreenServerPort, pInfo->wUserID, pInfo->dwScreenPassword,
                                  this);
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->SetScreenServer(strServer, pInfo->szScreenServerPort, pInfo->wUserID,
                                          pInfo->dwScreenPassword);
}

void VMainFrame::WBLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (m_pWhiteboard == NULL || pInfo == NULL)
        return;
    m_pWhiteboard->Login(CString(pInfo->szWBServerIP, (int)strnlen(pInfo->szWBServerIP, 16)), pInfo->wWBServerPort,
                         pInfo->dwConfeID, pInfo->dwUserNumber, pInfo->dwWBPassword,
                         CString(pInfo->szFTPServerIP, (int)strnlen(pInfo->szFTPServerIP, 16)),
                         pInfo->wFTPServerPort);
}

void VMainFrame::MediaServerLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (m_pMediaPlayer == NULL || pInfo == NULL)
        return;
    m_pMediaPlayer->ConnectServer(CString(pInfo->szMediaServerIP, (int)strnlen(pInfo->szMediaServerIP, 16)),
                                  pInfo->wMediaServerPort, pInfo->wUserID, pInfo->dwMediaPassword, this);
}
