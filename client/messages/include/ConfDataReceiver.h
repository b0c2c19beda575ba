// IConfDataReceiver: what the data-message router hands each checked message to (one call per message type).
#pragma once

#include <stdint.h>
#include <string>
#include "DataPayloads.h"
#include "Moothub.h"

// Every call comes after the payload was checked against its layout and the sender against the rights the
// type needs; texts are bounded and terminated. The defaults do nothing.
class IConfDataReceiver
{
public:
    virtual ~IConfDataReceiver() = default;

    // The record of the user (a user id, low three bits clear); false when the user is not known.
    virtual bool FindUser(uint16_t wUserID, ConfUserInfo* pUser) = 0;
    // The user whose screen broadcast this client views (0: none); screen-control grants come only from that
    // user, and so may a stop notice.
    virtual uint16_t ViewedScreenSender() { return 0; }
    // The user whose media share this client receives (0: none); a stop notice comes only from that user.
    virtual uint16_t ReceivedMediaSharer() { return 0; }

    virtual void OnChat(uint16_t /*wTarget*/, uint16_t /*wSender*/, const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    // The 96-byte block from the presenter.
    virtual void OnLayout(const uint8_t* /*pBlock*/) {}
    virtual void OnDeviceGetParam(uint16_t /*wSender*/) {}
    virtual void OnDeviceRespParam(uint16_t /*wSender*/, const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    // Only the chair's record comes here.
    virtual void OnDeviceSetParam(const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    virtual void OnPtz(const PtzCommand& /*cmd*/) {}
    virtual void OnScreenBroadcast(const ScreenBroadcastNotice& /*notice*/) {}
    virtual void OnMediaShare(const MediaShareNotice& /*notice*/) {}
    virtual void OnScreenControl(uint8_t /*bValue*/) {}
    virtual void OnRemoteControlRequest(uint16_t /*wSender*/, uint8_t /*bValue*/) {}
    virtual void OnRemoteControlAnswer(uint16_t /*wSender*/, const RemoteControlAnswer& /*answer*/) {}
    virtual void OnFileOffer(uint16_t /*wSender*/, const FileOffer& /*offer*/) {}
    // DM_FILE_SEND kinds 1 (offer withdrawn) and 2 (file ready).
    virtual void OnFileNotice(uint16_t /*wSender*/, uint8_t /*bKind*/, const std::string& /*strFileID*/) {}
    // DM_FILE_RECV: kind 0 refused, 1 accepted, 2 receiver stopped.
    virtual void OnFileAnswer(uint16_t /*wSender*/, uint8_t /*bKind*/, const std::string& /*strFileID*/) {}
    virtual void OnSwitchConf(uint16_t /*wSender*/, const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    virtual void OnPrivateSpeakLeave(uint16_t /*wUserID*/) {}
    virtual void OnPrivateSpeakEnter() {}
    virtual void OnPrivateSpeakExit() {}
    virtual void OnTVUser(uint16_t /*wSender*/) {}
    virtual void OnTVWallReport(uint16_t /*wSender*/, const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    virtual void OnDismiss() {}
    // An http or https address from the presenter, or bStop for "stop".
    virtual void OnCoBrowse(bool /*bStop*/, const std::string& /*strAddress*/) {}
    virtual void OnVoteStart(const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    virtual void OnVoteCast(uint16_t /*wSender*/, const uint8_t* /*pData*/, uint16_t /*wLen*/) {}
    // A vote result (268 + 264 n bytes) or, bResult false, a note text.
    virtual void OnVoteNote(bool /*bResult*/, const uint8_t* /*pData*/, uint16_t /*wLen*/, const std::string& /*strNote*/) {}
    virtual void OnSkinChange(char /*cDigit*/) {}
    virtual void OnClap() {}
};
