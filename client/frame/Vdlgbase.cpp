// Vdlgbase: the video window's placeholder: media id, renderer placement and recorded calls.
#include "Vdlgbase.h"

#include <string.h>

// WM_SIZE goes to OnSize so the renderer follows the window's size; all other messages are handled
// by CShellPanel.
BEGIN_MESSAGE_MAP(Vdlgbase, CShellPanel)
    ON_WM_SIZE()
END_MESSAGE_MAP()

Vdlgbase::Vdlgbase()
    : CShellPanel("Vdlgbase", IDD), m_bLocalRecording(FALSE), m_wMediaID(0), m_nSlot(0), m_nStream(0),
      m_pRenderer(NULL)
{
    // Same title that SetMediaId(0) restores, so a new window and a cleared one look alike.
    strcpy(m_szTitle, "Test");
}

void Vdlgbase::SetMediaId(uint16_t wMediaID)
{
    Record("SetMediaId %u", wMediaID);
    // A zero id clears the window: stops local recording, drops the renderer and resets the title.
    // A nonzero id replaces the old one and leaves the renderer and title as they are.
    if (wMediaID == 0)
    {
        StopLocalRecord();
        m_pRenderer = NULL;
        strcpy(m_szTitle, "Test");
    }
    m_wMediaID = wMediaID;
}

void Vdlgbase::StartRender(ISonoveilMedia* pMedia)
{
    // Needs both a media object and a nonzero id; otherwise the call does nothing.
    if (pMedia == NULL || m_wMediaID == 0)
        return;
    Record("StartRender %u", m_wMediaID);
    HWND hOwner = GetParent() != NULL ? GetParent()->GetSafeHwnd() : NULL;
    // A renderer is attached only when RecvVideo reports success.
    if (pMedia->RecvVideo(m_wMediaID, m_nStream, hOwner, m_hWnd, NOTIFY_MSG))
        AttachRenderer(pMedia->QueryVideo(m_wMediaID));
}

void Vdlgbase::SetStreamHandle(int nStream)
{
    m_nStream = nStream;
}

void Vdlgbase::AttachRenderer(ISonoveilRenderer* pRenderer)
{
    m_pRenderer = pRenderer;
    // Before the window exists there is no client rect to use; OnSize places the renderer once
    // sizes arrive.
    if (m_pRenderer != NULL && m_hWnd != NULL)
    {
        CRect rc;
        GetClientRect(&rc);
        m_pRenderer->MoveTo(&rc);
    }
}

void Vdlgbase::OnRecVideoDataMsg(const char* pszText)
{
    if (pszText == NULL)
        return;
    // Text longer than TITLE_SIZE - 1 characters is cut and always terminated.
    strncpy(m_szTitle, pszText, TITLE_SIZE - 1);
    m_szTitle[TITLE_SIZE - 1] = 0;
    Record("OnRecVideoDataMsg %s", pszText);
    if (m_pRenderer != NULL)
        m_pRenderer->SetOverlayText(m_szTitle, 4, 4, 1);
}

void Vdlgbase::GetTitle(char* pszOut) const
{
    if (pszOut == NULL)
        return;
    // The caller's buffer must hold TITLE_SIZE characters.
    strncpy(pszOut, m_szTitle, TITLE_SIZE - 1);
    pszOut[TITLE_SIZE - 1] = 0;
}

void Vdlgbase::StopLocalRecord()
{
    // Repeated calls are ignored, so only the first stop is recorded.
    if (!m_bLocalRecording)
        return;
    m_bLocalRecording = FALSE;
    Record("StopLocalRecord");
}

void Vdlgbase::OnSize(UINT nType, int cx, int cy)
{
    CShellPanel::OnSize(nType, cx, cy);
    if (m_pRenderer != NULL)
    {
        RECT rc = {0, 0, cx, cy};
        m_pRenderer->MoveTo(&rc);
    }
}
