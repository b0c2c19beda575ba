// CFlumecastPlayer: shows the pictures of recorded media records and tells the output window of the first.
#include "FlumecastPlayer.h"

#include "Flumecast.h"
#include "ScreenProtocol.h"

// If hOutput is NULL or not a window, the view is created with an empty rectangle.
CFlumecastPlayer::CFlumecastPlayer(HWND hOutput) : m_hOutput(hOutput), m_bPictureShown(false), m_nDropped(0)
{
    RECT rc = {0, 0, 0, 0};
    if (hOutput != NULL && IsWindow(hOutput))
        GetClientRect(hOutput, &rc);
    m_view.Create(hOutput, rc);
}

CFlumecastPlayer::~CFlumecastPlayer()
{
    m_view.Destroy();
}

void CFlumecastPlayer::Note(const std::string& strLine)
{
    m_journal.Add(strLine);
}

std::string CFlumecastPlayer::Journal()
{
    return m_journal.Text();
}

int CFlumecastPlayer::PlayData(uint32_t dwFlags, const void* pData, uint32_t dwLength)
{
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    // dwFlags is only written to the journal. Anything that is not a well-formed picture is
    // counted in m_nDropped and returns 0.
    Note("PlayData " + std::to_string(dwFlags) + " " + std::to_string(dwLength));
    if (p == NULL || !screenproto::WellFormed(p, dwLength) || p[0] != screenproto::PICTURE)
    {
        m_nDropped++;
        return 0;
    }
    m_view.SetPicture(p + screenproto::kPictureHeader, screenproto::Get16(p + 4), screenproto::Get16(p + 6));
    // STREAM_PICTURE_SHOWN is posted at most once in the player's lifetime, for its first shown
    // picture.
    if (!m_bPictureShown)
    {
        m_bPictureShown = true;
        if (m_hOutput != NULL)
            PostMessageA(m_hOutput, WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN, 0);
    }
    return 1;
}

int CFlumecastPlayer::Refresh()
{
    Note("Refresh");
    m_view.FillParent();
    // The view is stretched to its parent again and repainted without erasing its background.
    if (m_view.Handle() != NULL)
        InvalidateRect(m_view.Handle(), NULL, FALSE);
    return 1;
}
