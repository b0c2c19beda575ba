// CDlgReplayPanel: child windows, the engines, the record hand-over from the play thread and the two queues.
#include "DlgReplayPanel.h"

#include <string.h>

#include "Log.h"
#include "PlayerMessages.h"
#include "RecFormat.h"

namespace
{
// The background colour handed to the screen engine when it is initialised.
const COLORREF SCREEN_BACK = RGB(162, 179, 223);
// The play thread waits for a free buffer in slices of this length so it can check, between
// slices, whether it must give up.
const DWORD QUEUE_WAIT_SLICE_MS = 20;
const DWORD CHAT_HEADER_BYTES = 4; // the record's flags in front of the text

enum
{
    // The chat record's flag value picks what its text is: a colour for the header or message
    // lines, or a header or message text.
    FLAG_HEADER_COLOUR = 1,
    FLAG_MESSAGE_COLOUR = 2,
    FLAG_HEADER_TEXT = 3,
    FLAG_MESSAGE_TEXT = 4,
};

CString ProgramFolder()
{
    char szPath[MAX_PATH + 1] = {0};
    // On truncation the count equals MAX_PATH and the text may lack its terminator, so the zero is
    // written at the count; the buffer holds MAX_PATH + 1 bytes for it.
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    szPath[n < MAX_PATH ? n : MAX_PATH] = '\0';
    // The file name after the last backslash is cut off: "C:\App\player.exe" becomes "C:\App".
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash != NULL)
        *pSlash = '\0';
    return szPath;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgReplayPanel, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ERASEBKGND()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgReplayPanel::CDlgReplayPanel()
    : m_commandQueue(QUEUE_BUFFERS, QUEUE_BUFFER_BYTES),
      m_chatQueue(CHAT_QUEUE_BUFFERS, CHAT_TEXT_BYTES + CHAT_HEADER_BYTES), m_bRepaintPending(FALSE),
      m_bAudioMuted(FALSE), m_bCreated(FALSE), m_nHMargin(0), m_nVMargin(0), m_pScreenView(NULL),
      m_pMediaView(NULL), m_pMediaEngine(NULL), m_pScreenEngine(NULL), m_hStreamEngine(NULL), m_nLayoutVersion(1),
      m_pChatPane(NULL), m_nChatMode(REPLAY_CHAT_NONE), m_nLeftStripWidth(0), m_bCollectPlaces(FALSE),
      m_bHalting(FALSE), m_nDropped(0),
      m_bEngines(FALSE), m_nDispatched(0), m_nLastStream(0)
{
    // The critical section must exist before anything calls Note, including DestroyEngines in the
    // destructor.
    InitializeCriticalSection(&m_cs);
    memset(&m_current, 0, sizeof(m_current));
    // An 800 x 600 area until a layout record gives one; CreateEngines later resets the block to
    // all zeros.
    m_current.wAreaWidth = 800;
    m_current.wAreaHeight = 600;
    memset(&m_newIds, 0, sizeof(m_newIds));
    memset(m_stored100, 0, sizeof(m_stored100));
    memset(m_stored144, 0, sizeof(m_stored144));
    memset(m_stored1264, 0, sizeof(m_stored1264));
    memset(m_stored2688, 0, sizeof(m_stored2688));
    memset(m_stored1248, 0, sizeof(m_stored1248));
    memset(m_pVideo, 0, sizeof(m_pVideo));
    memset(&m_rects, 0, sizeof(m_rects));
    memset(&m_rcAux, 0, sizeof(m_rcAux));
    memset(m_szChatText, 0, sizeof(m_szChatText));
    memset(&m_api, 0, sizeof(m_api));
}

CDlgReplayPanel::~CDlgReplayPanel()
{
    // The window is destroyed before the critical section is deleted, because DestroyWindow
    // reaches Note through DestroyEngines.
    if (m_hWnd != NULL)
        DestroyWindow();
    DeleteCriticalSection(&m_cs);
}

BOOL CDlgReplayPanel::CreatePanel(CWnd* pParent)
{
    // Engines are loaded from the program's folder only when no create entry point was given, so
    // an API set by SetEngineApi before this call is kept.
    if (m_api.pfnSonoveilCreatePlayer == NULL && m_api.pfnGlasscastCreatePlayer == NULL &&
        m_api.pfnFlumecastCreatePlayer == NULL)
        m_api = LoadReplayEngines(ProgramFolder());
    if (!Create(IDD, pParent))
        return FALSE;
    // The panel's control ID becomes its template ID.
    SetDlgCtrlID(IDD);
    return TRUE;
}

BOOL CDlgReplayPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < REPLAY_SLOTS; ++i)
    {
        // Each video window starts at zero size and learns its slot index.
        CReplayVideoWnd* pWnd = new CReplayVideoWnd;
        pWnd->CreateInPanel(this);
        pWnd->MoveWindow(0, 0, 0, 0, FALSE);
        pWnd->ShowWindow(SW_SHOW);
        pWnd->SetSlot(i);
        m_pVideo[i] = pWnd;
    }
    m_current.bMainDisplay = CONTENT_VIDEO;
    m_pScreenView = new CDlgScreenView;
    m_pScreenView->CreateInPanel(this);
    m_pMediaView = new CDlgMediaView;
    m_pMediaView->CreateInPanel(this);
    m_pChatPane = new CDlgChatReplay;
    m_pChatPane->CreateInPanel(this);
    m_bCreated = TRUE;
    // m_bCreated is set first so the first layout and later WM_SIZE messages place the children.
    Layout(0);
    // The drain timer starts only once the children exist, since draining moves them.
    SetTimer(REPLAY_TIMER_DRAIN, 20, NULL);
    return TRUE;
}

