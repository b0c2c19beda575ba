// CWBView's tools: the mouse state machine, creating objects through their creation events, band select,
// toggle and erase, handle and move drags, the pointer icon, keys, cursors and the text entry.
#include "WBView.h"

#include "DrawObjFactory.h"
#include "IconObj.h"
#include "PencilObj.h"
#include "ScopedGuards.h"
#include "SkinConfig.h"

#include <algorithm>
#include <new>

namespace
{
// True when the left, right or generic Ctrl key is down; the high bit of GetKeyState marks a
// pressed key.
bool IsCtrlDown()
{
    return (::GetKeyState(VK_LCONTROL) & 0x8000) != 0 || (::GetKeyState(VK_RCONTROL) & 0x8000) != 0 ||
           (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool IsDrawingTool(int nTool)
{
    // Relies on the tool numbers running from WBTOOL_HAND to WBTOOL_PENCIL, with only drawing
    // tools between them.
    return nTool >= WBTOOL_HAND && nTool <= WBTOOL_PENCIL;
}

POINT Delta(POINT a, POINT b)
{
    // Returns a minus b, used as the move between two drag points.
    return POINT{a.x - b.x, a.y - b.y};
}
} // namespace

// Converts a client point twice. ptObject is the page point with the view's offset, clamped to at
// least 1 on each axis. ptDrag uses the same transform without the offset, so differences of drag
// points are pure moves that scrolling does not change, and DrawBand can scale them by zoom alone.
void CWBView::GetMousePoints(POINT ptClient, POINT& ptObject, POINT& ptDrag)
{
    ViewTransform t = GetTransform();
    ptObject = ClientToPage(t, ptClient);
    if (ptObject.x < 1)
        ptObject.x = 1;
    if (ptObject.y < 1)
        ptObject.y = 1;
    t.offset = POINT{0, 0};
    ptDrag = ClientToPage(t, ptClient);
}

bool CWBView::IsSelected(CDrawObj* pObj) const
{
    return m_selection.Find(pObj) != NULL;
}

void CWBView::ResetToolState()
{
    // With no settings the tool counts as none, and the state falls to MS_IDLE_DRAW.
    int nTool = m_pSettings != NULL ? m_pSettings->nTool : WBTOOL_NONE;
    if (nTool == WBTOOL_ERASER)
    {
        // Choosing the eraser deletes whatever is still selected and sends that delete to the
        // others.
        DeleteSelection();
        m_nMouseState = MS_IDLE_ERASE;
    }
    else if (nTool == WBTOOL_SELECT)
        m_nMouseState = MS_IDLE_SELECT;
    else
        m_nMouseState = MS_IDLE_DRAW;
}

// Order matters. An object being created is committed and sent first, and the selection is kept
// only for the select tool. Because the selection is cleared before ResetToolState, switching to
// the eraser here deletes nothing.
void CWBView::OnToolChanged()
{
    if (m_nMouseState == MS_CREATING)
        CommitCreatingObject();
    if (m_pSettings != NULL && m_pSettings->nTool != WBTOOL_SELECT)
        ClearSelection();
    ResetToolState();
}

// The cursor's current position in client coordinates, for ending a drag when no mouse message
// supplies a point.
POINT CWBView::CursorClientPoint()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    return pt;
}

void CWBView::EnableOperate(BOOL bAllowed)
{
    // The states are compared as booleans, so two different nonzero values count as the same state
    // and nothing happens.
    if ((bAllowed != FALSE) == (m_bOperate != FALSE))
        return;
    m_bOperate = bAllowed;
    if (bAllowed)
    {
        // Re-enabling only selects the idle state of the current tool.
        ResetToolState();
        return;
    }
    // Disabling finishes the gesture in progress. An object being created is kept and sent, drags
    // end at the cursor and are sent, and bands vanish without selecting or erasing.
    switch (m_nMouseState)
    {
    case MS_CREATING:
        CommitCreatingObject();
        break;
    case MS_HANDLE_DRAG:
    case MS_MOVE_DRAG: {
        POINT ptObject, ptDrag;
        GetMousePoints(CursorClientPoint(), ptObject, ptDrag);
        if (m_nMouseState == MS_HANDLE_DRAG)
            EndHandleDrag(ptDrag);
        else
            EndMoveDrag(ptDrag);
        break;
    }
    case MS_SELECT_BAND:
    case MS_ERASE_BAND:
        DropBand();
        break;
    default:
        break;
    }
    // MS_NONE matches no handler branch, and the button handlers also return early while
    // m_bOperate is FALSE.
    m_nMouseState = MS_NONE;
}

void CWBView::EndDragInPlace()
{
    // Ending at the last drag point adds no local step but still sends the total move from the
    // drag start. For example, start (10,10) and last (14,12) sends (4,2).
    if (m_nMouseState == MS_HANDLE_DRAG)
        EndHandleDrag(m_ptDragLast);
    else if (m_nMouseState == MS_MOVE_DRAG)
        EndMoveDrag(m_ptDragLast);
    else
        return;
    m_nMouseState = MS_IDLE_SELECT;
}

void CWBView::DropBand()
{
    // Abandons a band without acting on it: capture is released, a shown band is XORed away, and
    // the state returns to the same tool's idle state.
    if (m_nMouseState != MS_SELECT_BAND && m_nMouseState != MS_ERASE_BAND)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_bBandShown)
        DrawBand();
    m_nMouseState = m_nMouseState == MS_SELECT_BAND ? MS_IDLE_SELECT : MS_IDLE_ERASE;
}

