// CDlgReplayPanel: the child window above the control bar that shows a recording. This form keeps what the
// main window asks of it (engines, layout version, mute, chat clearing, media views) and counts the records
// it is handed; the records go nowhere yet. The record hand-over runs on the reader's play thread and never
// waits for anything.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <string>
#include <vector>

#include "resource.h"

class CDlgReplayPanel : public CDialog
{
public:
    enum
    {
        IDD = IDD_REPLAY_PANEL
    };
    CDlgReplayPanel();
    virtual ~CDlgReplayPanel();

    BOOL CreatePanel(CWnd* pParent);

    // UI thread.
    void CreateEngines(int nMode);
    void DestroyEngines();
    void RecreateScreenEngine();
    void ClearChat();
    void ShowMediaViews(BOOL bShow);
    void SetLayoutVersion(int nVersion);
    int GetLayoutVersion() const { return m_nLayoutVersion; }
    void SetAudioMuted(BOOL bMuted) { m_bAudioMuted = bMuted; }
    BOOL IsAudioMuted() const { return m_bAudioMuted; }
    BOOL HasEngines() const { return m_bEngines; }

    // Play thread: one record of the recording.
    void Dispatch(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength);

    // What was asked of the panel, in order ("CreateEngines 0", "DestroyEngines", "LayoutVersion 6", ...),
    // and how many records arrived (with the stream of the last one).
    std::vector<std::string> Calls();
    void ClearCalls();
    LONG DispatchCount() const { return m_nDispatched.load(); }
    unsigned int LastStream() const { return m_nLastStream.load(); }

protected:
    void Note(const std::string& strCall);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_calls;
    std::atomic<LONG> m_nDispatched;
    std::atomic<unsigned int> m_nLastStream;
    int m_nLayoutVersion;
    BOOL m_bAudioMuted;
    BOOL m_bEngines;
    BOOL m_bMediaViewsShown;
};
