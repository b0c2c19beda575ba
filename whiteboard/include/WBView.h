// CWBView: one board's view: its pages at a zoom, the drawing tools, the view records it sends and
// applies, scroll and pointer sync with the other participants, page images and export to bitmap files.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>
#include <stddef.h>

#include "PointerMarker.h"
#include "ViewGeometry.h"
#include "WBDoc.h"
#include "WBDrawSettings.h"
#include "WBTextEdit.h"

class IPageTransfer;

// The 36-byte record an export fills (little-endian, zero-filled first).
#pragma pack(push, 1)
struct WBExportRecord
{
    BYTE fileId[16];
    DWORD dwReserved1;
    BYTE bHasImages;
    BYTE bReserved2;
    WORD wPageWidth;
    WORD wPageHeight;
    BYTE reserved3[10];
};
#pragma pack(pop)
static_assert(sizeof(WBExportRecord) == 36, "the export record is 36 bytes");
static_assert(offsetof(WBExportRecord, bHasImages) == 20, "has-images flag at 20");
static_assert(offsetof(WBExportRecord, wPageWidth) == 22, "page width at 22");
static_assert(offsetof(WBExportRecord, wPageHeight) == 24, "page height at 24");

// The message a download posts when a page file arrived: wParam 1, lParam the page.
#define WM_RECVFILE_NOTIFY 0x2410
// Posted by a view to itself when a pencil stroke ended at its limit: the prompt shows after the mouse
// handler has returned, and touches neither the view nor the stroke.
#define WM_WB_STROKE_LIMIT 0x2411

class CWBView : public CScrollView
{
    DECLARE_DYNAMIC(CWBView)
public:
    CWBView();
    virtual ~CWBView();

    enum
    {
        TIMER_SCROLL = 1000,  // one second after the last scroll step
        TIMER_POINTER = 2000, // pointer sync, every 50 ms
        SCROLL_QUIET_MS = 1000,
        POINTER_MS = 50,
        SKIN_SCROLL_BITMAP = 133,
        POINTER_ICON = 102,
        CURSOR_ERASER = 900,
        CURSOR_SELECT = 901,
        CURSOR_DRAW = 902,
        BLANK_WIDTH = 1050,
        BLANK_HEIGHT = 1280,
        MAX_IMAGE_FILE = 64 * 1024 * 1024, // larger page image files are not loaded
        SAVE_FORMAT_DOCUMENT = 3,
    };

    // Mouse states.
    enum
    {
        MS_NONE = 0,
        MS_IDLE_DRAW = 1,
        MS_CREATING = 2,
        MS_HANDLE_DRAG = 3,
        MS_MOVE_DRAG = 4,
        MS_IDLE_SELECT = 5,
        MS_SELECT_BAND = 6,
        MS_IDLE_ERASE = 7,
        MS_ERASE_BAND = 8,
    };

    BOOL Create(WBDrawSettings* pSettings, const RECT& rect, CWnd* pParent);
    BOOL OpenLocal(LPCSTR lpszTitle, DWORD dwViewId, int nCount, const CString* pPaths);
    // Refuses page sizes outside 1..16,384 and more images than pages.
    BOOL OpenRemote(LPCSTR lpszTitle, DWORD dwViewId, SIZE sizePage, int nPageCount, WORD wImageCount,
                    const BYTE* pFileId);

    DWORD GetViewId() const { return m_dwViewId; }
    const CString& GetTitle() const { return m_strTitle; }
    int GetCurPage() const { return m_nCurPage; }
    int GetPageCount() const { return m_doc.GetPageCount(); }
    SIZE GetPageSize() const { return m_sizePage; }
    int GetUsedPageCount();
    BOOL IsLocal() const { return m_bLocal; }
    BOOL SetCurPage(int nPage);
    void SetFileId(const BYTE* pFileId);
    BOOL HasFileId(const BYTE* pFileId) const;
    BOOL HasPageImages() const { return m_bHasPageImages; }
    int GetImagePageCount() { return m_doc.GetImagePageCount(); }
    void GetImagePaths(CString* pPaths, int n) { m_doc.GetImagePaths(pPaths, n); }
    void SetZoom(WORD wDenominator, WORD wNumerator);
    void Refit();
    void ApplyScrollPosition(DWORD dwHorz, DWORD dwVert);
    void ScrollHome();
    void ProcessViewData(const BYTE* pRecord, int nLength);
    void ShowRemotePointer(const BYTE* pRecord, int nLength);
    BOOL SendAllObjects();
    void EnableOperate(BOOL bAllowed);
    void OnToolChanged();
    void EnablePointerSync(BOOL bOn);
    BOOL SaveDocument(LPCSTR lpszPath, int nFormat);
    BOOL ExportPages(BYTE* pRecord, BYTE* pMarks);
    void SetRecvDialog(IPageTransfer* pRecv);
    void SetSendDialog(IPageTransfer* pSend);
    void Repaint();
    void RefreshSkin();
    void ShowScrollFrame(int nCmdShow);
    void ResizeScrollFrame(int cxDelta, int cyDelta);

    // State for the frame and tests.
    int GetMouseState() const { return m_nMouseState; }
    BOOL IsOperateAllowed() const { return m_bOperate; }
    int GetZoomNum() const { return m_nZoomNum; }
    int GetZoomDen() const { return m_nZoomDen; }
    POINT GetCenterOffset() const { return m_ptOffset; }
    ViewTransform GetTransform() const;
    CWBDoc& GetDoc() { return m_doc; }
    const CList<CDrawObj*, CDrawObj*>& GetSelection() const { return m_selection; }
    CDrawObj* GetCreatingObject() const { return m_pCreating; }
    CDrawObj* GetPointerIcon() const { return m_pPointerIcon; }
    CWBTextEdit& GetTextEdit() { return m_edit; }
    CPointerMarker& GetPointerMarker() { return m_marker; }
    BOOL IsPageReady(int nPage) const;
    HCURSOR GetViewCursor() const { return m_hCursor; }
    BOOL IsPageImageLoaded() const { return m_bmpPage.GetSafeHandle() != NULL; }