// Builds the object that a press of nTool starts, with the settings' colour, pen and fill, so
// settings must be non-null. Returns NULL for other tools or a failed allocation, and the new id
// has already been taken by then.
CDrawObj* CWBView::CreateObjectForTool(int nTool, POINT ptObject)
{
    DWORD dwId = NewObjectId();
    CDrawObj* pObj = NULL;
    if (nTool == WBTOOL_HAND)
    {
        // The view keeps one pointer icon. The old one is sent as deleted by making it the only
        // selected object, which drops the previous selection.
        if (m_pPointerIcon != NULL)
        {
            CDrawObj* pOld = m_pPointerIcon;
            m_selection.RemoveAll();
            m_selection.AddTail(pOld);
            SendDelObj();
            m_pPointerIcon = NULL;
            // An icon left on another page stays there as an ordinary object.
            if (RemoveFromPage(m_nCurPage, pOld))
            {
                InvalidateObject(pOld, TRUE);
                delete pOld;
            }
            // The selection is emptied again so the old icon does not stay in it, whether or not
            // the icon was deleted.
            m_selection.RemoveAll();
        }
        CIconObj* pIcon = new (std::nothrow) CIconObj(dwId);
        if (pIcon == NULL)
            return NULL;
        pIcon->SetIcon(POINTER_ICON, ptObject);
        m_pPointerIcon = pIcon;
        pObj = pIcon;
    }
    else if (nTool >= WBTOOL_LINE && nTool <= WBTOOL_PENCIL)
    {
        // The tool table names the kind (tools 12 and 13 are text and polygon).
        pObj = CreateDrawObj((DrawObjType)GetToolInfo(nTool)->nObjectType, dwId);
        if (pObj == NULL)
            return NULL;
        // A text object starts with an edit window at the press point, and its text is read when
        // the object is committed.
        if (nTool == WBTOOL_TEXT)
            OpenTextEdit(ptObject);
    }
    else
        return NULL;
    pObj->SetColor(m_pSettings->crColor);
    pObj->SetPenWidth(m_pSettings->nPenWidth);
    pObj->SetPenStyle(m_pSettings->nPenStyle);
    pObj->SetFillMode(m_pSettings->nFillMode);
    return pObj;
}

