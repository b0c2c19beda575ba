// CReplayVideoWnd: one video window of the replay panel: the media engine renders a recorded video into it.
#pragma once

#include <afxwin.h>

#include "Sonoveil.h"
#include "resource.h"

class CReplayVideoWnd : public CDialog
{
public:
    enum
    {
        IDD = IDD_REPLAY_VIDEO
    };
    CReplayVideoWnd();
    virtual ~CReplayVideoWnd();

    BOOL CreateInPanel(CWnd* pPanel);
    // 0 empties the window; repaints.
    void SetMediaId(WORD wMediaID);
    WORD GetMediaId() const { return m_wMediaID; }
    void SetRenderer(ISonoveilRenderer* pRenderer);
    ISonoveilRenderer* GetRenderer() const { return m_pRenderer; }
    // NULL empties the caption.
    void SetCaption(const char* pszText);
    // Stores the caption only; ShowStoredCaption gives it to the window and the renderer once.
    void StoreCaption(const char* pszText);
    void ShowStoredCaption();
    const CString& GetCaption() const { return m_strCaption; }
    void SetSlot(int nSlot) { m_nSlot = nSlot; }
    int GetSlot() const { return m_nSlot; }
    BOOL HasVideoArrived() const { return m_bVideoArrived; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintBackground(CDC* pDC);
    void GiveRendererRect();

    ISonoveilRenderer* m_pRenderer;
    WORD m_wMediaID;
    BOOL m_bVideoArrived;
    int m_nSlot;
    CString m_strCaption;
    BOOL m_bCaptionStored;
    HBITMAP m_hBack;
};
