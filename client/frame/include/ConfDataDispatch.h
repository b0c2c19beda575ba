// CConfDataDispatch: hands the checked data messages of the conference to the main frame and its panels.
#pragma once

#include <windows.h>
#include "ConfDataReceiver.h"

class VMainFrame;

// One object per received message (it holds nothing but the frame); the main frame routes each message
// through RouteConfData into it.
class CConfDataDispatch : public IConfDataReceiver
{
public:
    explicit CConfDataDispatch(VMainFrame& frame) : m_frame(frame) {}

    // Plays a sound file asynchronously; tests replace it.
    typedef void (*PlaySoundFn)(const char* pszFile);
    static PlaySoundFn s_pfnPlaySound;
    // The tick count of the last applause played for a received message (0 at start).
    static DWORD s_dwLastClapPlayed;
    enum
    {
        CLAP_INTERVAL_MS = 8000,
    };

    bool FindUser(uint16_t wUserID, ConfUserInfo* pUser) override;
    uint16_t ViewedScreenSender() override;
    uint16_t ReceivedMediaSharer() override;
    void OnChat(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen) override;
    void OnLayout(const uint8_t* pBlock) override;
    void OnDeviceGetParam(uint16_t wSender) override;
    void OnDeviceRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen) override;
    void OnDeviceSetParam(const uint8_t* pData, uint16_t wLen) override;
    void OnPtz(const PtzCommand& cmd) override;
    void OnScreenBroadcast(const ScreenBroadcastNotice& notice) override;
    void OnMediaShare(const MediaShareNotice& notice) override;
    void OnScreenControl(uint8_t bValue) override;
    void OnRemoteControlRequest(uint16_t wSender, uint8_t bValue) override;
    void OnRemoteControlAnswer(uint16_t wSender, const RemoteControlAnswer& answer) override;
    void OnFileOffer(uint16_t wSender, const FileOffer& offer) override;
    void OnFileNotice(uint16_t wSender, uint8_t bKind, const std::string& strFileID) override;
    void OnFileAnswer(uint16_t wSender, uint8_t bKind, const std::string& strFileID) override;
    void OnSwitchConf(uint16_t wSender, const uint8_t* pData, uint16_t wLen) override;
    void OnPrivateSpeakLeave(uint16_t wUserID) override;
    void OnPrivateSpeakEnter() override;
    void OnPrivateSpeakExit() override;
    void OnTVUser(uint16_t wSender) override;
    void OnTVWallReport(uint16_t wSender, const uint8_t* pData, uint16_t wLen) override;
    void OnDismiss() override;
    void OnCoBrowse(bool bStop, const std::string& strAddress) override;
    void OnVoteStart(const uint8_t* pData, uint16_t wLen) override;
    void OnVoteCast(uint16_t wSender, const uint8_t* pData, uint16_t wLen) override;
    void OnVoteNote(bool bResult, const uint8_t* pData, uint16_t wLen, const std::string& strNote) override;
    void OnSkinChange(char cDigit) override;
    void OnClap() override;

private:
    // The user's name (sender id, low three bits cleared); false when the user is not known.
    bool SenderName(uint16_t wSender, char (&szName)[64]);
    // The status line and a tip: the text of the key used as a format with the name.
    void ShowNamed(const char* pszKey, const char* pszName);
    // Shows the file window centred over the main window.
    bool ShowFileWindow();

    VMainFrame& m_frame;
};
