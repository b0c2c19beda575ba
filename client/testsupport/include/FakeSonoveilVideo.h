// FakeSonoveilVideo: the camera part of a fake media object; writes its calls into a journal and offers the
// inputs and sizes a test sets.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Sonoveil.h"

// Journal entries, with <n> the object's position: "v<n>.StartCapture(<device>,<codec>,<encode mode>,<frame
// rate>,<preset B>,<preset D>,<preset A>,<preset C>,<max bitrate>,<width>,<height>)", "v<n>.OnDeviceEvent(<v>)",
// "v<n>.SelectInput(<input>)", "v<n>.SetNetStatus(<on>,<a>,<b>)", "v<n>.Stop".
class FakeSonoveilVideo : public ISonoveilVideo
{
public:
    FakeSonoveilVideo(std::vector<std::string>* pJournal, int nPos) : m_pJournal(pJournal), m_nPos(nPos) {}
    int StartCapture(int nDevice, int nCodec, int nEncodeMode, int nFrameRate, int nPresetB, int nPresetD,
                     int nPresetA, int nPresetC, int nMaxBitrate, int nWidth, int nHeight) override;
    void OnDeviceEvent(uint8_t bValue) override;
    void ShowProperties(HWND) override {}
    int GetInputCount() override { return int(m_inputs.size()); }
    int GetInputName(int nIndex, char* pszBuffer, int nSize) override;
    void SelectInput(uint8_t bInput) override;
    int GetSizeCount() override { return int(m_sizes.size()); }
    int GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight) override;
    void SetNetStatus(int bOn, int nA, int nB) override;
    void Stop() override;

    // The widths that start (empty: every size starts).
    std::set<int> m_workingWidths;
    // The inputs by name (an empty name has none); the sizes (a negative width cannot be read).
    std::vector<std::string> m_inputs{"Composite", "S-Video"};
    std::vector<std::pair<int, int>> m_sizes{{176, 144}, {352, 288}, {640, 480}};
    // Each start's device and width, and the thread of each device event.
    std::vector<std::pair<int, int>> m_starts;
    std::vector<DWORD> m_eventThreads;

private:
    std::vector<std::string>* m_pJournal;
    int m_nPos;
};