    // Page images: 1 loaded, 0 the page has no image path, -1 failure. Without pSize a picture of another
    // size becomes the page size and the view refits.
    int LoadPageImage(int nPage, CBitmap& bitmap, SIZE* pSize);
    void DrawPageObjects(CDC* pDC, int nPage);
    // Export pieces.
    BOOL RenderPageCanvas(int nPage, BYTE& bMark, CString& strFile, SIZE& size);
    BOOL WritePageBitmap(int nPage, BYTE* pMark = NULL);

    // Senders (each builds one record under the settings' record lock).
    void SendAddObj(CDrawObj* pObj);
    void SendDelObj();
    void SendMoveObj(POINT delta);
    void SendMoveHandle(DWORD dwId, int nHandle, POINT delta);
    void SendMovePage(int nHorzPos, int nVertPos);
    void SendPointer();

    // Tools.
    void ResetToolState();
    void CommitCreatingObject();
    void CancelCreatingObject();
    BOOL DeleteSelection();
    void ClearSelection();

    virtual void OnDraw(CDC* pDC);
    virtual void OnInitialUpdate();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();

    // Geometry.
    SIZE GetClientSize();
    void ApplyScaledSize(BOOL bSetScrollSizes);
    void InvalidateObjectArea(const RECT& rcPage, BOOL bErase = FALSE);
    void InvalidateObject(CDrawObj* pObj, BOOL bErase = FALSE);
    void PrioritizePages(int nPage);
    void FreePageImage();
    void DrawBackground(CDC* pDC);
    void DrawLoading(CDC* pDC);

    // Records.
    BOOL DeliverRecord(const BYTE* pRecord, size_t nLength);
    void ProcessAddObj(const BYTE* pRecord, int nLength);
    void ProcessDelObj(const BYTE* pRecord, int nLength);
    void ProcessMoveObj(const BYTE* pRecord, int nLength);
    void ProcessMoveHandle(const BYTE* pRecord, int nLength);
    void ProcessMovePage(const BYTE* pRecord, int nLength);
    void ReadScrollState(int nBar, int& nRange, int& nMax);

    // Tools.
    void GetMousePoints(POINT ptClient, POINT& ptObject, POINT& ptDrag);
    CDrawObj* CreateObjectForTool(int nTool, POINT ptObject);
    void OpenTextEdit(POINT ptPage);
    void HandleCreateResult(int nResult);
    // A drag ends at a drag point: the release's, or the cursor's when drawing is withdrawn.
    void EndHandleDrag(POINT ptDrag);
    void EndMoveDrag(POINT ptDrag);
    // A handle or move drag ended where its last mouse move left it, sending its record for the page it
    // began on (before a delete or a page turn takes its object or page from under it); the state becomes
    // the selection tool's idle one. Nothing in other states.
    void EndDragInPlace();
    // A selection or eraser band given up: the capture released, the band erased, the tool's idle state.
    void DropBand();
    POINT CursorClientPoint();
    void SelectInRect(POINT a, POINT b);
    void ToggleSelectInRect(const RECT& rc, bool bClick);
    void EraseInRect(POINT a, POINT b);
    void DrawBand();
    bool RemoveFromPage(int nPage, CDrawObj* pObj);
    void RemoveAndDeleteObjects(CList<CDrawObj*, CDrawObj*>& objects, RECT& rcUnion);
    void UpdateCursor(POINT ptClient);
    CDrawObj* FindHandleAt(POINT pt, int& nHandle);
    bool IsSelected(CDrawObj* pObj) const;
    void ForgetObject(CDrawObj* pObj);
    static void BandRect(POINT a, POINT b, RECT& rc, bool& bClick);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnRecvFileNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStrokeLimit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CBitmap m_bmpSkinScroll;
    BOOL m_bInitialUpdate;
    WBDrawSettings* m_pSettings;
    CWBDoc m_doc;
    CList<CDrawObj*, CDrawObj*> m_selection;
    CString m_strTitle;
    DWORD m_dwViewId;
    int m_nCurPage;
    SIZE m_sizePage;
    int m_nMouseState;
    CDrawObj* m_pCreating; // also the object whose handle is dragged
    int m_nGrabbedHandle;
    POINT m_ptDragStart;
    POINT m_ptDragLast;
    POINT m_ptBandStart;
    CWBTextEdit m_edit;
    HCURSOR m_hCursor;
    CBitmap m_bmpPage;
    BOOL m_bOperate;
    BOOL m_bLocal;
    int m_nZoomNum;
    int m_nZoomDen;
    POINT m_ptOffset;
    int m_nLastHorzPos;
    int m_nLastVertPos;
    POINT m_ptRemotePointer;
    POINT m_ptLastMouse;
    POINT m_ptLastSent;
    CPointerMarker m_marker;
    IPageTransfer* m_pSend;
    CDrawObj* m_pPointerIcon;
    CDC m_dcCanvas;
    HBITMAP m_hCanvasBitmap;
    HGDIOBJ m_hCanvasOld;
    CBitmap m_bmpCanvasSource;
    BYTE m_fileId[17];
    BOOL m_bHasPageImages;
    IPageTransfer* m_pRecv;
    BYTE* m_pPageReady;
    int m_nPageReadyCount;
    BOOL m_bBandShown;
};
