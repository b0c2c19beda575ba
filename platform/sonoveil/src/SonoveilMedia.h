// CSonoveilMedia: one media object of the engine: its events thread, silent audio, fake capture, renderers.
#pragma once

#include <map>
#include <memory>
#include "EventThread.h"
#include "Sonoveil.h"
#include "SonoveilAudio.h"
#include "SonoveilRenderer.h"
#include "SonoveilVideo.h"

class CSonoveilMedia final : public ISonoveilMedia
{
public:
    explicit CSonoveilMedia(int nKind);
    ~CSonoveilMedia();

    void SetEventSink(IMediaEvent* pSink) override;
    ISonoveilAudio* GetAudioEngine() override { return m_pAudio.get(); }
    ISonoveilVideo* GetVideoEngine() override { return &m_video; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort,
                        uint32_t dwPassword) override;
    ISonoveilRenderer* QueryVideo(uint16_t wMediaID) override;
    void DisconnectAVServer() override { m_wMediaID = 0; }
    void SetUseTcp(uint8_t bTcp) override { m_bTcp = bTcp; }
    void SetAudioCallback(void* pContext, PFN_SonoveilAudioCallback pfn) override;
    void RecvAudio(uint16_t, int) override {}
    void StopRecvAudio(uint16_t) override {}
    int RecvVideo(uint16_t wMediaID, int nStream, HWND hMain, HWND hVideo, UINT uMsg) override;
    void StopRecvVideo(uint16_t wMediaID) override;
    void SetRecorder(int bOn, IMediaRecordSink* pSink) override;
    void SendAudio(uint8_t bOn) override;

private:
    // Calls fn with the sink on the engine thread.
    void Notify(void (*fn)(IMediaEvent*, int, int), int a, int b);
    void OnTick();
    // A video record of each shown media id to the recorder (engine thread, m_cs held).
    void RecordVideos(IMediaRecordSink* pRecorder);

    CEventThread m_thread;
    CRITICAL_SECTION m_cs; // the sinks and callbacks the engine thread reads
    IMediaEvent* m_pSink = nullptr;
    std::unique_ptr<CSonoveilAudio> m_pAudio; // the primary object only
    CSonoveilVideo m_video;
    // Changed on the window's thread under m_cs; read there freely, on the engine thread under m_cs.
    std::map<uint16_t, std::unique_ptr<CSonoveilRenderer>> m_renderers;
    unsigned m_nTicks = 0;
    uint16_t m_wMediaID = 0;
    uint8_t m_bTcp = 0;
    bool m_bSendingAudio = false;
    void* m_pAudioContext = nullptr;
    PFN_SonoveilAudioCallback m_pfnAudio = nullptr;
    IMediaRecordSink* m_pRecorder = nullptr;
};
