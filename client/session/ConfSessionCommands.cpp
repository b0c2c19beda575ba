// CConfSession's commands to the conference (IConfCommand): speaking, leading, videos, devices, the chair,
// removal, the room's lock, the data messages (the bodies the relogin gate lets in), and the user list's copies.
#include "ConfSession.h"

#include <string.h>
#include "DataMessage.h"
#include "LangText.h"
#include "TraceLog.h"

// Toggles speaking: with a speak state of 0 it asks to speak, unless the speaker count has reached
// the limit; otherwise it gives up speaking. Returns 0 when there is no conference or the request
// is blocked.
int CConfSession::DoRequestSpeek()
{
    if (!m_pConference)
        return 0;
    ConfUserInfo own;
    // Zeroed so that a user missing from the list reads as not speaking and takes the request
    // path.
    memset(&own, 0, sizeof(own));
    GetOwnUserInfo(&own);
    if (own.bSpeakState == 0)
    {
        // Without options the limit is 0, so any speaker count blocks the request.
        const int nMax = m_pConfOptions ? m_pConfOptions->wMaxSpeakers : 0;
        if (GetSpeakerCount() >= nMax)
        {
            // A text that asks for more than the one number is shown as it is.
            CString strText = GetLangString("IDS_MAX_SPEAK_AUDIOS");
            // The text is formatted only when it takes exactly one integer.
            if (IsIntegerFormat(strText, 1))
            {
                // Formats from a copy because strText is both the format and the destination.
                const CString strFormat = strText;
                strText.Format(strFormat, nMax);
            }
            ShowPrompt(strText);
            return 0;
        }
        int nResult = m_pConference->RequestSpeak(1);
        TraceLog("RequestSpeek \n");
        return nResult;
    }
    int nResult = m_pConference->RequestSpeak(0);
    TraceLog("AbandonSpeek \n");
    return nResult;
}

int CConfSession::DoAwardSpeek(uint16_t wUserID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AwardSpeak(wUserID, bStatus);
    TraceLog("AwardSpeek  UserID= %d Status=%d\n", wUserID, bStatus);
    return nResult;
}

int CConfSession::DoObtainLeading()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->ObtainLeading();
    TraceLog("ObtainLeading \n");
    return nResult;
}

int CConfSession::DoAbandonLeading()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AbandonLeading();
    TraceLog("Abandonleading \n");
    return nResult;
}

int CConfSession::DoAwardLeading(uint16_t wUserID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AwardLeading(wUserID, bStatus);
    TraceLog("AwardLeading  UserID= %d Status=%d\n", wUserID, bStatus);
    return nResult;
}

int CConfSession::DoBroadcastVideo(uint16_t wMediaID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->BroadcastVideo(wMediaID, bStatus);
    TraceLog("BroadcastVideo UserID= %d, Status=%d\n", wMediaID, bStatus);
    return nResult;
}

int CConfSession::DoRecvVideo(uint16_t wMediaID, uint8_t bOn)
{
    // Media id 0 is ignored, and turning reception off is handled locally with no call to the
    // server.
    if (wMediaID == 0)
        return 0;
    if (bOn == 0)
    {
        OnVideoResult(wMediaID, 0, 0); // stops the reception locally
        return 0;
    }
    const uint16_t wOwn = GetOwnUserId();
    // Ids from the own user id up to 7 past it count as own cameras; an own id of 16 covers 16 to
    // 23. The sum is computed as int, so it does not wrap at 65535.
    if (GetLoginInfo() && wMediaID >= wOwn && wMediaID <= wOwn + 7)
    {
        OnVideoResult(wMediaID, 0, OWN_VIDEO_STREAM); // an own camera needs no server
        return 0;
    }
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->RecvVideo(wMediaID);
    TraceLog("RecvVideo = %d \n", wMediaID);
    return nResult;
}

