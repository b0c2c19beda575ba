// CSonoveilMedia: one media object of the engine: its events thread, silent audio, fake capture, renderers.
#include "SonoveilMedia.h"

// The video engine's start and stop callback becomes send-started and send-stopped events that
// carry the media id of the last ConnectAVServer and 1.
CSonoveilMedia::CSonoveilMedia(int nKind)
    : m_pAudio(nKind == 0 ? new CSonoveilAudio() : nullptr), m_video([this](bool bStarted) {
          if (bStarted)
              Notify([](IMediaEvent* p, int a, int b) { p->OnVideoSendStarted(a, b); }, m_wMediaID, 1);
          else
              Notify([](IMediaEvent* p, int a, int b) { p->OnVideoSendStopped(a, b); }, m_wMediaID, 1);
      })
{
    InitializeCriticalSection(&m_cs);
}

CSonoveilMedia::~CSonoveilMedia()
{
    // The posted lambdas and the tick capture this, so the thread is joined before any member they
    // use is destroyed.
    m_thread.Stop(); // no event after destruction
    m_renderers.clear(); // the engine thread has ended: no lock needed
    DeleteCriticalSection(&m_cs);
}

void CSonoveilMedia::SetEventSink(IMediaEvent* pSink)
{
    EnterCriticalSection(&m_cs);
    m_pSink = pSink;
    LeaveCriticalSection(&m_cs);
}

void CSonoveilMedia::Notify(void (*fn)(IMediaEvent*, int, int), int a, int b)
{
    m_thread.Post([this, fn, a, b] {
        EnterCriticalSection(&m_cs);
        // The sink is read when the event is delivered, not when it is posted, so clearing it with
        // SetEventSink suppresses events still queued.
        IMediaEvent* pSink = m_pSink;
        LeaveCriticalSection(&m_cs);
        if (pSink)
            fn(pSink, a, b);
    });
}

int CSonoveilMedia::ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort, uint32_t)
{
    m_wMediaID = wMediaID;
    // Nothing to reach: the logins succeed when an address was given.
    int nOk = pszAddress && *pszAddress && wPort ? 1 : 0;
    // A non-null, non-empty address and a non-zero port count as success; the same result goes to
    // both login events, the client login first, and the return value is 0 or -1.
    Notify([](IMediaEvent* p, int a, int) { p->OnAVCLogin(a); }, nOk, 0);
    Notify([](IMediaEvent* p, int a, int) { p->OnAVSLogin(a); }, nOk, 0);
    // Setting the tick starts the 100 ms silence feed, even when the logins failed.
    m_thread.SetTick([this] { OnTick(); });
    return nOk ? 0 : -1;
}

void CSonoveilMedia::OnTick()
{
    // Silence, 100 ms of 8 kHz 16-bit mono, to whoever listens.
    static const uint8_t kSilence[1600] = {};
    // kSilence's 1600 bytes are 8000 samples a second times 2 bytes times 0.1 s; the audio
    // callback and the recorder below are called with m_cs held.
    EnterCriticalSection(&m_cs);
    PFN_SonoveilAudioCallback pfn = m_pfnAudio;
    void* pContext = m_pAudioContext;
    // The recorder gets audio only while SendAudio is on, but video records whenever it is set;
    // m_nTicks advances only while a recorder is set, so every fifth such tick (500 ms) writes one
    // record per renderer.
    IMediaRecordSink* pRecorder = m_bSendingAudio ? m_pRecorder : nullptr;
    if (pfn)
        pfn(pContext, kSilence, sizeof(kSilence));
    if (pRecorder)
        pRecorder->WriteAudio(SONOVEIL_RECORD_KEY, kSilence, sizeof(kSilence));
    // A picture of each shown video every 500 ms.
    if (m_pRecorder != nullptr && ++m_nTicks % 5 == 0)
        RecordVideos(m_pRecorder);
    LeaveCriticalSection(&m_cs);
}

void CSonoveilMedia::RecordVideos(IMediaRecordSink* pRecorder)
{
    for (const auto& entry : m_renderers)
    {
        SonoveilVideoRecord record = {};
        record.dwMagic = SONOVEIL_VIDEO_RECORD_MAGIC;
        record.wMediaID = entry.first;
        record.dwTime = GetTickCount();
        const std::string caption = entry.second->GetCaption();
        // Truncated to fit and always terminated.
        lstrcpynA(record.szCaption, caption.c_str(), sizeof(record.szCaption));
        pRecorder->WriteVideo(SONOVEIL_RECORD_KEY, &record, sizeof(record));
    }
}

ISonoveilRenderer* CSonoveilMedia::QueryVideo(uint16_t wMediaID)
{
    auto it = m_renderers.find(wMediaID);
    // Reads the map without the lock; only the window's thread changes the map, so this is meant
    // for that thread.
    return it == m_renderers.end() ? nullptr : it->second.get();
}

void CSonoveilMedia::SetAudioCallback(void* pContext, PFN_SonoveilAudioCallback pfn)
{
    EnterCriticalSection(&m_cs);
    m_pAudioContext = pContext;
    m_pfnAudio = pfn;
    LeaveCriticalSection(&m_cs);
}

int CSonoveilMedia::RecvVideo(uint16_t wMediaID, int, HWND, HWND hVideo, UINT uMsg)
{
    // A zero media id or a missing window is refused before the old renderer for the id is
    // touched.
    if (!wMediaID || !hVideo || !IsWindow(hVideo))
        return 0;
    StopRecvVideo(wMediaID);
    std::unique_ptr<CSonoveilRenderer> p(new CSonoveilRenderer(wMediaID, hVideo, uMsg));
    // The renderer is built outside the lock and kept only if its child window was created; a
    // failed one is freed here, and the old one has already been removed.
    if (!p->IsValid())
        return 0;
    EnterCriticalSection(&m_cs);
    m_renderers[wMediaID] = std::move(p);
    LeaveCriticalSection(&m_cs);
    return 1;
}

void CSonoveilMedia::StopRecvVideo(uint16_t wMediaID)
{
    std::unique_ptr<CSonoveilRenderer> gone;
    EnterCriticalSection(&m_cs);
    auto it = m_renderers.find(wMediaID);
    if (it != m_renderers.end())
    {
        gone = std::move(it->second);
        m_renderers.erase(it);
    }
    LeaveCriticalSection(&m_cs);
    // The window goes outside the lock.
}

void CSonoveilMedia::SetRecorder(int bOn, IMediaRecordSink* pSink)
{
    EnterCriticalSection(&m_cs);
    m_pRecorder = bOn ? pSink : nullptr;
    LeaveCriticalSection(&m_cs);
}

void CSonoveilMedia::SendAudio(uint8_t bOn)
{
    EnterCriticalSection(&m_cs);
    m_bSendingAudio = bOn != 0;
    LeaveCriticalSection(&m_cs);
    // The started event reports 1 only for an object with an audio engine; the stopped event
    // always reports 1.
    if (bOn)
        Notify([](IMediaEvent* p, int a, int) { p->OnAudioSendStarted(a); }, m_pAudio ? 1 : 0, 0);
    else
        Notify([](IMediaEvent* p, int a, int) { p->OnAudioSendStopped(a); }, 1, 0);
}