void CWBView::OpenTextEdit(POINT ptPage)
{
    // Any open text entry is replaced by the new one.
    if (m_edit.GetSafeHwnd() != NULL)
        m_edit.DestroyWindow();
    m_edit.SetBackColour(RGB(255, 255, 255));
    LOGFONTA lf = m_pSettings->lf;
    // The font height follows the zoom, computed in 64 bits: at 3/2 a height of -16 becomes -24.
    // At 1:1, or with a zero term, the height stays as it is.
    if (m_nZoomNum != m_nZoomDen && m_nZoomNum != 0 && m_nZoomDen != 0)
        lf.lfHeight = (LONG)((long long)lf.lfHeight * m_nZoomNum / m_nZoomDen);
    m_edit.SetLogFont(lf);
    m_edit.SetTextColour(m_pSettings->crColor);
    POINT pt = PageToClient(GetTransform(), ptPage);
    if (m_edit.Open(pt, this, CWBTextEdit::CONTROL_ID))
        m_edit.SetFocus();
}

// Deletes the object being created (never kept), forgetting it as the pointer icon.
static void DiscardObject(CDrawObj*& pObj, CDrawObj*& pPointerIcon)
{
    if (pObj == pPointerIcon)
        pPointerIcon = NULL;
    delete pObj;
    pObj = NULL;
}

void CWBView::CommitCreatingObject()
{
    // Acts only in MS_CREATING with an object, and it always leaves the view in MS_IDLE_DRAW,
    // whether the object is added or discarded.
    if (m_pCreating == NULL || m_nMouseState != MS_CREATING)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_pCreating->GetType() == DRAW_TEXT)
    {
        CString strText;
        if (m_edit.GetSafeHwnd() != NULL)
            m_edit.GetWindowText(strText);
        // An empty entry adds nothing and sends nothing.
        if (strText.IsEmpty())
            DiscardObject(m_pCreating, m_pPointerIcon);
        else
        {
            // The bounds are the edit window's rect, converted from screen to client to page
            // coordinates. The font stored is the unzoomed one from the settings.
            CRect rcEdit;
            m_edit.GetWindowRect(&rcEdit);
            ScreenToClient(&rcEdit);
            ViewTransform t = GetTransform();
            POINT tl = ClientToPage(t, rcEdit.TopLeft());
            POINT br = ClientToPage(t, rcEdit.BottomRight());
            m_pCreating->SetFont(m_pSettings->lf);
            m_pCreating->SetText(strText);
            m_pCreating->SetBounds(CRect(tl, br));
        }
        if (m_edit.GetSafeHwnd() != NULL)
            m_edit.DestroyWindow();
    }
    if (m_pCreating != NULL)
    {
        CDrawObj* pObj = m_pCreating;
        // The object is added before SendAddObj, whose record names the current page.
        m_doc.AddObj(m_nCurPage, pObj);
        m_pCreating = NULL;
        SendAddObj(pObj);
        InvalidateObject(pObj);
    }
    m_nMouseState = MS_IDLE_DRAW;
}

void CWBView::CancelCreatingObject()
{
    // A text object is not cancelled here. The object is repainted before deletion so its drawn
    // area clears.
    if (m_pCreating == NULL || m_nMouseState != MS_CREATING || m_pCreating->GetType() == DRAW_TEXT)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    InvalidateObject(m_pCreating);
    DiscardObject(m_pCreating, m_pPointerIcon);
    m_nMouseState = MS_IDLE_DRAW;
}

void CWBView::HandleCreateResult(int nResult)
{
    // DONE commits the object and DISCARD drops it. Any other value keeps creation going and only
    // repaints the object.
    if (nResult == DRAW_CREATE_DONE)
    {
        CommitCreatingObject();
        return;
    }
    // Repainted before a possible delete, while the object still exists.
    InvalidateObject(m_pCreating);
    if (nResult == DRAW_CREATE_DISCARD)
    {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        DiscardObject(m_pCreating, m_pPointerIcon);
        m_nMouseState = MS_IDLE_DRAW;
    }
}

// Unlinks without deleting, under the document lock. Returns false when the page does not exist or
// the object is not on it.
bool CWBView::RemoveFromPage(int nPage, CDrawObj* pObj)
{
    CScopedLock lock(m_doc.GetLock());
    WBPage* pPage = m_doc.GetPage(nPage);
    if (pPage == NULL)
        return false;
    POSITION pos = pPage->m_objects.Find(pObj);
    if (pos == NULL)
        return false;
    pPage->m_objects.RemoveAt(pos);
    return true;
}

