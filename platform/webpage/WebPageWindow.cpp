// CWebPageWindow's window: creation and end, painting (double-buffered), scrolling, link clicks, form fields
// and typed text, the active element, and the page's text for its callers.
#include "WebPageWindow.h"

#include <windowsx.h>

#include "PageDraw.h"
#include "TextDecode.h"

namespace
{

const wchar_t kClassName[] = L"QuenloriWebPage";
// Pixels per scroll line, used by the scroll-bar arrows, the arrow keys and the wheel.
const int kLineStep = 20;
// Once a value reaches this many characters, typing adds nothing more; backspace still works.
const size_t kMaxFieldChars = 1024;

// The module this code is linked into (a program or a DLL), whose window class the page uses.
HINSTANCE ThisModule()
{
    HMODULE hModule = NULL;
    // The module is found from this function's own address without taking a reference, so nothing
    // has to be freed later.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &hModule);
    return hModule;
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return s;
}

bool IsTextField(const WebField& f)
{
    // These are the types typed into in the page, given keyboard focus, and always sent with their
    // form.
    return f.strType == L"text" || f.strType == L"password" || f.strType == L"search" || f.strType == L"email" ||
           f.strType == L"textarea";
}

bool IsSubmit(const WebField& f)
{
    return f.strType == L"submit";
}

// Form data: bytes in the page's code page, letters, digits and "-_.*" as they are, blanks as '+'.
void AppendFormValue(std::string& out, const std::wstring& s, UINT nCodePage)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (char ch : EncodeText(s, nCodePage))
    {
        unsigned char c = (unsigned char)ch;
        // For example, "a b&" gives a+b%26. A character that takes two bytes in the code page
        // becomes two %XX escapes.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*')
            out += char(c);
        else if (c == ' ')
            out += '+';
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

} // namespace

IWebPageEngine* CreateWebPageEngine()
{
    // The caller owns the returned object. No window exists until Create is called.
    return new CWebPageWindow;
}

// m_alive is shared with Raise so that a handler deleting this object can be detected.
CWebPageWindow::CWebPageWindow() : m_alive(std::make_shared<bool>(true))
{
}

CWebPageWindow::~CWebPageWindow()
{
    *m_alive = false;
    // Events are cut off before the window is destroyed, so messages handled during destruction
    // raise nothing.
    m_pEvents = nullptr;
    // A window of another thread is not destroyed from here; it is at least cut off from this object.
    if (m_hWnd && !DestroyWindow(m_hWnd) && m_hWnd)
    {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        m_hWnd = NULL;
    }
    // Every worker is cancelled and waited for, so none still runs once the object is gone.
    EndJobs(true);
    ReleaseErrorHandler();
}

bool CWebPageWindow::Create(HWND hParent, const RECT& rc, UINT nId, IWebPageEvents* pEvents)
{
    if (m_hWnd)
        return false;
    HINSTANCE hInstance = ThisModule();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // The class is registered once per module. Later calls find it and reuse it.
    if (!GetClassInfoExW(hInstance, kClassName, &wc))
    {
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WndProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = kClassName;
        if (!RegisterClassExW(&wc))
            return false;
    }
    // m_pEvents is set before the window exists and is cleared again if creation fails.
    m_pEvents = pEvents;
    // this travels in lpCreateParams so WndProc can bind the window to the object at WM_NCCREATE.
    HWND hWnd = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS | WS_TABSTOP,
                                rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hParent,
                                (HMENU)(UINT_PTR)nId, hInstance, this);
    if (!hWnd)
    {
        m_pEvents = nullptr;
        return false;
    }
    // m_hWnd was already set during WM_NCCREATE, so the scroll bar can be set up now.
    UpdateScrollBar();
    return true;
}

