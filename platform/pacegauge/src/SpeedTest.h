// CSpeedTest: a speed test object that answers from the table in Pacegauge.ini.
#pragma once

#include <string>
#include <utility>
#include <vector>
#include "Pacegauge.h"

class CSpeedTest final : public IPacegauge
{
public:
    int Start(const char* pszAddress, int nA, int nB) override;
    void Stop() override {}
    int GetResult(SpeedTestResult* pResult) override;

    // The table file: PACEGAUGE_INI, else Pacegauge.ini next to this DLL.
    static std::string TablePath();
    // "d,l;d,l..." into pairs; false when malformed.
    static bool ParseSequence(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& out);

private:
    std::vector<std::pair<uint32_t, uint32_t>> m_answers; // delay, loss
    size_t m_nNext = 0;
    bool m_bStarted = false;
};
