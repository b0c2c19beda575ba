// Vdlgbase: the video window: shows one media id through the media engine, with its menu, snapshots,
// local recording, camera bar, zoom and drag.
#pragma once

#include <afxwin.h>
#include "Sonoveil.h"
#include "VideoWindowIds.h"

class IVideoWindowHost;
class IVideoCameraBar;
class IVideoRecorder;

class Vdlgbase : public CDialog
{
public:
    explicit Vdlgbase(CWnd* pParent = NULL, IVideoWindowHost* pHost = NULL);
    virtual ~Vdlgbase();

    enum
    {
        IDD = IDD_VIDEO_WINDOW,
        TITLE_SIZE = 70, // the longest title (a 63-byte name and "-8") with room to spare
    };

    // Creates the window from its template as a child of pParent (the constructor's parent when NULL).
    BOOL CreateVideoWindow(CWnd* pParent = NULL);
    void SetHost(IVideoWindowHost* pHost) { m_pHost = pHost; }
    IVideoWindowHost* GetHost() const { return m_pHost; }

    // Position 0..36 in the main dialog's array (the main dialog's other name: the slot number).
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    void SetRecordOption(int nSlot) { SetIndex(nSlot); }
    int GetSlotNumber() const { return GetIndex(); }
    int GetFitMode() const { return m_nFitMode; }

    // --- Any thread (video cycling); under the window lock -------------------------------------------------
    WORD GetMediaId() const;
    // Shows another media id; 0 empties the window (renderer, picture flag, stream handle, fit mode, local
    // recording and camera bar go). The caller attaches the new renderer afterwards.
    void SetMediaId(WORD wMediaID);
    void SetStreamHandle(int nHandle);
    int GetStreamHandle() const;
    // (Re)starts rendering the media id through the media object: 1 when started, 0 when the media object
    // is null, no media id or stream handle is set or a picture has already arrived.
    int StartRender(ISonoveilMedia* pMedia);
    // Takes a renderer obtained by the caller (only while a media id is shown).
    void AttachRenderer(ISonoveilRenderer* pRenderer);
    ISonoveilRenderer* GetRenderer();
    // The title (overlay text, snapshot and recording folder name); null empties the title only.
    void OnRecVideoDataMsg(const char* pszText);
    // Copies the title, truncated to nSize - 1 bytes; nothing when the buffer is null or nSize is not
    // positive.
    void GetTitle(char* pszBuffer, int nSize) const;
    CString GetTitle() const;
    void ApplyFitMode();
    BOOL IsBigEnough();

    // --- UI thread -----------------------------------------------------------------------------------------
    void SetFitMode(int nFitMode);
    void ClearZoom() { m_bZoomed = FALSE; }
    BOOL IsZoomed() const { return m_bZoomed; }
    BOOL IsPictureArrived() const { return m_bPictureArrived; }
    BOOL IsShowName() const { return m_bShowName; }
    BOOL IsLocalRecording() const { return m_bLocalRecording; }
    // Starts a local recording (FALSE when it could not start).
    BOOL StartLocalRecord();
    // Stops a running local recording; always 1.
    int StopLocalRecord();
    BOOL IsCameraBarOpen() const { return m_pCameraBar != NULL; }
    void OpenCameraBar();
    void CloseCameraBar();
    // Writes a snapshot of the picture into the snapshot folder; the file's full name, or "" when none
    // was written.
    CString TakeSnapshot();
    void ReloadSkin();
    // Builds the context menu for the current state into m_menu (what a right click shows).
    BOOL BuildContextMenu();
    CMenu& GetContextMenu() { return m_menu; }
    // The rectangle the picture gets now.
    RECT GetVideoRect();

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnOK() {}
    virtual void OnCancel() {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnVideoReceived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseCameraBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The window's own menu commands; FALSE for ids that are not its own.
    BOOL OnVideoCommand(UINT nID);
    void OnCloseVideo();
    void OnToggleDisplayName();
    void OnToggleCycle();
    void OnToggleLocalRecord();
    // Places the camera bar and the renderer; bMoveBar FALSE leaves the bar where it is.
    void LayoutVideo(BOOL bMoveBar = TRUE);
    void LoadBackground();
    void DrawRecordMark();
    void ShowPrompt(const CString& strText, int nStyle);

    IVideoWindowHost* m_pHost;
    WORD m_wMediaID;
    int m_nIndex;
    int m_nStreamHandle;
    ISonoveilRenderer* m_pRenderer;
    IVideoCameraBar* m_pCameraBar;
    IVideoRecorder* m_pRecorder;
    CString m_strTitle;
    int m_nOverlayX, m_nOverlayY;
    BOOL m_bShowName;
    BOOL m_bZoomed;
    BOOL m_bPictureArrived;
    BOOL m_bBigEnough;
    BOOL m_bLocalRecording;
    HBITMAP m_hBackground;
    int m_nFitMode;
    CMenu m_menu;
    // Guards media id, renderer, title and the layout; re-entrant (SetMediaId(0) lays out under it).
    mutable CRITICAL_SECTION m_cs;
};