BOOL CDlgReplayPanel::DestroyWindow()
{
    // The play thread may still wait for room in a queue: it gives up now.
    m_commandQueue.Stop();
    m_chatQueue.Stop();
    // The engines go before the windows whose handles they were given.
    DestroyEngines();
    for (int i = 0; i < REPLAY_SLOTS; ++i)
    {
        if (m_pVideo[i] != NULL && m_pVideo[i]->m_hWnd != NULL)
            m_pVideo[i]->DestroyWindow();
        delete m_pVideo[i];
        m_pVideo[i] = NULL;
    }
    CWnd* views[] = {m_pScreenView, m_pMediaView, m_pChatPane};
    for (CWnd* pWnd : views)
        if (pWnd != NULL && pWnd->m_hWnd != NULL)
            pWnd->DestroyWindow();
    delete m_pScreenView;
    delete m_pMediaView;
    delete m_pChatPane;
    m_pScreenView = NULL;
    m_pMediaView = NULL;
    m_pChatPane = NULL;
    m_bCreated = FALSE;
    return CDialog::DestroyWindow();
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
    // The copy is taken under the lock, so the caller gets a snapshot.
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

void CDlgReplayPanel::CreateEngines(int nArg)
{
    Note("CreateEngines " + std::to_string(nArg));
    // Any earlier engines are released first, so a second call replaces rather than leaks them.
    DestroyEngines();
    // Each engine is optional: a missing entry point leaves it NULL, and Dispatch then skips that
    // engine's streams.
    if (m_api.pfnSonoveilCreatePlayer != NULL)
    {
        m_pMediaEngine = m_api.pfnSonoveilCreatePlayer();
        if (m_pMediaEngine != NULL)
            m_pMediaEngine->Init(nArg);
    }
    if (m_api.pfnGlasscastCreatePlayer != NULL)
    {
        m_pScreenEngine = m_api.pfnGlasscastCreatePlayer();
        if (m_pScreenEngine != NULL)
            m_pScreenEngine->Init(m_pScreenView != NULL ? m_pScreenView->m_hWnd : NULL, SCREEN_BACK);
    }
    if (m_api.pfnFlumecastCreatePlayer != NULL)
        m_hStreamEngine = m_api.pfnFlumecastCreatePlayer(m_pMediaView != NULL ? m_pMediaView->m_hWnd : NULL, 0);
    // Layout state restarts with the new engines: all-zero block and IDs, version 1, no chat pane,
    // no left strip.
    memset(&m_current, 0, sizeof(m_current));
    memset(&m_newIds, 0, sizeof(m_newIds));
    m_nLayoutVersion = 1;
    m_nChatMode = REPLAY_CHAT_NONE;
    m_nLeftStripWidth = 0;
    m_bEngines = TRUE;
}

void CDlgReplayPanel::DestroyEngines()
{
    // Noted only when engines existed, so repeated calls appear once in the call list.
    if (m_bEngines)
        Note("DestroyEngines");
    m_bEngines = FALSE;
    for (int i = 0; i < REPLAY_SLOTS; ++i)
        if (m_pVideo[i] != NULL)
        {
            // Video windows drop their renderer and media before the media engine that renders
            // them is freed.
            m_pVideo[i]->SetRenderer(NULL);
            m_pVideo[i]->SetMediaId(0);
        }
    if (m_pMediaEngine != NULL)
    {
        m_pMediaEngine->Uninit();
        if (m_api.pfnSonoveilDestroyPlayer != NULL)
            m_api.pfnSonoveilDestroyPlayer(m_pMediaEngine);
        m_pMediaEngine = NULL;
    }
    if (m_pScreenEngine != NULL)
    {
        m_pScreenEngine->Uninit();
        if (m_api.pfnGlasscastDestroyPlayer != NULL)
            m_api.pfnGlasscastDestroyPlayer(m_pScreenEngine);
        m_pScreenEngine = NULL;
    }
    if (m_hStreamEngine != NULL && m_api.pfnFlumecastDestroyPlayer != NULL)
        m_api.pfnFlumecastDestroyPlayer(&m_hStreamEngine);
    m_hStreamEngine = NULL;
    // Records queued for the engines just gone belong to nothing now.
    std::vector<CBuffer*> stale;
    if (m_chatQueue.GetAllFilled(&stale, 0) > 0)
        m_chatQueue.PutFreeAll(stale);
    if (m_pChatPane != NULL && m_pChatPane->m_hWnd != NULL)
    {
        m_pChatPane->Clear();
        m_pChatPane->ShowWindow(SW_HIDE);
    }
}

void CDlgReplayPanel::RecreateScreenPlayer()
{
    Note("RecreateScreenEngine");
    if (m_pScreenEngine != NULL)
    {
        m_pScreenEngine->Uninit();
        if (m_api.pfnGlasscastDestroyPlayer != NULL)
            m_api.pfnGlasscastDestroyPlayer(m_pScreenEngine);
        m_pScreenEngine = NULL;
    }
    // A screen engine is rebuilt only while the engines are on; otherwise the old one is just
    // released.
    if (m_api.pfnGlasscastCreatePlayer == NULL || !m_bEngines)
        return;
    m_pScreenEngine = m_api.pfnGlasscastCreatePlayer();
    if (m_pScreenEngine == NULL)
        return;
    HWND hView = m_pScreenView != NULL ? m_pScreenView->m_hWnd : NULL;
    m_pScreenEngine->Init(hView, SCREEN_BACK);
    // The new engine is sent the last stored place at once, so it draws where the old one did.
    m_pScreenEngine->SetPosition(hView, m_rcAux);
}

void CDlgReplayPanel::ClearChat()
{
    Note("ClearChat");
    std::vector<CBuffer*> stale;
    if (m_chatQueue.GetAllFilled(&stale, 0) > 0)
        m_chatQueue.PutFreeAll(stale);
    if (m_pChatPane != NULL && m_pChatPane->m_hWnd != NULL)
        m_pChatPane->Clear();
}

void CDlgReplayPanel::ShowMediaViews(BOOL bShow)
{
    Note(bShow ? "ShowMediaViews 1" : "ShowMediaViews 0");
    int nCmd = bShow ? SW_SHOW : SW_HIDE;
    if (m_pScreenView != NULL && m_pScreenView->m_hWnd != NULL)
        m_pScreenView->ShowWindow(nCmd);
    if (m_pScreenEngine != NULL)
        m_pScreenEngine->Show(nCmd);
    if (m_pMediaView != NULL && m_pMediaView->m_hWnd != NULL)
        m_pMediaView->ShowWindow(nCmd);
}

void CDlgReplayPanel::SetLayoutVersion(int nVersion)
{
    m_nLayoutVersion = nVersion;
    Note("LayoutVersion " + std::to_string(nVersion));
}

void CDlgReplayPanel::Dispatch(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength)
{
    // Every record is counted and its stream noted, even one rejected by the next check.
    m_nLastStream = nStreamID;
    m_nDispatched++;
    if (pPayload == NULL && nLength != 0)
        return;
    // Only the low 16 bits of the stream ID pick the target; lengths are masked to 16 bits the
    // same way for the queued and media records.
    switch (nStreamID & 0xFFFF)
    {
    case REC_STREAM_AUDIO:
        // Audio is skipped while muted; the flag is atomic because the UI thread sets it and this
        // thread reads it.
        if (m_pMediaEngine != NULL && !m_bAudioMuted)
            m_pMediaEngine->PlayAudio(dwFlags, pPayload, nLength);
        break;
    case REC_STREAM_VIDEO:
        if (m_pMediaEngine != NULL)
            m_pMediaEngine->PlayVideo(dwFlags, pPayload, nLength);
        break;
    case REC_STREAM_DATA:
        if (m_pScreenEngine != NULL)
            m_pScreenEngine->PlayData(dwFlags, pPayload, nLength);
        break;
    case REC_STREAM_COMMAND:
        QueueRecord(m_commandQueue, dwFlags, pPayload, (DWORD)(nLength & 0xFFFF), FALSE);
        break;
    case REC_STREAM_MEDIA:
        if (m_hStreamEngine != NULL && m_api.pfnFlumecastPlayData != NULL)
            m_api.pfnFlumecastPlayData(m_hStreamEngine, dwFlags, pPayload, (uint32_t)(nLength & 0xFFFF));
        break;
    case REC_STREAM_CHAT:
        // Longer texts do not fit the chat text and are ignored.
        if ((nLength & 0xFFFF) < CHAT_TEXT_BYTES)
            QueueRecord(m_chatQueue, dwFlags, pPayload, (DWORD)(nLength & 0xFFFF), TRUE);
        break;
    default:
        break;
    }
}

void CDlgReplayPanel::QueueRecord(CBufferPool& pool, DWORD dwFlags, const void* pPayload, DWORD dwLength,
                                  BOOL bWithFlags)
{
    CBuffer* pBuffer = NULL;
    // Waits with no overall limit, but only until the halting flag is set or the queue is stopped.
    while ((pBuffer = pool.GetFree(QUEUE_WAIT_SLICE_MS)) == NULL)
    {
        // The UI thread, which empties the queue, may be waiting for this thread: give the record up.
        if (m_bHalting || pool.IsStopped())
        {
            m_nDropped++;
            LogPrintf(3, "Replay panel: a queued record was dropped while the player paused, sought or stopped");
            return;
        }
    }
    DWORD dwHeader = bWithFlags ? CHAT_HEADER_BYTES : 0;
    // A record longer than the buffer allows is counted as dropped and its buffer goes back to the
    // free list.
    if (!pBuffer->Reserve(dwHeader + dwLength))
    {
        m_nDropped++;
        pool.PutFree(pBuffer);
        return;
    }
    if (bWithFlags)
        memcpy(pBuffer->GetData(), &dwFlags, CHAT_HEADER_BYTES);
    if (dwLength > 0)
        memcpy(pBuffer->GetData() + dwHeader, pPayload, dwLength);
    pBuffer->SetLength(dwHeader + dwLength);
    pool.PutFilled(pBuffer);
}

void CDlgReplayPanel::DrainCommandQueue()
{
    // The records change the state one after the other; the windows take the last state's places and
    // captions once, when the drain ends.
    m_bCollectPlaces = TRUE;
    CBuffer* pBuffer = NULL;
    // GetFilled(0) never waits; each buffer returns to the free list as soon as it is applied, so
    // the play thread can refill it.
    while ((pBuffer = m_commandQueue.GetFilled(0)) != NULL)
    {
        ApplyLayoutRecord(pBuffer->GetData(), (int)pBuffer->GetLength());
        m_commandQueue.PutFree(pBuffer);
    }
    m_bCollectPlaces = FALSE;
    ApplyCollectedPlaces();
}

void CDlgReplayPanel::DrainChatQueue()
{
    CBuffer* pBuffer = NULL;
    while ((pBuffer = m_chatQueue.GetFilled(0)) != NULL)
    {
        DWORD dwFlags = 0;
        memcpy(&dwFlags, pBuffer->GetData(), CHAT_HEADER_BYTES);
        // The text length is the stored length minus the 4 flag bytes.
        OnChatRecord(dwFlags, pBuffer->GetData() + CHAT_HEADER_BYTES, (int)pBuffer->GetLength() - CHAT_HEADER_BYTES);
        m_chatQueue.PutFree(pBuffer);
    }
}

void CDlgReplayPanel::OnChatRecord(DWORD dwFlags, const BYTE* pPayload, int nLength)
{
    // The check keeps room for the terminator: nLength is at most 1023, so m_szChatText[nLength]
    // stays inside the array.
    if (nLength < 0 || nLength >= CHAT_TEXT_BYTES)
        return;
    // The text is stored for every flag, colour records included; AppendText gets it only up to
    // its first zero byte.
    memcpy(m_szChatText, pPayload, nLength);
    m_szChatText[nLength] = '\0';
    if (m_pChatPane == NULL || m_pChatPane->m_hWnd == NULL)
        return;
    COLORREF cr = 0;
    switch (dwFlags)
    {
    case FLAG_HEADER_COLOUR:
    case FLAG_MESSAGE_COLOUR:
        // A colour needs its 4 bytes; a shorter record is not read past its end.
        if (nLength < 4)
            return;
        // A colour record's first 4 bytes are read as the COLORREF.
        memcpy(&cr, pPayload, 4);
        if (dwFlags == FLAG_HEADER_COLOUR)
            m_pChatPane->SetHeaderColor(cr);
        else
            m_pChatPane->SetMessageColor(cr);
        break;
    case FLAG_HEADER_TEXT:
        m_pChatPane->AppendText(CDlgChatReplay::KIND_HEADER, m_szChatText);
        break;
    case FLAG_MESSAGE_TEXT:
        m_pChatPane->AppendText(CDlgChatReplay::KIND_MESSAGE, m_szChatText);
        break;
    default:
        break;
    }
}

void CDlgReplayPanel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == REPLAY_TIMER_DRAIN)
    {
        // Layout records are applied before chat, so chat lines of the same tick reach a pane
        // already placed.
        DrainCommandQueue();
        DrainChatQueue();
        if (m_bRepaintPending)
        {
            // The windows moved over each other: each repaints whole, not only the parts uncovered.
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            // Cleared after one full redraw, so a later tick does not repaint again unless the
            // flag is set anew.
            m_bRepaintPending = FALSE;
        }
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgReplayPanel::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A zero size, as when minimised, skips layout and keeps the last places.
    if (m_bCreated && cx > 0 && cy > 0)
        Layout(m_current.bMode);
}

