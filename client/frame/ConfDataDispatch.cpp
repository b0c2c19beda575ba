// CConfDataDispatch: the receivers of the data messages between clients, on the UI thread inside the pump.
#include "ConfDataDispatch.h"

#include <mmsystem.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "DataPayloads.h"
#include "DlgChat.h"
#include "DlgDevice.h"
#include "DlgFileTransfer.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgSecondDisplay.h"
#include "DlgShareArea.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "TickSource.h"
#include "TolvaneApp.h"
#include "TraceLog.h"
#include "VMainFrame.h"
#include "WebFrame.h"

namespace
{
// Default sound player behind s_pfnPlaySound. With SND_ASYNC the call returns at once while the
// file plays.
void PlaySoundAsync(const char* pszFile)
{
    sndPlaySoundA(pszFile, SND_ASYNC);
}

// True only for a non-null object whose window has been created. Each message for a dialog is
// dropped silently when this fails, so messages that arrive before a dialog exists or after its
// window is gone do nothing.
template <class T> bool HasWindow(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}

// Holds the user list's lock for a scope.
class UserListLock
{
public:
    // A null list is tolerated: then nothing is locked and, by the destructor's matching check,
    // nothing is unlocked.
    explicit UserListLock(IConfUserList* pList) : m_pList(pList)
    {
        if (m_pList != NULL)
            m_pList->Lock();
    }
    // Unlocks on every way out of the scope, including the early return in FindUser after a failed
    // lookup.
    ~UserListLock()
    {
        if (m_pList != NULL)
            m_pList->Unlock();
    }
    // Copying is deleted so that one Lock can never be matched by two Unlock calls.
    UserListLock(const UserListLock&) = delete;
    UserListLock& operator=(const UserListLock&) = delete;

private:
    IConfUserList* m_pList;
};
} // namespace

// Replaceable player for the clap sound. OnClap checks it for NULL before calling it, so setting
// it to NULL silences claps.
CConfDataDispatch::PlaySoundFn CConfDataDispatch::s_pfnPlaySound = PlaySoundAsync;
// Static, because OnConfData builds a new dispatch object for each message. The clap timestamp
// must outlive each of them.
DWORD CConfDataDispatch::s_dwLastClapPlayed = 0;

// The record is copied out while the lock is held, so the caller keeps a copy that stays valid
// after the unlock. On false, *pUser is left untouched.
bool CConfDataDispatch::FindUser(uint16_t wUserID, ConfUserInfo* pUser)
{
    IConfUserList* pList = m_frame.GetUserList();
    if (pList == NULL)
        return false;
    UserListLock lock(pList);
    const ConfUserInfo* pFound = pList->FindUser(wUserID);
    if (pFound == NULL)
        return false;
    *pUser = *pFound;
    return true;
}

uint16_t CConfDataDispatch::ViewedScreenSender()
{
    return m_frame.GetViewedScreenSender();
}

uint16_t CConfDataDispatch::ReceivedMediaSharer()
{
    return m_frame.GetReceivedMediaSharer();
}

// The buffer is zeroed first, so it holds an empty string on failure. The low three bits of the
// sender are cleared to get the user id, matching the media ids built as user id plus camera index
// (for example 19 becomes 16).
bool CConfDataDispatch::SenderName(uint16_t wSender, char (&szName)[64])
{
    memset(szName, 0, sizeof(szName));
    IConfUserList* pList = m_frame.GetUserList();
    // A missing list or a returned length of zero or less counts as no name.
    if (pList == NULL || pList->GetUserName((uint16_t)(wSender & ~7u), szName, sizeof(szName)) <= 0)
        return false;
    // Forces termination, so a name that fills all 64 bytes is cut to 63 characters.
    szName[sizeof(szName) - 1] = 0;
    return true;
}

// Only the first %s is replaced, and the name is spliced in as plain text. So "%s refused" with
// "Ann" becomes "Ann refused", and a '%' inside a name is never read as a format. A text without
// %s is shown unchanged, without the name.
void CConfDataDispatch::ShowNamed(const char* pszKey, const char* pszName)
{
    // The language text is a format with one %s: anything else in it is shown as text.
    const CString strFormat = GetLangString(pszKey);
    CString strText = strFormat;
    const int nAt = strFormat.Find("%s");
    if (nAt >= 0)
        strText = strFormat.Left(nAt) + pszName + strFormat.Mid(nAt + 2);
    // The same text goes to the frame's stored status, the status bar and the tip.
    m_frame.m_strStatus = strText;
    m_frame.ShowStatusText(strText);
    m_frame.m_tip.ShowTip(strText);
}

