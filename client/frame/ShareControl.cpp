// VMainFrame's shares for the whole room: screen broadcast, media share and co-browsing, each start and stop
// announced to the room by a data message and to later arrivals by a conference parameter; the media
// server's states; the screen-control and remote-assistance senders.
#include <string.h>
#include <string>
#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "LangText.h"
#include "TraceLog.h"
#include "VMainFrame.h"
#include "WebFrame.h"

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
    // An answer is awaited from a user asked until it comes, the request is withdrawn or one of the two leaves;
    // a request that was not sent (a relogin runs) awaits nothing.
    m_awaitedControlAnswers.erase(wUserID);
    if (SendData(wUserID, DM_REMOTE_CONTROL_REQUEST, &bValue, 1) != 0 && bValue != 0)
        m_awaitedControlAnswers.insert(wUserID);
}

BOOL VMainFrame::TakeAwaitedControlAnswer(uint16_t wUserID)
{
    return m_awaitedControlAnswers.erase(wUserID) > 0;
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

// ---------------------------------------------------------------------------------------------------------
// Media share and co-browsing

void VMainFrame::ShowStatusKey(const char* pszKey)
{
    m_strStatus = GetLangString(pszKey);
    ShowStatusText(m_strStatus);
}

void VMainFrame::AnnounceMediaShare(uint8_t bKind, uint16_t wUserID, uint32_t dwAccess, bool bParam, uint8_t bOn)
{
    uint8_t notice[8];
    BuildMediaShareNotice(bKind, wUserID, dwAccess, notice);
    SendData(0, DM_MEDIA_SHARE, notice, sizeof(notice));
    if (!bParam || GetConference() == NULL)
        return;
    uint8_t param[7];
    memcpy(param, &wUserID, 2);
    memcpy(param + 2, &dwAccess, 4);
    param[6] = bOn;
    GetConference()->SetConfParam(CP_MEDIA_SHARE, sizeof(param), param, 0);
}

BOOL VMainFrame::StartMediaShare()
{
    if (!HasWindow(m_pMediaPlayer) || !m_pMediaPlayer->OpenAndPlay())
        return FALSE;
    m_bMediaShareState = 1;
    const ConfLoginInfo* pInfo = GetLoginInfo();
    AnnounceMediaShare(1, GetOwnUserId(), pInfo != NULL ? pInfo->dwMediaPassword : 0, true, 1);
    ShowStatusAndTip("IDS_STARTMEDIA");
    TraceLog("%s\n", (LPCSTR)m_strStatus);
    return TRUE;
}

void VMainFrame::StopMediaShare()
{
    // A participant who only receives a share does not stop it.
    if (!HasWindow(m_pMediaPlayer) || m_bMediaShareState != 1)
        return;
    m_pMediaPlayer->StopPlay();
    AnnounceMediaShare(0, 0, 0, true, 0);
    m_bMediaShareState = 0;
    ShowStatusAndTip("IDS_STOPMEDIA");
    TraceLog("%s\n", (LPCSTR)m_strStatus);
}

BOOL VMainFrame::StartWebShare()
{
    if (!HasWindow(m_pWebFrame))
        return FALSE;
    m_bWebShareOn = 1;
    const CString strAddress = m_pWebFrame->GetAddress();
    // Only a web address that fits the message whole is shared.
    if (IsWebAddressAllowed((LPCSTR)strAddress) && strAddress.GetLength() < COBROWSE_BYTES)
    {
        uint8_t text[COBROWSE_BYTES];
        BuildCoBrowseText(strAddress, text);
        SendData(0, DM_COBROWSE, text, sizeof(text));
    }
    ShowStatusAndTip("IDS_STARTWEBSHARE");
    return TRUE;
}

BOOL VMainFrame::StopWebShare()
{
    if (!HasWindow(m_pWebFrame))
        return FALSE;
    m_bWebShareOn = 0;
    uint8_t text[COBROWSE_BYTES];
    BuildCoBrowseText("stop", text);
    SendData(0, DM_COBROWSE, text, sizeof(text));
    if (GetConference() != NULL)
        GetConference()->SetConfParam(CP_COBROWSE_URL, sizeof(text), text, 1);
    m_pWebFrame->StopBrowsing();
    ShowStatusAndTip("IDS_STOPWEBSHARE");
    return TRUE;
}

void VMainFrame::SetWebShareUrl(const CString& strAddress)
{
    uint8_t text[COBROWSE_BYTES];
    BuildCoBrowseText(strAddress, text);
    if (GetConference() != NULL)
        GetConference()->SetConfParam(CP_COBROWSE_URL, sizeof(text), text, 0);
}

void VMainFrame::SetWebStartAddress(const char* pAddress128)
{
    // The first 128 bytes of the shared address: kept only when a web address ends within them, never cut.
    m_strLoginWebShareUrl.Empty();
    if (pAddress128 == NULL)
        return;
    const void* pEnd = memchr(pAddress128, 0, LOGIN_WEBSHARE_BYTES);
    if (pEnd == NULL)
    {
        TraceLog("CoBrowse: the shared address at login is longer than %d bytes; not opened\n", LOGIN_WEBSHARE_BYTES - 1);
        return;
    }
    const std::string strAddress(pAddress128, (const char*)pEnd - pAddress128);
    if (IsWebAddressAllowed(strAddress))
        m_strLoginWebShareUrl = strAddress.c_str();
}

void VMainFrame::ClearWebShareUrl()
{
    uint8_t text[COBROWSE_BYTES] = {0};
    if (GetConference() != NULL)
        GetConference()->SetConfParam(CP_COBROWSE_URL, sizeof(text), text, 1);
}

void VMainFrame::ApplyMediaServerState(int nState)
{
    static const char* const kKeys[] = {NULL,
                                        "IDS_LOGINMEDIAFAILED",
                                        "IDS_LOGINMEDIASUC",
                                        "IDS_DISCONNECTMEDIA",
                                        "IDS_RECONNECTSUC",
                                        "IDS_STARTRECONNECT",
                                        "IDS_RECONNECTFAILD"};
    if (nState < 1 || nState > 6)
        return;
    ShowStatusKey(kKeys[nState]);
    const ConfLoginInfo* pInfo = GetLoginInfo();
    if (nState == 2)
    {
        // A share that runs already: parameter 6 names its user and access number.
        const uint8_t* pParams = GetConfParams();
        if (pParams == NULL)
            return;
        uint16_t wUser = 0;
        uint32_t dwAccess = 0;
        memcpy(&wUser, pParams + CP_MEDIA_SHARE, 2);
        memcpy(&dwAccess, pParams + CP_MEDIA_SHARE + 2, 4);
        const uint8_t bOn = pParams[CP_MEDIA_SHARE + 6];
        if (bOn != 0 && wUser != 0 && wUser != GetOwnUserId() && FindUser(wUser) != NULL && dwAccess != 0 &&
            HasWindow(m_pMediaPlayer))
        {
            m_pMediaPlayer->StartReceive(wUser, dwAccess);
            m_bMediaShareState = 2;
            m_wMediaSharer = wUser;
        }
    }
    else if (nState == 4 && HasWindow(m_pMediaPlayer) && m_pMediaPlayer->IsPlaying())
    {
        // The own share survives a reconnection of the media server alone: announced again.
        AnnounceMediaShare(2, GetOwnUserId(), pInfo != NULL ? pInfo->dwMediaPassword : 0, false, 0);
        m_bMediaShareState = 1;
    }
}