// Deletes the listed objects found on the current page and returns the union of their areas,
// measured before deletion. Objects not found there are only dropped from the list, and the list
// ends empty.
void CWBView::RemoveAndDeleteObjects(CList<CDrawObj*, CDrawObj*>& objects, RECT& rcUnion)
{
    CRect rcAll(0, 0, 0, 0);
    for (POSITION pos = objects.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = objects.GetNext(pos);
        RECT rc = {0, 0, 0, 0};
        pObj->GetInvalidRect(rc);
        rcAll.UnionRect(&rcAll, &rc);
        if (pObj == m_pPointerIcon)
            m_pPointerIcon = NULL;
        // Removed by identity: ids that arrived twice name two objects, and the one deleted must be the
        // one unlinked.
        if (RemoveFromPage(m_nCurPage, pObj))
            delete pObj;
    }
    objects.RemoveAll();
    rcUnion = rcAll;
}

BOOL CWBView::DeleteSelection()
{
    if (m_selection.IsEmpty())
        return FALSE;
    // Sent first, because SendDelObj reads the ids from m_selection, which RemoveAndDeleteObjects
    // empties.
    SendDelObj();
    RECT rc;
    RemoveAndDeleteObjects(m_selection, rc);
    InvalidateObjectArea(rc);
    return TRUE;
}

void CWBView::ClearSelection()
{
    if (m_selection.IsEmpty())
        return;
    // The area the objects covered is repainted once they leave the selection.
    CRect rcAll(0, 0, 0, 0);
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
    {
        RECT rc = {0, 0, 0, 0};
        m_selection.GetNext(pos)->GetInvalidRect(rc);
        rcAll.UnionRect(&rcAll, &rc);
    }
    m_selection.RemoveAll();
    InvalidateObjectArea(rcAll);
}

// Normalizes the corners and grows the rect by one on each side. A press and release at (5,5) give
// (4,4)-(6,6), 2 by 2, which is a click; (5,5) to (6,5) is 3 wide, which is a band.
void CWBView::BandRect(POINT a, POINT b, RECT& rc, bool& bClick)
{
    rc.left = std::min(a.x, b.x);
    rc.right = std::max(a.x, b.x);
    rc.top = std::min(a.y, b.y);
    rc.bottom = std::max(a.y, b.y);
    ::InflateRect(&rc, 1, 1);
    bClick = (rc.right - rc.left) <= 2 && (rc.bottom - rc.top) <= 2;
}

void CWBView::SelectInRect(POINT a, POINT b)
{
    RECT rc;
    bool bClick;
    BandRect(a, b, rc, bClick);
    if (IsCtrlDown())
    {
        ToggleSelectInRect(rc, bClick);
        return;
    }
    // Without Ctrl the band replaces the selection, and the old objects' areas are repainted
    // together with the new ones. A click picks only the first hit in page order.
    CRect rcAll(0, 0, 0, 0);
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
    {
        RECT r = {0, 0, 0, 0};
        m_selection.GetNext(pos)->GetInvalidRect(r);
        rcAll.UnionRect(&rcAll, &r);
    }
    m_selection.RemoveAll();
    WBPage* pPage = m_doc.GetPage(m_nCurPage);
    if (pPage != NULL)
    {
        for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
        {
            CDrawObj* pObj = pPage->m_objects.GetNext(pos);
            if (!pObj->IntersectsRect(rc))
                continue;
            m_selection.AddTail(pObj);
            RECT r = {0, 0, 0, 0};
            pObj->GetInvalidRect(r);
            rcAll.UnionRect(&rcAll, &r);
            if (bClick)
                break;
        }
    }
    InvalidateObjectArea(rcAll);
}

