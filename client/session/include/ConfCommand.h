// IConfCommand: the commands through which the client's windows steer the conference.
#pragma once

#include <stdint.h>
#include "Moothub.h"

// Slot order is fixed: the windows hold this interface and call it on the UI thread.
class IConfCommand
{
public:
    virtual int RequestSpeek() = 0;
    virtual int AwardSpeek(uint16_t wUserID, uint8_t bStatus) = 0;
    virtual int ObtainLeading() = 0;
    virtual int AbandonLeading() = 0;
    virtual int AwardLeading(uint16_t wUserID, uint8_t bStatus) = 0;
    virtual int BroadcastVideo(uint16_t wMediaID, uint8_t bStatus) = 0;
    virtual int RecvVideo(uint16_t wMediaID, uint8_t bOn) = 0;
    // Arguments in the windows' order (video first); the library gets audio first.
    virtual int UpdateDevice(uint8_t bHasVideo, uint8_t bHasAudio, uint8_t bVideoDevicesCount,
                             uint8_t bVideoDeviceIndex, uint8_t bAudioDevicesCount, uint8_t bAudioDeviceIndex) = 0;
    virtual int ObtainChair(const char* pszConfPassword) = 0;
    virtual int AbandonChair() = 0;
    virtual int KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason) = 0;
    virtual int LockConf() = 0;
    virtual int UnlockConf() = 0;
    virtual int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) = 0;
    // A new array of every user's record (the caller frees it with delete[]); the number of records.
    virtual int CopyUserList(ConfUserInfo** ppUsers) = 0;
    // Copies the own record into the 124-byte buffer; 0 (buffer untouched) when there is none.
    virtual int GetOwnUserInfo(ConfUserInfo* pInfo) = 0;
    // Whether the lost conference is being restored: its login, user list and own record belong to the relogin
    // meanwhile, and a window's command waits until it is back.
    virtual BOOL IsReconnecting() { return FALSE; }
};
