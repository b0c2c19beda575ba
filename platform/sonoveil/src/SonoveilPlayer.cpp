// CSonoveilPlayer: the player's engine: recorded video records shown in the windows of their media ids.
#include "SonoveilPlayer.h"

#include <string.h>

CSonoveilPlayer::~CSonoveilPlayer()
{
    Uninit();
    DeleteCriticalSection(&m_cs);
}

void CSonoveilPlayer::Uninit()
{
    // Swapping under the lock empties the map at once, while the renderers and their windows are
    // destroyed outside it when gone leaves scope.
    std::map<uint16_t, std::unique_ptr<CSonoveilRenderer>> gone;
    EnterCriticalSection(&m_cs);
    gone.swap(m_renderers);
    LeaveCriticalSection(&m_cs);
}

int CSonoveilPlayer::StartVideo(uint16_t wMediaID, HWND, HWND hVideo, UINT uMsg)
{
    if (!wMediaID || !hVideo || !IsWindow(hVideo))
        return 0;
    // Starting an id again replaces its renderer.
    StopVideo(wMediaID);
    std::unique_ptr<CSonoveilRenderer> p(new CSonoveilRenderer(wMediaID, hVideo, uMsg));
    if (!p->IsValid())
        return 0;
    // A recorded renderer shows the record's caption and time, and posts uMsg only after its first
    // record arrives.
    p->SetRecorded();
    EnterCriticalSection(&m_cs);
    m_renderers[wMediaID] = std::move(p);
    LeaveCriticalSection(&m_cs);
    return 1;
}

void CSonoveilPlayer::StopVideo(uint16_t wMediaID)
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
}

ISonoveilRenderer* CSonoveilPlayer::GetRenderer(uint16_t wMediaID)
{
    EnterCriticalSection(&m_cs);
    auto it = m_renderers.find(wMediaID);
    // The pointer stays usable only until StopVideo or Uninit removes the id.
    ISonoveilRenderer* p = it == m_renderers.end() ? nullptr : it->second.get();
    LeaveCriticalSection(&m_cs);
    return p;
}

void CSonoveilPlayer::PlayVideo(uint32_t, const void* pData, int nLength)
{
    SonoveilVideoRecord rec;
    if (pData == NULL || nLength < (int)sizeof(rec))
    {
        m_nDropped++;
        return;
    }
    // Copied into a local so the fields can be read from unaligned input; any bytes past the
    // record are ignored.
    memcpy(&rec, pData, sizeof(rec));
    if (rec.dwMagic != SONOVEIL_VIDEO_RECORD_MAGIC || rec.wMediaID == 0)
    {
        m_nDropped++;
        return;
    }
    // Forces a terminator, so a record without one cannot run past the caption.
    rec.szCaption[sizeof(rec.szCaption) - 1] = '\0';
    EnterCriticalSection(&m_cs);
    auto it = m_renderers.find(rec.wMediaID);
    // Records for ids without a window are counted as dropped, like short or malformed ones.
    if (it != m_renderers.end())
        it->second->ShowRecorded(rec.szCaption, rec.dwTime);
    else
        m_nDropped++;
    LeaveCriticalSection(&m_cs);
}