LRESULT CALLBACK CWebPageWindow::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
    {
        // The object pointer is stored in the user data and m_hWnd is set before anything else is
        // handled.
        CWebPageWindow* pNew = static_cast<CWebPageWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, (LONG_PTR)pNew);
        pNew->m_hWnd = hWnd;
    }
    CWebPageWindow* p = reinterpret_cast<CWebPageWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // No object is bound before WM_NCCREATE, after WM_NCDESTROY, or once the destructor has cut
    // the window off. A stray result message still owns its PageResult, so it is freed here.
    if (!p)
    {
        if (nMsg == WM_PAGE_FETCHED)
            delete reinterpret_cast<PageResult*>(lParam);
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    if (nMsg == WM_NCDESTROY)
    {
        // Unbinding at the last message means nothing reaches the object afterwards and its m_hWnd
        // reads NULL.
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        p->m_hWnd = NULL;
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    return p->OnMessage(nMsg, wParam, lParam);
}

LRESULT CWebPageWindow::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Decoded for every message, but only the mouse cases use it.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg)
    {
    case WM_PAGE_FETCHED:
        OnFetched(unsigned(wParam), reinterpret_cast<PageResult*>(lParam));
        return 0;
    case WM_DESTROY:
        // Workers are stopped while the window still exists, so EndJobs can drain their posted
        // results.
        CancelPending();
        EndJobs(true);
        break;
    case WM_ERASEBKGND:
        // Erasing is skipped. OnPaint covers the whole client area from its off-screen bitmap, so
        // nothing is drawn twice.
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        // A new width changes the line breaks, so the page is laid out again.
        Relayout();
        InvalidateRect(m_hWnd, NULL, FALSE);
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // One notch (WHEEL_DELTA) scrolls 3 lines of 20, which is 60 pixels. A positive delta
        // (wheel forward) moves toward the top.
        ScrollTo(m_nScrollY - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * kLineStep / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(m_hWnd);
        // Remembered so that the button-up acts only when it lands on the same box.
        m_nPressedBox = BoxAt(pt);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(pt);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && OnSetCursor())
            return TRUE;
        break;
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass characters and arrow keys to this window.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_CHAR:
        OnChar(wchar_t(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam));
        return 0;
    }
    return DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

void CWebPageWindow::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    HDC hMem = CreateCompatibleDC(hdc);
    // At least 1x1, since a client area of zero size would otherwise ask for an empty bitmap.
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    if (m_doc)
        DrawPage(hMem, rc, m_nScrollY, *m_doc, m_layout, m_fonts, m_nFocusField);
    else
    {
        SetBkColor(hMem, kPageBack);
        ExtTextOutW(hMem, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
    }
    BitBlt(hdc, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    EndPaint(m_hWnd, &ps);
}

void CWebPageWindow::Relayout()
{
    if (!m_hWnd)
        return;
    // The old layout is discarded first, so without a document the layout stays empty with height
    // 0.
    m_layout = WebLayout();
    if (m_doc)
    {
        RECT rc;
        GetClientRect(m_hWnd, &rc);
        HDC hdc = GetDC(m_hWnd);
        // The page is laid out for the client width, which excludes the always-shown scroll bar.
        LayoutPage(*m_doc, rc.right, hdc, m_fonts, m_layout);
        ReleaseDC(m_hWnd, hdc);
    }
    UpdateScrollBar();
}

void CWebPageWindow::UpdateScrollBar()
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    // The scroll range is the page height minus the client height, e.g. 1500 and 400 give 0..1100.
    // A page that fits gives 0.
    int nMax = m_layout.nHeight > rc.bottom ? m_layout.nHeight - rc.bottom : 0;
    if (m_nScrollY > nMax)
        m_nScrollY = nMax;
    // Kept visible (disabled when the page fits), so that the width the page is laid out for stays.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // nMax is the last pixel row. Together with nPage this gives the same top limit as nMax above.
    si.nMax = m_layout.nHeight > 0 ? m_layout.nHeight - 1 : 0;
    si.nPage = UINT(rc.bottom > 0 ? rc.bottom : 0);
    si.nPos = m_nScrollY;
    SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CWebPageWindow::ScrollTo(int nY)
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    int nMax = m_layout.nHeight > rc.bottom ? m_layout.nHeight - rc.bottom : 0;
    // The value is clamped to 0..nMax, so SB_BOTTOM and End can simply pass the full height.
    nY = nY < 0 ? 0 : (nY > nMax ? nMax : nY);
    if (nY == m_nScrollY)
        return;
    m_nScrollY = nY;
    UpdateScrollBar();
    InvalidateRect(m_hWnd, NULL, FALSE);
}

void CWebPageWindow::OnVScroll(int nCode)
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // Only the thumb's track position is read, for the two thumb cases.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(m_hWnd, SB_VERT, &si);
    switch (nCode)
    {
    case SB_LINEUP: ScrollTo(m_nScrollY - kLineStep); break;
    case SB_LINEDOWN: ScrollTo(m_nScrollY + kLineStep); break;
    case SB_PAGEUP: ScrollTo(m_nScrollY - rc.bottom); break;
    case SB_PAGEDOWN: ScrollTo(m_nScrollY + rc.bottom); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_layout.nHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
    }
}

int CWebPageWindow::BoxAt(POINT ptClient) const
{
    // Converts client coordinates to page coordinates by adding the scroll offset to y.
    POINT pt = {ptClient.x, ptClient.y + m_nScrollY};
    return HitTestLayout(m_layout, pt);
}

