// Test doubles of the user list's neighbours: a recording command interface, a host with settable answers,
// and builders of user and organisation records.
#pragma once

#include <afxwin.h>
#include <string.h>

#include <string>
#include <vector>

#include "ConfCommand.h"
#include "Moothub.h"
#include "UserListHost.h"

// Records every command as "Name(a,b)".
class RecordingCommands : public IConfCommand
{
public:
    // Only AwardSpeek, AwardLeading, BroadcastVideo, RecvVideo and KickUser leave an entry here,
    // in call order; every other command returns 0 without a trace, so a test can assert the exact
    // sequence sent.
    std::vector<std::string> calls;
    void Add(const char* pszName, int a, int b)
    {
        // 64 bytes hold the name and both numbers; snprintf cuts a longer entry to 63 characters
        // plus the terminator rather than overrunning.
        char sz[64];
        snprintf(sz, sizeof(sz), "%s(%d,%d)", pszName, a, b);
        calls.push_back(sz);
    }
    int RequestSpeek() override { return 0; }
    // The comma operator records the call first, then yields 0 as the result.
    int AwardSpeek(uint16_t w, uint8_t b) override { return Add("AwardSpeek", w, b), 0; }
    int ObtainLeading() override { return 0; }
    int AbandonLeading() override { return 0; }
    int AwardLeading(uint16_t w, uint8_t b) override { return Add("AwardLeading", w, b), 0; }
    int BroadcastVideo(uint16_t w, uint8_t b) override { return Add("BroadcastVideo", w, b), 0; }
    int RecvVideo(uint16_t w, uint8_t b) override { return Add("RecvVideo", w, b), 0; }
    int UpdateDevice(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return 0; }
    int ObtainChair(const char*) override { return 0; }
    int AbandonChair() override { return 0; }
    // The user and t go into the call entry, while the reason text lands in strReason, which each
    // later kick overwrites.
    int KickUser(uint16_t w, uint16_t t, const char* pszReason) override
    {
        Add("KickUser", w, t);
        strReason = pszReason;
        return 0;
    }
    int LockConf() override { return 0; }
    int UnlockConf() override { return 0; }
    int SendData(uint16_t, uint16_t, const void*, uint16_t) override { return 0; }
    int CopyUserList(ConfUserInfo**) override { return 0; }
    int GetOwnUserInfo(ConfUserInfo*) override { return 0; }
    std::string strReason;
};

class FakeHost : public IUserListHost
{
public:
    BOOL bOperator = FALSE;
    int nScreenState = 0;
    BOOL bRemoteActive = FALSE;
    ConfOptions options = {};
    // Setting this to false makes GetConfOptions return NULL, to drive the list's no-options path.
    bool bHasOptions = true;
    PrivateSpeakBlock ownSpeak = {};
    PrivateSpeakBlock userSpeak = {};
    // One switch covers both blocks: false makes GetUserPrivateSpeak and GetOwnPrivateSpeak both
    // return NULL.
    bool bHasSpeakBlocks = true;
    std::vector<std::string> calls;

    BOOL IsOperator() override { return bOperator; }
    int GetScreenBroadcastState() override { return nScreenState; }
    void SendScreenControlGrant(uint16_t w, int n) override { Add("ScreenGrant", w, n); }
    void SendRemoteControlRequest(uint16_t w, int n) override { Add("RemoteRequest", w, n); }
    BOOL IsRemoteControlActive() override { return bRemoteActive; }
    void ShowDeviceForUser(uint16_t w, int n) override { Add("DeviceDialog", w, n); }
    void TransferUserToRoom(uint16_t w, int n) override { Add("Transfer", w, n); }
    const ConfOptions* GetConfOptions() override { return bHasOptions ? &options : NULL; }
    // The user id is ignored, so every user shares the one userSpeak block.
    const PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t) override { return bHasSpeakBlocks ? &userSpeak : NULL; }
    const PrivateSpeakBlock* GetOwnPrivateSpeak() override { return bHasSpeakBlocks ? &ownSpeak : NULL; }
    CWnd* GetPromptParent() override { return NULL; }

    void Add(const char* pszName, int a, int b)
    {
        char sz[64];
        snprintf(sz, sizeof(sz), "%s(%d,%d)", pszName, a, b);
        calls.push_back(sz);
    }
};

// A user record as the conference reports it (group id not yet a key).
inline ConfUserInfo MakeUser(uint16_t wID, const char* pszName, uint8_t bType = 1, int32_t nGroup = -5)
{
    // Zero-filling leaves every unset field 0 and the name buffer's last byte 0.
    ConfUserInfo info = {};
    info.wUserID = wID;
    // At most size - 1 characters are copied, so a long name is truncated but stays terminated by
    // the zeroed last byte.
    strncpy(info.szUserName, pszName, sizeof(info.szUserName) - 1);
    info.bUserType = bType;
    info.nGroupID = nGroup;
    return info;
}

// An organisation record as the conference reports it (ids not yet keys; parent -1 = top level).
inline OrgNode MakeOrg(int32_t nID, int32_t nParent, const char* pszName)
{
    OrgNode org = {};
    org.nGroupID = nID;
    org.nParentID = nParent;
    // Same truncation rule as the user name: the zero-filled record keeps the last byte as
    // terminator.
    strncpy(org.szName, pszName, sizeof(org.szName) - 1);
    return org;
}
