// CFrameDeal: packet size averages and the frame rate allowed under a bit-rate ceiling.
#include "FrameDeal.h"

#include <string.h>

#include "lensgrab/CaptureTick.h"
#include "lensgrab/Log.h"

namespace lensgrab
{

const double CFrameDeal::MIN_RATE = 0.1;

CFrameDeal::CFrameDeal()
{
    Init(15);
}

void CFrameDeal::Init(int nFrameRate)
{
    m_nCap = nFrameRate > 0 ? nFrameRate : 15;
    memset(&m_key, 0, sizeof(m_key));
    memset(&m_other, 0, sizeof(m_other));
    m_nKeyAverage = 1;
    m_nOtherAverage = 1;
    m_cmpFrm = 15.0;
    m_dwDecisionTick = CaptureGetTickCount();
}

int CFrameDeal::Add(Ring& ring, int n, int nSize, int& nAverage)
{
    if (nSize == 0)
        return nAverage;
    if (ring.nWrite == n - 1)
        ring.bFull = true;
    if (ring.bFull)
    {
        ring.nSum -= ring.anSizes[ring.nRead];
        ring.nRead = (ring.nRead + 1) % n;
    }
    ring.nSum += nSize;
    ring.anSizes[ring.nWrite] = nSize;
    ring.nWrite = (ring.nWrite + 1) % n;
    int nCount = ring.nWrite - ring.nRead + (ring.bFull ? n : 0);
    if (nCount > 0)
        nAverage = ring.nSum / nCount;
    return nAverage;
}

int CFrameDeal::OnKeyFrame(int nSize)
{
    return Add(m_key, KEY_RING, nSize, m_nKeyAverage);
}

int CFrameDeal::OnFrame(int nSize)
{
    return Add(m_other, OTHER_RING, nSize, m_nOtherAverage);
}

double CFrameDeal::GetFrameRate(int nMaxBitrate)
{
    if (nMaxBitrate == 0)
        return (double)m_nCap;
    DWORD dwNow = CaptureGetTickCount();
    if ((DWORD)(dwNow - m_dwDecisionTick) >= 1000)
    {
        m_dwDecisionTick = dwNow;
        int nBytes = nMaxBitrate / 8;
        int nLogged = nBytes;
        if (m_nKeyAverage > nBytes)
            m_cmpFrm = (double)nBytes / m_nKeyAverage;
        else
        {
            int nBudget = (int)(nMaxBitrate < 384000 ? nBytes * 0.9 : nBytes * 0.8);
            nLogged = nBudget;
            m_cmpFrm = (double)(nBudget - m_nKeyAverage) / m_nOtherAverage + 1.0;
            if (m_nCap <= m_cmpFrm)
                m_cmpFrm = m_nCap;
        }
        // A key frame larger than the budget (or a ceiling below 8 bits per second) would give a rate of
        // zero or below: pacing would then stop for good, or pass everything.
        if (!(m_cmpFrm >= MIN_RATE))
            m_cmpFrm = MIN_RATE;
        g_Log.Printf("---------------- MaxBitrate =%d, cmpFrm=%f \n", nLogged, m_cmpFrm);
    }
    return m_cmpFrm;
}

} // namespace lensgrab