// Brings the file transfer window up centred over the frame. Returns false only when the window
// object is missing, which makes callers drop the message. The window's handle is not checked
// here.
bool CConfDataDispatch::ShowFileWindow()
{
    CDlgFileTransfer* pFiles = m_frame.m_pFileTransfer;
    if (pFiles == NULL)
        return false;
    pFiles->ShowCentred(&m_frame);
    return true;
}

void CConfDataDispatch::OnChat(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    if (HasWindow(m_frame.m_pChat))
        m_frame.m_pChat->OnChatMessage(wTarget, wSender, pData, wLen);
}

// The block is always stored whole as the pending layout, with its flag set. It is applied at once
// only while the user follows the presenter, the second display is absent or in mode 0, and the
// AVS login is done. Otherwise it stays stored.
void CConfDataDispatch::OnLayout(const uint8_t* pBlock)
{
    memcpy(&m_frame.m_pendingLayout, pBlock, sizeof(m_frame.m_pendingLayout));
    m_frame.m_bPendingLayout = TRUE;
    const int nSecond = HasWindow(m_frame.m_pSecondDisplay) ? m_frame.m_pSecondDisplay->GetMode() : 0;
    if (!m_frame.IsNotFollowing() && nSecond == 0 && m_frame.m_bAVSLogin)
        m_frame.ApplyPendingLayout();
}

// The device dialog answers, takes and applies device settings, and runs the own cameras' commands.
void CConfDataDispatch::OnDeviceGetParam(uint16_t wSender)
{
    if (HasWindow(m_frame.m_pDevice))
        m_frame.m_pDevice->OnHandleGetParam(wSender);
}

void CConfDataDispatch::OnDeviceRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    if (HasWindow(m_frame.m_pDevice))
        m_frame.m_pDevice->OnHandleRespParam(wSender, pData, wLen);
}

void CConfDataDispatch::OnDeviceSetParam(const uint8_t* pData, uint16_t wLen)
{
    if (HasWindow(m_frame.m_pDevice))
        m_frame.m_pDevice->OnHandleSetParam(pData, wLen);
}

void CConfDataDispatch::OnPtz(const PtzCommand& cmd)
{
    // The channel is a signed byte from the network: the dialog acts only for its started cameras.
    if (HasWindow(m_frame.m_pDevice))
        m_frame.m_pDevice->ExecutePtzCommand((int8_t)cmd.bChannel, cmd.bCommand);
}

// Without the share area window the notice is dropped and the frame's screen state is left as it
// was. State 0 stops viewing and clears the viewing state and sender; any other value starts
// viewing that user's screen with the given password.
void CConfDataDispatch::OnScreenBroadcast(const ScreenBroadcastNotice& notice)
{
    CDlgShareArea* pArea = m_frame.m_pShareArea;
    if (!HasWindow(pArea))
        return;
    if (notice.bState == 0)
    {
        pArea->SetScreenFlag(1);
        m_frame.m_strStatus = GetLangString("IDS_STOPBROSCREEN");
        m_frame.m_bScreenViewState = 0;
        m_frame.m_wScreenSender = 0;
    }
    else
    {
        m_frame.ViewScreenBroadcast(notice.wUserID, notice.dwScreenPassword);
        m_frame.m_strStatus = GetLangString("IDS_STARTBROSCREEN");
    }
    m_frame.ShowStatusText(m_frame.m_strStatus);
}

void CConfDataDispatch::OnMediaShare(const MediaShareNotice& notice)
{
    CDlgMediaPlayer* pPlayer = m_frame.m_pMediaPlayer;
    if (!HasWindow(pPlayer))
        return;
    const char* pszKey = NULL;
    switch (notice.bKind)
    {
    case 1:
        pPlayer->StartReceive(notice.wUserID, notice.dwMediaPassword);
        pszKey = "IDS_STARTACCPTMEDIA";
        m_frame.m_bMediaShareState = 2;
        m_frame.m_wMediaSharer = notice.wUserID;
        break;
    case 0:
        pPlayer->StopReceive();
        pszKey = "IDS_STOPACCPTMEDIA";
        m_frame.m_bMediaShareState = 0;
        break;
    case 2:
        pPlayer->RestartReceive(notice.wUserID, notice.dwMediaPassword);
        pszKey = "IDS_REACCPTMEDIA";
        m_frame.m_bMediaShareState = 2;
        m_frame.m_wMediaSharer = notice.wUserID;
        break;
    default:
        return;
    }
    m_frame.m_strStatus = GetLangString(pszKey);
    m_frame.ShowStatusText(m_frame.m_strStatus);
}