void CDlgReplayPanel::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    // The screen engine and media view are given their place again after the panel moves.
    RepositionScreenPlayer();
    RepositionMediaView();
}

BOOL CDlgReplayPanel::IsMainMinimized()
{
    CWnd* pMain = GetParent();
    return pMain != NULL && pMain->IsIconic();
}

void CDlgReplayPanel::RepositionScreenPlayer()
{
    // Nothing moves while the main window is minimised.
    if (m_pScreenEngine == NULL || !m_bCreated || IsMainMinimized())
        return;
    MoveChild(m_pScreenView, m_rcAux);
    m_pScreenEngine->SetPosition(m_pScreenView->m_hWnd, m_rcAux);
}

void CDlgReplayPanel::RepositionMediaView()
{
    if (m_hStreamEngine == NULL || !m_bCreated || IsMainMinimized())
        return;
    MoveChild(m_pMediaView, m_rcAux);
    RefreshStream();
}

void CDlgReplayPanel::OnLButtonDblClk(UINT, CPoint)
{
    // Posted rather than sent, so the main window switches after this click is handled.
    if (CWnd* pMain = GetParent())
        pMain->PostMessage(WM_PLAYER_TOGGLE_FULLSCREEN, 0, 0);
}

BOOL CDlgReplayPanel::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(233, 238, 241));
    return TRUE;
}

BOOL CDlgReplayPanel::OnHelpInfo(HELPINFO*)
{
    // TRUE marks F1 as handled, so no help request goes to the parent.
    return TRUE;
}
