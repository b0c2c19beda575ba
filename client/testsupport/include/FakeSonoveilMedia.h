// FakeSonoveilMedia: a fake media object: its audio and camera parts write into a device journal, its own
// calls into a media journal (when it has one).
#pragma once

#include <string>
#include <vector>

#include "FakeSonoveilAudio.h"
#include "FakeSonoveilVideo.h"
#include "Sonoveil.h"

// Media journal entries, with <n> the object's position: "<n> SetEventSink", "<n> ConnectAVServer <media id>
// <address>:<port>", "<n> DisconnectAVServer", "<n> SetUseTcp <on>", "<n> RecvAudio <user> <stream>",
// "<n> StopRecvAudio <user>", "<n> RecvVideo <media id> <stream> window|nowindow 0x<message>",
// "<n> StopRecvVideo <media id>", "<n> SetRecorder <on> sink|null", "<n> SendAudio <on>". Connecting and receiving succeed; no renderers.
class FakeSonoveilMedia : public ISonoveilMedia
{
public:
    // When set, SetRecorder writes one video record ("video", a key record) into the sink the moment it gets it, as
    // the engine's threads may.
    static bool s_bWriteOnRecorder;
    FakeSonoveilMedia(std::vector<std::string>* pDeviceJournal, int nPos,
                      std::vector<std::string>* pMediaJournal = nullptr)
        : m_audio(pDeviceJournal), m_video(pDeviceJournal, nPos), m_nPos(nPos), m_pMediaJournal(pMediaJournal)
    {
    }
    virtual ~FakeSonoveilMedia() {}
    void SetEventSink(IMediaEvent*) override;
    ISonoveilAudio* GetAudioEngine() override { return &m_audio; }
    ISonoveilVideo* GetVideoEngine() override { return &m_video; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort, uint32_t) override;
    ISonoveilRenderer* QueryVideo(uint16_t) override { return nullptr; }
    void DisconnectAVServer() override;
    void SetUseTcp(uint8_t bOn) override;
    void SetAudioCallback(void*, PFN_SonoveilAudioCallback) override {}
    void RecvAudio(uint16_t wUserID, int nStream) override;
    void StopRecvAudio(uint16_t wUserID) override;
    int RecvVideo(uint16_t wMediaID, int nStream, HWND, HWND hVideo, UINT uMsg) override;
    void StopRecvVideo(uint16_t wMediaID) override;
    void SetRecorder(int bOn, IMediaRecordSink* pSink) override;
    void SendAudio(uint8_t bOn) override;

    FakeSonoveilAudio m_audio;
    FakeSonoveilVideo m_video;

private:
    void Log(const std::string& strCall);
    int m_nPos;
    std::vector<std::string>* m_pMediaJournal;
};
