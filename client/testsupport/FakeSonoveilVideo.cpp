// FakeSonoveilVideo: the camera part of a fake media object.
#include "FakeSonoveilVideo.h"

#include <stdio.h>

#include "JournalText.h"

int FakeSonoveilVideo::StartCapture(int nDevice, int nCodec, int nEncodeMode, int nFrameRate, int nPresetB,
                                    int nPresetD, int nPresetA, int nPresetC, int nMaxBitrate, int nWidth,
                                    int nHeight)
{
    // m_nPos tells the camera parts of several media objects apart in a shared journal.
    m_pJournal->push_back(JournalText("v%d.StartCapture(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d)", m_nPos, nDevice, nCodec,
                                      nEncodeMode, nFrameRate, nPresetB, nPresetD, nPresetA, nPresetC, nMaxBitrate,
                                      nWidth, nHeight));
    // Recorded even when the start fails, so a test can see every size that was tried.
    m_starts.push_back(std::make_pair(nDevice, nWidth));
    // With m_workingWidths {640}, a start at width 352 answers 0 and one at width 640 answers 1.
    return m_workingWidths.empty() || m_workingWidths.count(nWidth) ? 1 : 0;
}

void FakeSonoveilVideo::OnDeviceEvent(uint8_t bValue)
{
    m_pJournal->push_back(JournalText("v%d.OnDeviceEvent(%d)", m_nPos, bValue));
    // Records the calling thread's id so a test can check which thread delivered each device
    // event.
    m_eventThreads.push_back(GetCurrentThreadId());
}

int FakeSonoveilVideo::GetInputName(int nIndex, char* pszBuffer, int nSize)
{
    // An index out of range, or an input with an empty name, answers 0 and leaves the buffer
    // untouched. Otherwise it answers the full name length, even when snprintf shortened the name
    // to fit nSize.
    if (nIndex < 0 || nIndex >= int(m_inputs.size()) || m_inputs[nIndex].empty())
        return 0;
    snprintf(pszBuffer, nSize, "%s", m_inputs[nIndex].c_str());
    return int(m_inputs[nIndex].size());
}

void FakeSonoveilVideo::SelectInput(uint8_t bInput)
{
    m_pJournal->push_back(JournalText("v%d.SelectInput(%d)", m_nPos, bInput));
}

int FakeSonoveilVideo::GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight)
{
    // Answers -1 and leaves both outputs untouched for an index out of range or a negative width.
    // For example, setting m_sizes to {{-1, 0}} makes size 0 unreadable.
    if (nIndex < 0 || nIndex >= int(m_sizes.size()) || m_sizes[nIndex].first < 0)
        return -1;
    *pnWidth = m_sizes[nIndex].first;
    *pnHeight = m_sizes[nIndex].second;
    return 0;
}

void FakeSonoveilVideo::SetNetStatus(int bOn, int nA, int nB)
{
    m_pJournal->push_back(JournalText("v%d.SetNetStatus(%d,%d,%d)", m_nPos, bOn, nA, nB));
}

void FakeSonoveilVideo::Stop()
{
    m_pJournal->push_back(JournalText("v%d.Stop", m_nPos));
}