void CWebPageWindow::OnButtonUp(POINT pt)
{
    int nBox = BoxAt(pt);
    int nPressed = m_nPressedBox;
    m_nPressedBox = -1;
    // A click counts only when the button is pressed and released on the same box, so dragging off
    // a box cancels it.
    if (nBox < 0 || nBox != nPressed || !m_doc)
        return;
    const WebBox& box = m_layout.boxes[size_t(nBox)];
    // In a box that has both, the link takes precedence over the field.
    if (box.nLink >= 0)
    {
        ClickLink(box.nLink);
        return;
    }
    if (box.nField < 0)
        return;
    int nField = box.nField;
    const WebField& field = m_doc->fields[size_t(nField)];
    m_nActiveLink = -1;
    m_nActiveField = nField;
    // A text field takes the keyboard focus. A submit sends its form, naming itself as the pressed
    // button. Other types only become the active element.
    if (IsTextField(field))
    {
        m_nFocusField = nField;
        InvalidateRect(m_hWnd, NULL, FALSE);
    }
    else if (IsSubmit(field))
        SubmitForm(field.nForm, nField);
}

void CWebPageWindow::ClickLink(int nLink)
{
    // The link becomes the active element, and the focus leaves any text field.
    m_nActiveLink = nLink;
    m_nActiveField = -1;
    m_nFocusField = -1;
    const WebLink& link = m_doc->links[size_t(nLink)];
    WebNavigation nav;
    nav.strUrl = link.strHref;
    nav.strTarget = link.strTarget;
    // These frame targets all mean this window here, so they become an ordinary navigation.
    // Others, such as _blank, are left for Navigate.
    if (Lower(nav.strTarget) == L"_self" || Lower(nav.strTarget) == L"_top" || Lower(nav.strTarget) == L"_parent")
        nav.strTarget.clear();
    Navigate(nav);
}

void CWebPageWindow::SubmitForm(int nForm, int nSubmitField)
{
    if (!m_doc || nForm < 0 || nForm >= int(m_doc->forms.size()))
        return;
    const WebForm& form = m_doc->forms[size_t(nForm)];
    std::string data;
    // Fields are scanned in document order, so the pairs follow that order.
    for (size_t i = 0; i < m_doc->fields.size(); ++i)
    {
        const WebField& f = m_doc->fields[i];
        if (f.nForm != nForm || f.strName.empty())
            continue;
        // Only the pressed submit is sent; with Enter, nSubmitField is -1, so none is. Unchecked
        // boxes, other buttons and unnamed fields are left out.
        bool bSent = IsTextField(f) || f.strType == L"hidden" ||
                     ((f.strType == L"checkbox" || f.strType == L"radio") && f.bChecked) ||
                     (IsSubmit(f) && int(i) == nSubmitField);
        if (!bSent)
            continue;
        if (!data.empty())
            data += '&';
        AppendFormValue(data, f.strName, m_doc->nCodePage);
        data += '=';
        AppendFormValue(data, f.strValue, m_doc->nCodePage);
    }
    WebNavigation nav;
    nav.strTarget = form.strTarget;
    // POST sends the data as the body. GET replaces any query of the action with it, e.g. /s?x=1
    // with data q=a gives /s?q=a.
    if (form.bPost)
    {
        nav.strUrl = form.strAction;
        nav.postData.assign(data.begin(), data.end());
        nav.strHeaders = L"Content-Type: application/x-www-form-urlencoded\r\n";
    }
    else
        nav.strUrl = form.strAction.substr(0, form.strAction.find(L'?')) + L"?" + std::wstring(data.begin(), data.end());
    Navigate(nav);
}

void CWebPageWindow::OnMouseMove(POINT pt)
{
    int nBox = BoxAt(pt);
    int nLink = nBox >= 0 ? m_layout.boxes[size_t(nBox)].nLink : -1;
    // The status is raised only when the link under the pointer changes, such as on entering or
    // leaving a link.
    if (nLink == m_nHoverLink || !m_doc)
        return;
    m_nHoverLink = nLink;
    RaiseStatus(nLink >= 0 ? m_doc->links[size_t(nLink)].strHref : std::wstring());
}

bool CWebPageWindow::OnSetCursor()
{
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(m_hWnd, &pt);
    int nBox = BoxAt(pt);
    // Returning false lets DefWindowProc set the class's arrow cursor.
    if (nBox < 0 || !m_doc)
        return false;
    const WebBox& box = m_layout.boxes[size_t(nBox)];
    if (box.nLink >= 0)
        SetCursor(LoadCursor(NULL, IDC_HAND));
    else if (box.nField >= 0 && IsTextField(m_doc->fields[size_t(box.nField)]))
        SetCursor(LoadCursor(NULL, IDC_IBEAM));
    else
        return false;
    return true;
}