void CWBView::ToggleSelectInRect(const RECT& rc, bool bClick)
{
    CRect rcAll(0, 0, 0, 0);
    WBPage* pPage = m_doc.GetPage(m_nCurPage);
    if (pPage == NULL)
        return;
    // Each object hit flips into or out of the selection, and a click flips only the first hit.
    for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = pPage->m_objects.GetNext(pos);
        if (!pObj->IntersectsRect(rc))
            continue;
        POSITION sel = m_selection.Find(pObj);
        if (sel != NULL)
            m_selection.RemoveAt(sel);
        else
            m_selection.AddTail(pObj);
        RECT r = {0, 0, 0, 0};
        pObj->GetInvalidRect(r);
        rcAll.UnionRect(&rcAll, &r);
        if (bClick)
            break;
    }
    InvalidateObjectArea(rcAll);
}

void CWBView::EraseInRect(POINT a, POINT b)
{
    RECT rc;
    bool bClick;
    BandRect(a, b, rc, bClick);
    // m_selection becomes the list of hits: the old selection is dropped, then the hits are sent
    // as deleted, unlinked and freed.
    m_selection.RemoveAll();
    WBPage* pPage = m_doc.GetPage(m_nCurPage);
    if (pPage != NULL)
    {
        for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
        {
            CDrawObj* pObj = pPage->m_objects.GetNext(pos);
            if (!pObj->IntersectsRect(rc))
                continue;
            m_selection.AddTail(pObj);
            if (bClick)
                break;
        }
    }
    if (m_selection.IsEmpty())
        return;
    SendDelObj();
    RECT rcAll;
    RemoveAndDeleteObjects(m_selection, rcAll);
    InvalidateObjectArea(rcAll);
}

CDrawObj* CWBView::FindHandleAt(POINT pt, int& nHandle)
{
    // Returns the first selected object with a handle under pt; HitHandle gives a negative value
    // for a miss. nHandle is set only when something is found.
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = m_selection.GetNext(pos);
        int n = pObj->HitHandle(pt);
        if (n >= 0)
        {
            nHandle = n;
            return pObj;
        }
    }
    return NULL;
}

void CWBView::EndHandleDrag(POINT ptDrag)
{
    if (m_pCreating == NULL)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // m_pCreating holds the dragged object during a handle drag. The local object gets only the
    // step since the last move, while the others get one record with the total since the start.
    // Start (10,10), last (14,12) and end (15,12) move the object locally by (1,0) and send (5,2).
    CDrawObj* pObj = m_pCreating;
    pObj->MoveHandle(m_nGrabbedHandle, Delta(ptDrag, m_ptDragLast));
    InvalidateObject(pObj);
    SendMoveHandle(pObj->GetObjectId(), m_nGrabbedHandle, Delta(ptDrag, m_ptDragStart));
    m_pCreating = NULL;
}

void CWBView::EndMoveDrag(POINT ptDrag)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Same split as for a handle drag: the total goes out as one record for the selection, and the
    // remaining step is applied here.
    SendMoveObj(Delta(ptDrag, m_ptDragStart));
    POINT step = Delta(ptDrag, m_ptDragLast);
    CRect rcAll(0, 0, 0, 0);
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = m_selection.GetNext(pos);
        pObj->Offset(step);
        RECT r = {0, 0, 0, 0};
        pObj->GetInvalidRect(r);
        rcAll.UnionRect(&rcAll, &r);
    }
    InvalidateObjectArea(rcAll);
}

void CWBView::DrawBand()
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    CPen* pOldPen = dc.SelectObject(&pen);
    // With the XOR pen, a second call with the same points erases the band, and m_bBandShown
    // tracks which state it is in.
    int nOldRop = dc.SetROP2(R2_XORPEN);
    CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    // Drag points are scaled by the zoom alone, and a zero numerator counts as 1:1.
    int n = m_nZoomNum != 0 ? m_nZoomNum : 1, d = m_nZoomNum != 0 ? m_nZoomDen : 1;
    POINT a = {(LONG)((long long)m_ptDragStart.x * n / d), (LONG)((long long)m_ptDragStart.y * n / d)};
    POINT b = {(LONG)((long long)m_ptDragLast.x * n / d), (LONG)((long long)m_ptDragLast.y * n / d)};
    POINT pts[5] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    dc.Polyline(pts, 5);
    dc.SelectObject(pOldBrush);
    dc.SetROP2(nOldRop);
    dc.SelectObject(pOldPen);
    m_bBandShown = !m_bBandShown;
}

