// VMainFrame's screen broadcast: start and stop, each announced to the room by a data message and to later
// arrivals by conference parameter 0; the screen-control and remote-assistance senders.
#include <string.h>
#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "LangText.h"
#include "TraceLog.h"
#include "VMainFrame.h"

namespace
{
template <class T> bool HasWindow(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}
} // namespace

void VMainFrame::AnnounceScreenBroadcast(uint8_t bState, uint16_t wUserID, uint32_t dwAccess)
{
    uint8_t notice[8];
    BuildScreenBroadcastNotice(bState, wUserID, dwAccess, notice);
    SendData(0, DM_SCREEN_BROADCAST, notice, sizeof(notice));
    uint8_t param[6];
    memcpy(param, &wUserID, 2);
    memcpy(param + 2, &dwAccess, 4);
    if (GetConference() != NULL)
        GetConference()->SetConfParam(CP_SCREEN_BROADCAST, sizeof(param), param, 0);
}

BOOL VMainFrame::StartScreenBroadcast()
{
    if (!HasWindow(m_pShareArea) || !m_pShareArea->StartShare())
        return FALSE;
    m_bScreenViewState = 1;
    const ConfLoginInfo* pInfo = GetLoginInfo();
    AnnounceScreenBroadcast(1, GetOwnUserId(), pInfo != NULL ? pInfo->dwScreenPassword : 0);
    ShowStatusAndTip("IDS_STARTSENDSCREENBROSER");
    return TRUE;
}

void VMainFrame::StopScreenBroadcast()
{
    if (!HasWindow(m_pShareArea) || m_bScreenViewState != 1)
        return;
    m_pShareArea->StopShare();
    if (HasWindow(m_pUserListDlg))
        m_pUserListDlg->ClearScreenMarks();
    AnnounceScreenBroadcast(0, 0, 0);
    m_bScreenViewState = 0;
    ShowStatusAndTip("IDS_STOPSENDSCREENBROSER");
}

void VMainFrame::ViewScreenBroadcast(uint16_t wUserID, uint32_t dwAccess)
{
    if (!HasWindow(m_pShareArea))
        return;
    m_pShareArea->StartView(wUserID, dwAccess);
    m_wScreenSender = wUserID;
    m_bScreenViewState = 2;
}

void VMainFrame::SendScreenControlGrant(uint16_t wUserID, uint8_t bValue)
{
    SendData(wUserID, DM_SCREEN_CONTROL, &bValue, 1);
}

void VMainFrame::SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue)
{
    SendData(wUserID, DM_REMOTE_CONTROL_REQUEST, &bValue, 1);
}

void VMainFrame::SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue)
{
    if (FindUser(wUserID) == NULL)
    {
        if (m_pRemoteControl != NULL)
            m_pRemoteControl->StopControl();
        return;
    }
    // The own screen access number lets its holder view and steer the own screen: it goes with an
    // acceptance only, never with a refusal or an end.
    const ConfLoginInfo* pInfo = GetLoginInfo();
    const uint32_t dwAccess = bValue == 1 && pInfo != NULL ? pInfo->dwScreenPassword : 0;
    uint8_t answer[5];
    BuildRemoteControlAnswer(bValue, dwAccess, answer);
    SendData(wUserID, DM_REMOTE_CONTROL_ANSWER, answer, sizeof(answer));
}