void CConfDataDispatch::OnScreenControl(uint8_t bValue)
{
    if (HasWindow(m_frame.m_pShareArea))
        m_frame.m_pShareArea->SetControlGrant(bValue);
}

// A request from a sender whose name cannot be found never reaches the dialog.
void CConfDataDispatch::OnRemoteControlRequest(uint16_t wSender, uint8_t bValue)
{
    char szName[64];
    if (HasWindow(m_frame.m_pRemoteControl) && SenderName(wSender, szName))
        m_frame.m_pRemoteControl->OnControlRequest(wSender, szName, bValue);
}

// The name is looked up once for all answers. A missing name only suppresses the status line, not
// the action.
void CConfDataDispatch::OnRemoteControlAnswer(uint16_t wSender, const RemoteControlAnswer& answer)
{
    char szName[64];
    const bool bName = SenderName(wSender, szName);
    CDlgRemoteControl* pRemote = HasWindow(m_frame.m_pRemoteControl) ? m_frame.m_pRemoteControl : NULL;
    const uint16_t wUser = (uint16_t)(wSender & ~7u);
    // A refusal or an acceptance counts only from a user who was asked and has not answered yet; an end only
    // from the peer of the running session.
    switch (answer.bAnswer)
    {
    case 0:
        // A refusal is shown even without a remote control window, but only when the awaited
        // answer could be taken.
        if (!m_frame.TakeAwaitedControlAnswer(wUser))
            break;
        if (bName)
            ShowNamed("IDS_REFUSEREMOTEC", szName);
        break;
    case 1:
        // The window is checked before TakeAwaitedControlAnswer. Without a window, the awaited
        // entry for the user is therefore not consumed.
        if (pRemote == NULL || !m_frame.TakeAwaitedControlAnswer(wUser))
            break;
        pRemote->OnControlAccepted(answer.bAnswer, wUser, answer.dwScreenPassword);
        if (bName)
            ShowNamed("IDS_ACCEPTREMOTEC", szName);
        break;
    case 2:
        // A peer id of 0 means no session is running, so an end message is ignored then.
        if (pRemote == NULL || pRemote->GetPeerUserId() == 0 || pRemote->GetPeerUserId() != wUser)
            break;
        pRemote->StopControl();
        if (bName)
            ShowNamed("IDS_STOPREMOTEC", szName);
        break;
    default:
        break;
    }
}

void CConfDataDispatch::OnFileOffer(uint16_t wSender, const FileOffer& offer)
{
    if (ShowFileWindow())
        m_frame.m_pFileTransfer->OnFileOffer(offer.szFileID, offer.dwFileSize, offer.strName.c_str(), wSender);
}

// Unlike an offer or an answer, a notice does not bring the window up. Kind 1 means the offer was
// cancelled; any other kind means the file is ready.
void CConfDataDispatch::OnFileNotice(uint16_t wSender, uint8_t bKind, const std::string& strFileID)
{
    CDlgFileTransfer* pFiles = m_frame.m_pFileTransfer;
    if (pFiles == NULL)
        return;
    if (bKind == 1)
        pFiles->OnOfferCancelled(strFileID.c_str(), wSender);
    else
        pFiles->OnFileReady(strFileID.c_str(), wSender);
}

// Kind 0 is a refusal and kind 1 an acceptance. Any other value means the receiver stopped.
void CConfDataDispatch::OnFileAnswer(uint16_t wSender, uint8_t bKind, const std::string& strFileID)
{
    if (!ShowFileWindow())
        return;
    CDlgFileTransfer* pFiles = m_frame.m_pFileTransfer;
    if (bKind == 0)
        pFiles->OnOfferRefused(strFileID.c_str(), wSender);
    else if (bKind == 1)
        pFiles->OnOfferAccepted(strFileID.c_str(), wSender);
    else
        pFiles->OnReceiverStopped(strFileID.c_str(), wSender);
}

// The sender is not passed on. The frame drops the order itself when its length is not
// SWITCH_CONF_BYTES or when another end is already pending.
void CConfDataDispatch::OnSwitchConf(uint16_t, const uint8_t* pData, uint16_t wLen)
{
    m_frame.OnSwitchConf(pData, wLen);
}