// ---- mouse -----------------------------------------------------------------------------------------

void CWBView::UpdateCursor(POINT ptClient)
{
    // Only chooses m_hCursor, which OnSetCursor and OnMouseMove apply. A system cursor wins when
    // one is set; otherwise the skin cursor is used, or the arrow if none loads.
    LPCTSTR lpszSystem = NULL;
    UINT nSkin = 0;
    switch (m_nMouseState)
    {
    case MS_IDLE_DRAW:
    case MS_CREATING:
        nSkin = CURSOR_DRAW;
        break;
    case MS_HANDLE_DRAG:
    case MS_IDLE_SELECT: {
        // During a handle drag the grabbed handle and object decide the cursor; when idle, the
        // handle under the point does.
        int nHandle = m_nGrabbedHandle;
        CDrawObj* pObj = m_nMouseState == MS_HANDLE_DRAG ? m_pCreating : NULL;
        POINT ptObject, ptDrag;
        GetMousePoints(ptClient, ptObject, ptDrag);
        if (m_nMouseState == MS_IDLE_SELECT)
        {
            nSkin = CURSOR_SELECT;
            // With Ctrl a press starts a toggle band, so the select cursor stays.
            if (IsCtrlDown())
                break;
            pObj = FindHandleAt(ptObject, nHandle);
            if (pObj == NULL)
            {
                for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
                    if (m_selection.GetNext(pos)->HitTest(ptObject))
                    {
                        // Over a selected object's body, a press would start a move drag.
                        lpszSystem = IDC_SIZEALL;
                        break;
                    }
                break;
            }
        }
        if (pObj != NULL)
        {
            static const LPCTSTR kHandleCursors[] = {IDC_ARROW, IDC_SIZEALL, IDC_SIZENS, IDC_SIZEWE, IDC_SIZENWSE,
                                                     IDC_SIZENESW};
            int nKind = pObj->GetHandleCursor(nHandle);
            // Cursor kinds 0 to 5 index the table, and any other value shows the arrow.
            lpszSystem = (nKind >= 0 && nKind <= 5) ? kHandleCursors[nKind] : IDC_ARROW;
        }
        break;
    }
    case MS_MOVE_DRAG:
        lpszSystem = IDC_SIZEALL;
        break;
    case MS_SELECT_BAND:
        nSkin = CURSOR_SELECT;
        break;
    case MS_IDLE_ERASE:
    case MS_ERASE_BAND:
        nSkin = CURSOR_ERASER;
        break;
    default:
        lpszSystem = IDC_ARROW;
        break;
    }
    HCURSOR hCursor = NULL;
    if (lpszSystem != NULL)
        hCursor = ::LoadCursor(NULL, lpszSystem);
    else
    {
        hCursor = LoadSkinCursor(nSkin);
        if (hCursor == NULL)
            hCursor = ::LoadCursor(NULL, IDC_ARROW);
    }
    m_hCursor = hCursor;
}

