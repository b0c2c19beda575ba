// CDlgReplayPanel: what the main window asks of the replay panel, kept in order.
#include "DlgReplayPanel.h"

BEGIN_MESSAGE_MAP(CDlgReplayPanel, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgReplayPanel::CDlgReplayPanel()
    : m_nDispatched(0), m_nLastStream(0), m_nLayoutVersion(1), m_bAudioMuted(FALSE), m_bEngines(FALSE),
      m_bMediaViewsShown(TRUE)
{
    InitializeCriticalSection(&m_cs);
}

CDlgReplayPanel::~CDlgReplayPanel()
{
    DeleteCriticalSection(&m_cs);
}

BOOL CDlgReplayPanel::CreatePanel(CWnd* pParent)
{
    return Create(IDD, pParent);
}

void CDlgReplayPanel::Note(const std::string& strCall)
{
    EnterCriticalSection(&m_cs);
    m_calls.push_back(strCall);
    LeaveCriticalSection(&m_cs);
}

std::vector<std::string> CDlgReplayPanel::Calls()
{
    EnterCriticalSection(&m_cs);
    std::vector<std::string> calls = m_calls;
    LeaveCriticalSection(&m_cs);
    return calls;
}

void CDlgReplayPanel::ClearCalls()
{
    EnterCriticalSection(&m_cs);
    m_calls.clear();
    LeaveCriticalSection(&m_cs);
}

void CDlgReplayPanel::CreateEngines(int nMode)
{
    m_bEngines = TRUE;
    Note("CreateEngines " + std::to_string(nMode));
}

void CDlgReplayPanel::DestroyEngines()
{
    m_bEngines = FALSE;
    Note("DestroyEngines");
}

void CDlgReplayPanel::RecreateScreenEngine()
{
    Note("RecreateScreenEngine");
}

void CDlgReplayPanel::ClearChat()
{
    Note("ClearChat");
}

void CDlgReplayPanel::ShowMediaViews(BOOL bShow)
{
    m_bMediaViewsShown = bShow;
    Note(bShow ? "ShowMediaViews 1" : "ShowMediaViews 0");
}

void CDlgReplayPanel::SetLayoutVersion(int nVersion)
{
    m_nLayoutVersion = nVersion;
    Note("LayoutVersion " + std::to_string(nVersion));
}

void CDlgReplayPanel::Dispatch(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength)
{
    (void)dwFlags, (void)pPayload, (void)nLength;
    m_nLastStream = nStreamID;
    m_nDispatched++;
}

BOOL CDlgReplayPanel::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(16, 24, 38));
    return TRUE;
}