void CWebPageWindow::OnChar(wchar_t c)
{
    if (!m_doc || m_nFocusField < 0)
        return;
    // The value is edited in the document itself, so layout, drawing and submission all see the
    // typed text.
    WebField& field = m_doc->fields[size_t(m_nFocusField)];
    // Enter submits the field's form without naming a submit button.
    if (c == L'\r')
    {
        SubmitForm(field.nForm, -1);
        return;
    }
    if (c == L'\b')
    {
        if (!field.strValue.empty())
            field.strValue.pop_back();
    }
    else if (c >= 0x20 && field.strValue.size() < kMaxFieldChars)
        field.strValue += c;
    else
        return;
    // The field's box may change with its text, so the page is laid out again.
    Relayout();
    InvalidateRect(m_hWnd, NULL, FALSE);
}

void CWebPageWindow::OnKeyDown(UINT nKey)
{
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    switch (nKey)
    {
    case VK_UP: ScrollTo(m_nScrollY - kLineStep); break;
    case VK_DOWN: ScrollTo(m_nScrollY + kLineStep); break;
    case VK_PRIOR: ScrollTo(m_nScrollY - rc.bottom); break;
    case VK_NEXT: ScrollTo(m_nScrollY + rc.bottom); break;
    case VK_HOME:
        // While a text field has focus, Home and End do not scroll.
        if (m_nFocusField < 0)
            ScrollTo(0);
        break;
    case VK_END:
        if (m_nFocusField < 0)
            ScrollTo(m_layout.nHeight);
        break;
    }
}

bool CWebPageWindow::GetActiveElementAttribute(const std::wstring& strName, std::wstring& strValue) const
{
    if (!m_doc)
        return false;
    // The name is lowered to match the stored lower-case names. The click handlers keep at most
    // one of link and field active.
    std::wstring name = Lower(strName);
    if (m_nActiveLink >= 0 && m_nActiveLink < int(m_doc->links.size()))
    {
        const WebLink& link = m_doc->links[size_t(m_nActiveLink)];
        // href gives the resolved address held in the link.
        if (name == L"href")
        {
            strValue = link.strHref;
            return true;
        }
        return FindAttribute(link.attributes, name, strValue);
    }
    if (m_nActiveField >= 0 && m_nActiveField < int(m_doc->fields.size()))
    {
        const WebField& field = m_doc->fields[size_t(m_nActiveField)];
        // value gives the field's current value, including typed text.
        if (name == L"value")
        {
            strValue = field.strValue;
            return true;
        }
        return FindAttribute(field.attributes, name, strValue);
    }
    return false;
}

std::wstring CWebPageWindow::GetPageText() const
{
    return m_doc ? DocumentText(*m_doc) : std::wstring();
}

bool CWebPageWindow::FindText(const std::wstring& strText, RECT* pRect) const
{
    if (!m_doc || strText.empty() || !m_hWnd)
        return false;
    for (const WebBox& box : m_layout.boxes)
    {
        const std::wstring* pText = &box.strText;
        // A field box is searched by its current value. Bullets and rules are skipped.
        if (box.kind == WebBox::Field && box.nField >= 0)
            pText = &m_doc->fields[size_t(box.nField)].strValue;
        else if (box.kind != WebBox::Text)
            continue;
        size_t pos = pText->find(strText);
        if (pos == std::wstring::npos)
            continue;
        RECT rc = box.rc;
        // For text, the rectangle is narrowed to the match by measuring, in the box's font, the
        // text before it and the match itself. A field keeps its whole box.
        if (box.kind == WebBox::Text)
        {
            HDC hdc = GetDC(m_hWnd);
            HGDIOBJ hOld = SelectObject(hdc, m_fonts.Get(box.nHeading, box.nStyle));
            SIZE szBefore = {0, 0}, szText = {0, 0};
            GetTextExtentPoint32W(hdc, pText->c_str(), int(pos), &szBefore);
            GetTextExtentPoint32W(hdc, strText.c_str(), int(strText.size()), &szText);
            SelectObject(hdc, hOld);
            ReleaseDC(m_hWnd, hdc);
            rc.left += szBefore.cx;
            rc.right = rc.left + szText.cx;
        }
        // The rectangle is converted to client coordinates by taking off the scroll offset.
        OffsetRect(&rc, 0, -m_nScrollY);
        if (pRect)
            *pRect = rc;
        return true;
    }
    return false;
}