BOOL CWBView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Only in the client area; elsewhere the base class chooses the cursor.
    if (nHitTest == HTCLIENT)
    {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void CWBView::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bOperate || m_pSettings == NULL)
        return;
    // Focus stays with an open text entry.
    if (m_edit.GetSafeHwnd() == NULL)
        SetFocus();
    POINT ptObject, ptDrag;
    GetMousePoints(point, ptObject, ptDrag);
    int nTool = m_pSettings->nTool;
    if (nTool == WBTOOL_ERASER)
    {
        SetCapture();
        // The band start keeps the page point for hit testing, while the drag points keep
        // offset-free points for drawing.
        m_ptBandStart = ptObject;
        m_ptDragStart = m_ptDragLast = ptDrag;
        m_bBandShown = FALSE;
        m_nMouseState = MS_ERASE_BAND;
    }
    else if (nTool == WBTOOL_SELECT)
    {
        SetCapture();
        m_ptDragStart = m_ptDragLast = ptDrag;
        m_ptBandStart = ptObject;
        m_bBandShown = FALSE;
        int nHandle = -1;
        CDrawObj* pGrabbed = NULL;
        // The press decides the select gesture. Ctrl starts a toggle band, a handle of a selected
        // object starts a handle drag, a selected object's body starts a move, and anything else
        // starts a band.
        if (IsCtrlDown())
            m_nMouseState = MS_SELECT_BAND;
        else if ((pGrabbed = FindHandleAt(ptObject, nHandle)) != NULL)
        {
            m_pCreating = pGrabbed;
            m_nGrabbedHandle = nHandle;
            m_nMouseState = MS_HANDLE_DRAG;
        }
        else
        {
            m_nMouseState = MS_SELECT_BAND;
            for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
                if (m_selection.GetNext(pos)->HitTest(ptObject))
                {
                    m_nMouseState = MS_MOVE_DRAG;
                    break;
                }
        }
    }
    else if (IsDrawingTool(nTool))
    {
        // A press during creation goes to the object, so shapes made of several clicks continue.
        if (m_nMouseState == MS_CREATING && m_pCreating != NULL)
            HandleCreateResult(m_pCreating->OnCreateLButtonDown(ptObject));
        else
        {
            CDrawObj* pObj = CreateObjectForTool(nTool, ptObject);
            if (pObj != NULL)
            {
                m_pCreating = pObj;
                m_nMouseState = MS_CREATING;
                // Text gets no press event and waits for its edit window. Capture is taken only
                // when creation goes on past this press.
                if (nTool != WBTOOL_TEXT)
                {
                    int nResult = pObj->OnCreateLButtonDown(ptObject);
                    if (nResult == DRAW_CREATE_DONE)
                        CommitCreatingObject();
                    else if (nResult == DRAW_CREATE_DISCARD)
                    {
                        DiscardObject(m_pCreating, m_pPointerIcon);
                        m_nMouseState = MS_IDLE_DRAW;
                    }
                    else
                        SetCapture();
                }
            }
        }
    }
    UpdateCursor(point);
    // Default passes the message on to the default window procedure.
    Default();
}

void CWBView::OnMouseMove(UINT, CPoint point)
{
    POINT ptObject, ptDrag;
    GetMousePoints(point, ptObject, ptDrag);
    // m_ptLastMouse is tracked even while operating is off, so SendPointer has the latest page
    // point.
    m_ptLastMouse = ClientToPage(GetTransform(), point);
    UpdateCursor(point);
    CRect rcClient;
    // Outside the client rect, which can happen under capture, the arrow is shown.
    GetClientRect(&rcClient);
    ::SetCursor(rcClient.PtInRect(point) ? m_hCursor : ::LoadCursor(NULL, IDC_ARROW));
    if (!m_bOperate || m_pSettings == NULL)
    {
        Default();
        return;
    }
    int nTool = m_pSettings->nTool;
    if ((nTool == WBTOOL_ERASER && m_nMouseState == MS_ERASE_BAND) ||
        (nTool == WBTOOL_SELECT && m_nMouseState == MS_SELECT_BAND))
    {
        // The old band is XORed away before the band to the new corner is drawn.
        if (m_bBandShown)
            DrawBand();
        m_ptDragLast = ptDrag;
        DrawBand();
    }
    else if (nTool == WBTOOL_SELECT && m_nMouseState == MS_HANDLE_DRAG && m_pCreating != NULL)
    {
        // Each move applies only the step since the last point.
        m_pCreating->MoveHandle(m_nGrabbedHandle, Delta(ptDrag, m_ptDragLast));
        m_ptDragLast = ptDrag;
        InvalidateObject(m_pCreating);
    }
    else if (nTool == WBTOOL_SELECT && m_nMouseState == MS_MOVE_DRAG)
    {
        POINT step = Delta(ptDrag, m_ptDragLast);
        CRect rcAll(0, 0, 0, 0);
        for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
        {
            CDrawObj* pObj = m_selection.GetNext(pos);
            pObj->Offset(step);
            RECT r = {0, 0, 0, 0};
            pObj->GetInvalidRect(r);
            rcAll.UnionRect(&rcAll, &r);
        }
        InvalidateObjectArea(rcAll);
        m_ptDragLast = ptDrag;
    }
    else if (IsDrawingTool(nTool) && m_nMouseState == MS_CREATING && m_pCreating != NULL)
    {
        CDrawObj* pObj = m_pCreating;
        int nResult = pObj->OnCreateMouseMove(ptObject);
        // Read before HandleCreateResult, which can commit the stroke or delete it.
        BOOL bAtLimit = nResult == DRAW_CREATE_DONE && pObj->GetType() == DRAW_PENCIL &&
                        static_cast<CPencilObj*>(pObj)->ReachedLimit();
        HandleCreateResult(nResult);
        // The prompt is modal: shown inside this handler, records applied meanwhile could close the board
        // and delete this view and the stroke under it.
        if (bAtLimit)
            PostMessage(WM_WB_STROKE_LIMIT);
    }
    Default();
}

