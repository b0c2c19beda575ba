// FakeSonoveilAudio: the audio part of a fake media object; writes its calls into a journal.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Sonoveil.h"

// Journal entries: "audio.StartCapture(<device>)", "audio.StopCapture", "audio.StartPlayer(<device>)",
// "audio.StopPlayer", "audio.SetParam(<id>,<value>)".
class FakeSonoveilAudio : public ISonoveilAudio
{
public:
    explicit FakeSonoveilAudio(std::vector<std::string>* pJournal) : m_pJournal(pJournal) {}
    uint8_t StartCapture(uint8_t bDevice) override;
    void StopCapture() override;
    int StartPlayer(int nDevice) override;
    void StopPlayer() override;
    int GetParam(int, int32_t*) override { return 0; }
    int SetParam(int nID, int32_t* pnValue) override;

    // What StartCapture and StartPlayer answer.
    uint8_t m_bCaptureResult = 1;
    int m_nPlayerResult = 1;
    // Parameter ids whose SetParam fails (answers 0); the others succeed.
    std::set<int> m_failingParams;

private:
    std::vector<std::string>* m_pJournal;
};
