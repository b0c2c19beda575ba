// FakeSonoveilMedia: a fake media object whose calls go into journals.
#include "FakeSonoveilMedia.h"

#include "JournalText.h"

void FakeSonoveilMedia::Log(const std::string& strCall)
{
    // Without a media journal this object's own calls are not recorded. Its audio and camera parts
    // still write to the device journal.
    if (m_pMediaJournal != nullptr)
        m_pMediaJournal->push_back(std::to_string(m_nPos) + " " + strCall);
}

void FakeSonoveilMedia::SetEventSink(IMediaEvent*)
{
    Log("SetEventSink");
}

int FakeSonoveilMedia::ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort, uint32_t)
{
    // Always answers 1. With position 0, the entry reads "0 ConnectAVServer 3 host:5000" for media
    // id 3, address "host" and port 5000.
    Log(JournalText("ConnectAVServer %u %s:%u", wMediaID, pszAddress, wPort));
    return 1;
}

void FakeSonoveilMedia::DisconnectAVServer()
{
    Log("DisconnectAVServer");
}

void FakeSonoveilMedia::SetUseTcp(uint8_t bOn)
{
    Log(JournalText("SetUseTcp %u", bOn));
}

void FakeSonoveilMedia::RecvAudio(uint16_t wUserID, int nStream)
{
    Log(JournalText("RecvAudio %u %d", wUserID, nStream));
}

void FakeSonoveilMedia::StopRecvAudio(uint16_t wUserID)
{
    Log(JournalText("StopRecvAudio %u", wUserID));
}

int FakeSonoveilMedia::RecvVideo(uint16_t wMediaID, int nStream, HWND, HWND hVideo, UINT uMsg)
{
    // Only whether hVideo is set is journaled, and uMsg in hex: 1024 appears as 0x400. Always
    // answers 1.
    Log(JournalText("RecvVideo %u %d %s 0x%X", wMediaID, nStream, hVideo ? "window" : "nowindow", uMsg));
    return 1;
}

void FakeSonoveilMedia::StopRecvVideo(uint16_t wMediaID)
{
    Log(JournalText("StopRecvVideo %u", wMediaID));
}

bool FakeSonoveilMedia::s_bWriteOnRecorder = false;

void FakeSonoveilMedia::SetRecorder(int bOn, IMediaRecordSink* pSink)
{
    Log(JournalText("SetRecorder %d %s", bOn, pSink != nullptr ? "sink" : "null"));
    // The write happens on the caller's thread before SetRecorder returns, and only when the flag,
    // bOn and a sink are all set. 5 is the length of "video".
    if (s_bWriteOnRecorder && bOn && pSink != nullptr)
        pSink->WriteVideo(1, "video", 5);
}

void FakeSonoveilMedia::SendAudio(uint8_t bOn)
{
    Log(JournalText("SendAudio %u", bOn));
}