int CConfSession::DoUpdateDevice(uint8_t bHasVideo, uint8_t bHasAudio, uint8_t bVideoDevicesCount,
                               uint8_t bVideoDeviceIndex, uint8_t bAudioDevicesCount, uint8_t bAudioDeviceIndex)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->UpdateDevice(bHasAudio, bHasVideo, bVideoDevicesCount, bVideoDeviceIndex,
                                              bAudioDevicesCount, bAudioDeviceIndex);
    TraceLog("UpdateDevice bHasAudio= %d bHasVideo= %d bVideoDevicesCount= %d bVideoDeviceIndex= %d "
             "bAudioDevicesCount= %d bAudioDeviceIndex= %d\n",
             bHasAudio, bHasVideo, bVideoDevicesCount, bVideoDeviceIndex, bAudioDevicesCount, bAudioDeviceIndex);
    return nResult;
}

int CConfSession::DoObtainChair(const char* pszConfPassword)
{
    if (!m_pConference)
        return 0;
    // A null password is sent as an empty text.
    int nResult = m_pConference->ObtainChair(pszConfPassword ? pszConfPassword : "");
    TraceLog("ObtainChair  ConfPWS= *** \n"); // the chair password never reaches the log
    return nResult;
}

int CConfSession::DoAbandonChair()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AbandonChair();
    TraceLog("AbandonChair \n");
    return nResult;
}

int CConfSession::DoKickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason)
{
    if (!m_pConference)
        return 0;
    if (!pszReason)
        pszReason = "";
    int nResult = m_pConference->KickUser(wUserID, wLeftTime, pszReason);
    TraceLog("KickUser  UserID= %d LeftTime=%d,reason:%s\n", wUserID, wLeftTime, pszReason);
    return nResult;
}

int CConfSession::DoLockConf()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->LockConf(1);
    TraceLog("LockConf\n");
    return nResult;
}

int CConfSession::DoUnlockConf()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->LockConf(0);
    TraceLog("UnlockConf\n");
    return nResult;
}

int CConfSession::DoSendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen)
{
    // A message for one user whose target was never read (0) or is a group reaches nobody rather than the
    // room.
    if (IsOneUserMessage(wCode, pData, wLen) && (wTarget == 0 || wTarget == 1))
    {
        TraceLog("CConfSession::SendData code=%u to group %u not sent: it is meant for one user\n", wCode,
                 wTarget);
        return 0;
    }
    return m_pConference ? m_pConference->SendData(wTarget, wCode, pData, wLen) : 0;
}

int CConfSession::CopyUserList(ConfUserInfo** ppUsers)
{
    *ppUsers = nullptr;
    IConfUserList* pList = GetUserList();
    if (!pList)
        return 0;
    // The list stays locked across counting and copying, so no change can slip in between the two.
    pList->Lock();
    int nCount = pList->GetCount();
    if (nCount > 0)
    {
        *ppUsers = new ConfUserInfo[(size_t)nCount];
        nCount = pList->CopyUsers(*ppUsers, nCount);
    }
    pList->Unlock();
    if (nCount <= 0)
    {
        // Zero or a negative copy count frees the array and returns null with 0.
        delete[] *ppUsers;
        *ppUsers = nullptr;
        return 0;
    }
    return nCount;
}

// Finds the own user by the login's user id in a full copy of the list. Returns 1 when found and 0
// otherwise; pInfo is left unchanged when the user is not found.
int CConfSession::GetOwnUserInfo(ConfUserInfo* pInfo)
{
    const ConfLoginInfo* pLogin = GetLoginInfo();
    if (!pLogin || !pInfo)
        return 0;
    ConfUserInfo* pUsers = nullptr;
    int nCount = CopyUserList(&pUsers);
    int bFound = 0;
    for (int i = 0; i < nCount; ++i)
    {
        if (pUsers[i].wUserID == pLogin->wUserID)
        {
            memcpy(pInfo, &pUsers[i], sizeof(ConfUserInfo));
            bFound = 1;
            break;
        }
    }
    delete[] pUsers;
    return bFound;
}
