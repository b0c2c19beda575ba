// FakeSonoveilAudio: the audio part of a fake media object.
#include "FakeSonoveilAudio.h"

#include "JournalText.h"

uint8_t FakeSonoveilAudio::StartCapture(uint8_t bDevice)
{
    // bDevice goes through %d, so it is journaled as a decimal number.
    m_pJournal->push_back(JournalText("audio.StartCapture(%d)", bDevice));
    return m_bCaptureResult;
}

void FakeSonoveilAudio::StopCapture()
{
    m_pJournal->push_back("audio.StopCapture");
}

int FakeSonoveilAudio::StartPlayer(int nDevice)
{
    m_pJournal->push_back(JournalText("audio.StartPlayer(%d)", nDevice));
    return m_nPlayerResult;
}

void FakeSonoveilAudio::StopPlayer()
{
    m_pJournal->push_back("audio.StopPlayer");
}

int FakeSonoveilAudio::SetParam(int nID, int32_t* pnValue)
{
    // pnValue is dereferenced, so it must not be null. The call is journaled even when it then
    // fails.
    m_pJournal->push_back(JournalText("audio.SetParam(%d,%d)", nID, int(*pnValue)));
    // For example, with 5 in m_failingParams, SetParam(5, ...) answers 0 and every other id
    // answers 1.
    return m_failingParams.count(nID) ? 0 : 1;
}
