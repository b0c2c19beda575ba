// CFrameDeal: averages of the encoded packet sizes and the frame rate a bit-rate ceiling allows.
#pragma once

#include <windows.h>

namespace lensgrab
{

class CFrameDeal
{
public:
    enum
    {
        KEY_RING = 4,    // the last 3 key-frame sizes are averaged
        OTHER_RING = 25, // the last 24 other sizes
    };
    // The lowest rate a ceiling may ask for: one frame in ten seconds, so that pacing never stops for good.
    static const double MIN_RATE;

    CFrameDeal();
    virtual ~CFrameDeal() {}

    // Restarts with the cap nFrameRate (0 means 15): rings cleared, averages 1, allowed rate 15.
    void Init(int nFrameRate);
    // Adds a packet size (0 only reads) and returns the new average.
    int OnKeyFrame(int nSize);
    int OnFrame(int nSize);
    // The rate allowed under nMaxBitrate bits per second (the cap when it is 0), decided at most once a
    // second; never above the cap, never below MIN_RATE.
    double GetFrameRate(int nMaxBitrate);

    int KeyAverage() const { return m_nKeyAverage; }
    int OtherAverage() const { return m_nOtherAverage; }
    int Cap() const { return m_nCap; }

private:
    struct Ring
    {
        int anSizes[OTHER_RING];
        int nSum;
        int nRead;
        int nWrite;
        bool bFull;
    };
    static int Add(Ring& ring, int n, int nSize, int& nAverage);

    int m_nKeyAverage;
    int m_nOtherAverage;
    Ring m_key;
    Ring m_other;
    DWORD m_dwDecisionTick;
    double m_cmpFrm;
    int m_nCap;
};

} // namespace lensgrab
