// CNullConfCommand: conference commands that do nothing and answer 0, for fakes that override only the
// commands they watch (a room of nobody unless the user list is overridden).
#pragma once

#include "ConfCommand.h"

class CNullConfCommand : public IConfCommand
{
public:
    int RequestSpeek() override { return 0; }
    int AwardSpeek(uint16_t, uint8_t) override { return 0; }
    int ObtainLeading() override { return 0; }
    int AbandonLeading() override { return 0; }
    int AwardLeading(uint16_t, uint8_t) override { return 0; }
    int BroadcastVideo(uint16_t, uint8_t) override { return 0; }
    int RecvVideo(uint16_t, uint8_t) override { return 0; }
    int UpdateDevice(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return 0; }
    int ObtainChair(const char*) override { return 0; }
    int AbandonChair() override { return 0; }
    int KickUser(uint16_t, uint16_t, const char*) override { return 0; }
    int LockConf() override { return 0; }
    int UnlockConf() override { return 0; }
    int SendData(uint16_t, uint16_t, const void*, uint16_t) override { return 0; }
    int CopyUserList(ConfUserInfo**) override { return 0; }
    int GetOwnUserInfo(ConfUserInfo*) override { return 0; }
};