void CConfDataDispatch::OnPrivateSpeakLeave(uint16_t wUserID)
{
    m_frame.OnPrivateSpeakLeave(wUserID);
}

void CConfDataDispatch::OnPrivateSpeakEnter()
{
    m_frame.OnPrivateSpeakEnter();
}

void CConfDataDispatch::OnPrivateSpeakExit()
{
    m_frame.ExitPrivateSpeak();
}

void CConfDataDispatch::OnTVUser(uint16_t wSender)
{
    m_frame.AddTVUser(wSender);
}

void CConfDataDispatch::OnTVWallReport(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    m_frame.OnTVWallReport(wSender, pData, wLen);
}

void CConfDataDispatch::OnDismiss()
{
    // The frame only records the dismissal when no end is pending. The release and the notice
    // follow in FinishPendingEnd.
    m_frame.OnDismiss(NULL, 0);
}

void CConfDataDispatch::OnCoBrowse(bool bStop, const std::string& strAddress)
{
    CWebFrame* pWeb = m_frame.m_pWebFrame;
    if (!HasWindow(pWeb))
        return;
    // An address that fills the whole message has lost its end: refused, not cut.
    if (!bStop && strAddress.size() >= COBROWSE_BYTES)
    {
        TraceLog("ConfData: a co-browse address of %u bytes or more, ignored\n", (unsigned)COBROWSE_BYTES);
        return;
    }
    // The share flag changes only when a web frame window exists and a start address has passed
    // the size check.
    m_frame.m_bWebShareOn = bStop ? 0 : 1;
    if (bStop)
    {
        // The address is cleared before browsing stops. A start sets the address, opens it and
        // refreshes the page, in that order.
        pWeb->SetAddress(CString());
        pWeb->StopBrowsing();
        return;
    }
    pWeb->SetAddress(strAddress.c_str());
    pWeb->OpenAddress();
    pWeb->RefreshPage();
}

void CConfDataDispatch::OnVoteStart(const uint8_t* pData, uint16_t wLen)
{
    m_frame.OnVoteStart(pData, wLen);
}

void CConfDataDispatch::OnVoteCast(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    m_frame.OnVoteCast(wSender, pData, wLen);
}

// The trailing text argument is not passed on to the frame.
void CConfDataDispatch::OnVoteNote(bool bResult, const uint8_t* pData, uint16_t wLen, const std::string&)
{
    m_frame.OnVoteNote(bResult, pData, wLen);
}

// Changes skin only when cDigit differs from the current index written in decimal. For example,
// index 3 with '3' returns at once, while an index of 12 never equals a single digit, so it always
// proceeds.
void CConfDataDispatch::OnSkinChange(char cDigit)
{
    char szCurrent[16];
    snprintf(szCurrent, sizeof(szCurrent), "%d", g_nSkinIndex);
    if (szCurrent[0] == cDigit && szCurrent[1] == 0)
        return;
    const char szDigit[2] = {cDigit, 0};
    // Both ini keys are written only when a config path is known. The app's value and the skin
    // refresh are updated either way.
    if (!g_strConfigIni.IsEmpty())
    {
        WritePrivateProfileStringA("Skins", "skin", szDigit, g_strConfigIni);
        WritePrivateProfileStringA("OEMVersion", "OEMVer", szDigit, g_strConfigIni);
    }
    CTolvaneApp* pApp = dynamic_cast<CTolvaneApp*>(AfxGetApp());
    // The character is turned into its number by subtracting '0', so '3' gives 3.
    if (pApp != NULL)
        pApp->m_nOEMVer = cDigit - '0';
    TraceLog("ConfData: skin %c chosen by the chair\n", cDigit);
    m_frame.RefreshSkin();
}

void CConfDataDispatch::OnClap()
{
    // The unsigned subtraction survives tick wraparound: a last play at 4294967000 and now at 200
    // gives 496.
    const DWORD dwNow = BaseGetTickCount();
    // A clap within CLAP_INTERVAL_MS of the last one, bound included, is dropped. The timestamp is
    // updated before playing, even when no player is set.
    if (dwNow - s_dwLastClapPlayed <= CLAP_INTERVAL_MS)
        return;
    s_dwLastClapPlayed = dwNow;
    if (s_pfnPlaySound != NULL)
        s_pfnPlaySound(m_frame.m_strClapSound);
}
