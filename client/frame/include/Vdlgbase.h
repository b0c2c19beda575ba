// Vdlgbase: placeholder of the video window until its own class is wired in: holds the media id, slot,
// stream and renderer, sizes the renderer, and records the calls it gets.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"
#include "Sonoveil.h"

class Vdlgbase : public CShellPanel
{
public:
    Vdlgbase();
    enum
    {
        IDD = 109,
        NOTIFY_MSG = 0x9D00, // the media engine's notification to the video window
        TITLE_SIZE = 70,
    };

    // 0 empties the window (its local recording stops and the renderer is dropped).
    void SetMediaId(uint16_t wMediaID);
    uint16_t GetMediaId() const { return m_wMediaID; }
    void SetRecordOption(int nSlot) { m_nSlot = nSlot; }
    int GetSlotNumber() const { return m_nSlot; }
    // Renders the window's media id through the media object (nothing with media id 0).
    void StartRender(ISonoveilMedia* pMedia);
    void SetStreamHandle(int nStream);
    int GetStreamHandle() const { return m_nStream; }
    // Takes the renderer of the media id and sizes it into the window.
    void AttachRenderer(ISonoveilRenderer* pRenderer);
    void OnRecVideoDataMsg(const char* pszText);
    // The title shown (the user's name; "Test" until set) into a 70-byte field.
    void GetTitle(char* pszOut) const;
    BOOL IsLocalRecording() const { return m_bLocalRecording; }
    void StopLocalRecord();
    void ReloadSkin() {}

    // Set by a local recording (the recording itself comes with the video window's own class).
    BOOL m_bLocalRecording;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    uint16_t m_wMediaID;
    int m_nSlot;
    int m_nStream;
    ISonoveilRenderer* m_pRenderer;
    char m_szTitle[TITLE_SIZE];
};