LRESULT CWBView::OnStrokeLimit(WPARAM, LPARAM)
{
    // Nothing of the view is touched once the prompt has been shown.
    if (CPencilObj::s_pfnLimitPrompt != NULL)
        CPencilObj::s_pfnLimitPrompt();
    return 0;
}

void CWBView::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bOperate || m_pSettings == NULL)
        return;
    POINT ptObject, ptDrag;
    GetMousePoints(point, ptObject, ptDrag);
    int nTool = m_pSettings->nTool;
    if (nTool == WBTOOL_ERASER && m_nMouseState == MS_ERASE_BAND)
    {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (m_bBandShown)
            DrawBand();
        // The erase uses the page points of the press and release, not the drag points.
        EraseInRect(m_ptBandStart, ptObject);
        m_nMouseState = MS_IDLE_ERASE;
    }
    else if (nTool == WBTOOL_SELECT)
    {
        if (m_nMouseState == MS_HANDLE_DRAG)
            EndHandleDrag(ptDrag);
        else if (m_nMouseState == MS_MOVE_DRAG)
            EndMoveDrag(ptDrag);
        else if (m_nMouseState == MS_SELECT_BAND)
        {
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            if (m_bBandShown)
                DrawBand();
            SelectInRect(m_ptBandStart, ptObject);
        }
        // Every release with the select tool returns to idle select, whatever gesture it ended.
        m_nMouseState = MS_IDLE_SELECT;
    }
    else if (IsDrawingTool(nTool) && m_nMouseState == MS_CREATING && m_pCreating != NULL)
        HandleCreateResult(m_pCreating->OnCreateLButtonUp(ptObject));
    UpdateCursor(point);
    Default();
}

void CWBView::OnRButtonDown(UINT, CPoint point)
{
    if (!m_bOperate || m_pSettings == NULL)
        return;
    // The right button only matters while creating; otherwise just the cursor is refreshed.
    if (IsDrawingTool(m_pSettings->nTool) && m_nMouseState == MS_CREATING && m_pCreating != NULL)
    {
        POINT ptObject, ptDrag;
        GetMousePoints(point, ptObject, ptDrag);
        HandleCreateResult(m_pCreating->OnCreateRButtonDown(ptObject));
    }
    UpdateCursor(point);
    Default();
}

void CWBView::OnRButtonUp(UINT, CPoint point)
{
    if (!m_bOperate || m_pSettings == NULL)
        return;
    if (IsDrawingTool(m_pSettings->nTool) && m_nMouseState == MS_CREATING && m_pCreating != NULL)
    {
        POINT ptObject, ptDrag;
        GetMousePoints(point, ptObject, ptDrag);
        HandleCreateResult(m_pCreating->OnCreateRButtonUp(ptObject));
    }
    UpdateCursor(point);
    Default();
}

BOOL CWBView::PreTranslateMessage(MSG* pMsg)
{
    // Keys act only while operating, and the message always goes on to the base class.
    if (pMsg->message == WM_KEYDOWN && m_bOperate)
    {
        if (pMsg->wParam == VK_ESCAPE)
            CancelCreatingObject();
        else if (pMsg->wParam == VK_DELETE)
        {
            // The dragged object must not go from under its drag: the drag ends where it stands first.
            EndDragInPlace();
            DeleteSelection();
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}
