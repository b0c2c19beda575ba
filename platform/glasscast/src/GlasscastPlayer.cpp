// CGlasscastPlayer: a child window of the output window shows the latest recorded screen picture.
#include "GlasscastPlayer.h"

#include <string.h>

namespace
{
// Window class name for the player's picture view.
const char kPlayerViewClass[] = "GlasscastPlayerView";
} // namespace

// Clicks go to the view beneath (the player's double click).
CGlasscastPlayer::CGlasscastPlayer() : m_view(kPlayerViewClass, WS_CHILD | WS_VISIBLE, true)
{
}

CGlasscastPlayer::~CGlasscastPlayer()
{
    // Destroys the view window so it does not outlive the player.
    Uninit();
}

std::string CGlasscastPlayer::Journal()
{
    return m_journal.Text();
}

int CGlasscastPlayer::Init(HWND hOutput, COLORREF crBack)
{
    // Uninit runs first so that a repeated Init replaces the earlier view window instead of
    // leaving it behind.
    m_journal.Add("Init");
    Uninit();
    // The background is set before the window check, so it is kept even when Init returns 0 for a
    // missing output window.
    m_view.SetBackground(crBack);
    if (hOutput == NULL || !IsWindow(hOutput))
        return 0;
    RECT rc;
    GetClientRect(hOutput, &rc);
    // Returns 1 only when the view window was created to fill the output window's client area.
    return m_view.Create(hOutput, rc) ? 1 : 0;
}

void CGlasscastPlayer::SetPosition(HWND, RECT rcOutput)
{
    m_journal.Add("SetPosition " + std::to_string(rcOutput.right - rcOutput.left) + "x" +
                  std::to_string(rcOutput.bottom - rcOutput.top));
    // The view is a child window, so its rectangle is in the output window's client coordinates:
    // only the size of rcOutput is kept. For example, 100,50,740,530 becomes 0,0,640,480.
    const RECT rc = {0, 0, rcOutput.right - rcOutput.left, rcOutput.bottom - rcOutput.top};
    m_view.Move(rc);
}

void CGlasscastPlayer::Show(int nCmdShow)
{
    m_journal.Add("Show " + std::to_string(nCmdShow));
    const HWND hView = m_view.Handle();
    if (hView != NULL && IsWindow(hView))
        ShowWindow(hView, nCmdShow);
}

void CGlasscastPlayer::PlayData(uint32_t dwFlags, const void* pData, int nLength)
{
    m_journal.Add("PlayData " + std::to_string(dwFlags) + " " + std::to_string(nLength));
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    GlasscastScreenRecord head;
    if (p == NULL || nLength < (int)sizeof(head))
        return;
    // The header is copied into a local before its fields are read, so the record's bytes need no
    // alignment.
    memcpy(&head, p, sizeof(head));
    const uint16_t w = head.wWidth, h = head.wHeight;
    // Only a whole picture of a sane size is drawn.
    if (head.dwMagic != GLASSCAST_SCREEN_RECORD_MAGIC || w == 0 || h == 0 || w > GLASSCAST_RECORD_MAX_WIDTH ||
        h > GLASSCAST_RECORD_MAX_HEIGHT || (size_t)nLength != sizeof(head) + (size_t)w * h * 3)
        return;
    // The pixels follow the header directly. For example, w=4 and h=2 needs nLength ==
    // sizeof(head) + 24.
    m_view.SetPicture(p + sizeof(head), w, h);
}

void CGlasscastPlayer::Uninit()
{
    m_view.Destroy();
}
