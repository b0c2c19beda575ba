// JourneyPilot.exe: runs inside one client's Wine prefix and acts there as a user would, on orders taken
// over a loopback connection (windows of another prefix cannot be reached directly).
//
// Start: JourneyPilot.exe  -> prints "port N" once it listens on 127.0.0.1:N, then serves one connection.
// Each order is one line of tab-separated fields (UTF-8); each answer is one line of JSON:
// {"ok":true,...} or {"ok":false,"error":"..."}.
//   ping                              the ANSI code page: {"acp":936}
//   start  DIR  PROGRAM  ARGS [LOG]   starts PROGRAM (full path) in DIR: {"pid":N}; with LOG (a file path)
//                                     its standard input is a pipe (see input) and its output goes to LOG;
//                                     a failed start answers the system's error code too: {"code":N}
//   input  PID  TEXT                  writes TEXT and a line end to the standard input of a process that
//                                     start gave a pipe
//   alive  PID                        {"alive":true} or {"alive":false,"code":N}
//   kill   PID                        ends a process
//   windows PID                       every window of the process (top-level and children, in z order; a
//                                     top-level one with its process id); PID 0: of every process
//   text   HWND                       a window's whole text (a list view's: its rows, a tab between columns; a
//                                     list box's: its items, one a line)
//   tree   HWND                       a tree view's items: text, image, depth, selected
//   combo  HWND                       a combo box's entries: data and current selection
//   list   HWND                       a list view's rows: image and the texts of the columns
//   click  X  Y  [right|double]       mouse click at a screen point (SendInput)
//   move   X  Y                       the mouse moved to a screen point, no button (SendInput)
//   key    NAME[+NAME...]             key press with modifiers, e.g. "down", "enter", "ctrl+a"
//   type   TEXT                       types the characters (SendInput, Unicode)
//   paste  TEXT                       puts the text on the clipboard and presses Ctrl+V
//   capture HWND  PATH                the window's screen pixels (0: the whole screen) as a 24-bit BMP
//   pixel  X  Y                       a screen pixel: {"rgb":"rrggbb"}
//   gdi    PID                        the GDI and USER objects and the kernel handles the process holds:
//                                     {"gdi":N,"user":N,"handles":N}
//   colour RRGGBB X Y CX CY           shows a top-most window of one colour there (another program's window)
//   note   X Y CX CY                  shows a top-most window of another program holding a text field, in
//                                     front with the keyboard focus: {"h":N} (the field, for "text")
//   quit
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GuiObjects.h"
#include "KernelHandles.h"
#include "RemoteBlock.h"

namespace
{
std::string Utf8(const std::wstring& str)
{
    if (str.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, str.c_str(), (int)str.size(), NULL, 0, NULL, NULL);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, str.c_str(), (int)str.size(), &out[0], n, NULL, NULL);
    return out;
}

std::wstring Wide(const std::string& str, UINT nCodePage = CP_UTF8)
{
    if (str.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(nCodePage, 0, str.c_str(), (int)str.size(), NULL, 0);
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(nCodePage, 0, str.c_str(), (int)str.size(), &out[0], n);
    return out;
}

std::string Json(const std::string& str)
{
    std::string out = "\"";
    for (unsigned char c : str)
    {
        if (c == '"' || c == '\\')
            out += std::string("\\") + (char)c;
        else if (c < 0x20)
        {
            char sz[8];
            sprintf(sz, "\\u%04x", c);
            out += sz;
        }
        else
            out += (char)c;
    }
    return out + "\"";
}

std::string Hex(const void* p)
{
    char sz[32];
    sprintf(sz, "%llu", (unsigned long long)(ULONG_PTR)p);
    return sz;
}

HWND ToHwnd(const std::string& str)
{
    return (HWND)(ULONG_PTR)_strtoui64(str.c_str(), NULL, 10);
}

std::string Error(const std::string& str)
{
    return "{\"ok\":false,\"error\":" + Json(str) + "}";
}

// A window's text, asked with a deadline so that a busy window does not stop the pilot. Some controls
// (the rich edit of an ANSI program) answer only the ANSI request: the longer answer counts.
std::wstring WindowText(HWND hWnd, size_t nMax)
{
    const size_t nBuffer = nMax < 65536 ? 65536 : nMax + 1;
    std::vector<wchar_t> wide(nBuffer + 1, 0);
    DWORD_PTR nGot = 0;
    if (!SendMessageTimeoutW(hWnd, WM_GETTEXT, nBuffer, (LPARAM)wide.data(), SMTO_ABORTIFHUNG, 2000, &nGot))
        return std::wstring();
    std::wstring str(wide.data());
    std::vector<char> narrow(nBuffer * 2 + 1, 0);
    if (SendMessageTimeoutA(hWnd, WM_GETTEXT, nBuffer * 2, (LPARAM)narrow.data(), SMTO_ABORTIFHUNG, 2000,
                            &nGot))
    {
        std::wstring strAnsi = Wide(narrow.data(), CP_ACP);
        if (strAnsi.size() > str.size())
            str = strAnsi;
    }
    return str.size() > nMax ? str.substr(0, nMax) : str;
}

// The text a window listing shows. Edit controls keep their text themselves and are asked for it; every
// other window's text is read from the window without a message to its (busy) program: a listing of a few
// hundred windows then takes milliseconds instead of a message round trip per window.
std::wstring ListedText(HWND hWnd, const wchar_t* pszClass)
{
    const size_t nMax = 300;
    if (wcsstr(pszClass, L"Edit") != NULL || wcsstr(pszClass, L"EDIT") != NULL)
        return WindowText(hWnd, nMax);
    wchar_t sz[nMax + 1] = {0};
    const int n = InternalGetWindowText(hWnd, sz, (int)nMax + 1);
    return std::wstring(sz, n > 0 ? (size_t)n : 0);
}

// A window's class name never changes: listings read it once per window. Under Wine each read of another
// process's window is a server call, and a journey lists a few hundred windows several times a second.
const std::wstring& ClassOf(HWND hWnd)
{
    static std::map<HWND, std::wstring> s_classes;
    auto it = s_classes.find(hWnd);
    if (it == s_classes.end())
    {
        wchar_t szClass[128] = {0};
        GetClassNameW(hWnd, szClass, 127);
        it = s_classes.emplace(hWnd, szClass).first;
    }
    return it->second;
}

std::string WindowJson(HWND hWnd, HWND hParent, BOOL bVisible, BOOL bEnabled)
{
    const std::wstring& strClass = ClassOf(hWnd);
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    char sz[256];
    sprintf(sz, "{\"h\":%s,\"parent\":%s,\"id\":%d,\"rect\":[%ld,%ld,%ld,%ld],\"visible\":%s,\"enabled\":%s,",
            Hex(hWnd).c_str(), Hex(hParent).c_str(), hParent != NULL ? (int)GetDlgCtrlID(hWnd) : 0, rc.left,
            rc.top, rc.right, rc.bottom, bVisible ? "true" : "false", bEnabled ? "true" : "false");
    std::string strOut = std::string(sz) + "\"cls\":" + Json(Utf8(strClass.c_str())) +
                         ",\"text\":" + Json(Utf8(ListedText(hWnd, strClass.c_str())));
    if (hParent == NULL)
    {
        // A top-level window names its process: a journey may turn to a program the client started.
        DWORD dwPid = 0;
        GetWindowThreadProcessId(hWnd, &dwPid);
        strOut += ",\"pid\":" + std::to_string(dwPid);
    }
    return strOut + "}";
}

// The window and its descendants. bParentVisible: whether the parent and all its ancestors have WS_VISIBLE,
// so that one style read gives both flags (a window is visible when it and all of them have the style, as
// IsWindowVisible says).
void AddWindow(HWND hWnd, HWND hParent, BOOL bParentVisible, std::string& out)
{
    const LONG lStyle = GetWindowLongW(hWnd, GWL_STYLE);
    const BOOL bVisible = bParentVisible && (lStyle & WS_VISIBLE) != 0;
    out += "," + WindowJson(hWnd, hParent, bVisible, (lStyle & WS_DISABLED) == 0);
    for (HWND h = GetWindow(hWnd, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
        AddWindow(h, hWnd, bVisible, out);
}

std::string Windows(DWORD dwPid)
{
    std::vector<HWND> tops;
    for (HWND h = GetTopWindow(NULL); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
    {
        DWORD dw = 0;
        GetWindowThreadProcessId(h, &dw);
        if (dwPid == 0 || dw == dwPid)
            tops.push_back(h);
    }
    std::string out;
    for (HWND h : tops)
        AddWindow(h, NULL, TRUE, out);
    return "{\"ok\":true,\"windows\":[" + (out.empty() ? std::string() : out.substr(1)) + "]}";
}

void AddTreeItems(HWND hTree, CRemoteBlock& block, HTREEITEM hItem, int nDepth, std::string& out)
{
    for (; hItem != NULL; hItem = (HTREEITEM)SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)hItem))
    {
        TVITEMW item = {};
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_HANDLE;
        item.hItem = hItem;
        item.stateMask = 0xFFFF;
        item.pszText = (LPWSTR)block.At(1024);
        item.cchTextMax = 1000;
        wchar_t zero = 0;
        block.Write(1024, &zero, sizeof(zero));
        block.Write(0, &item, sizeof(item));
        SendMessageW(hTree, TVM_GETITEMW, 0, (LPARAM)block.At(0));
        block.Read(0, &item, sizeof(item));
        std::vector<wchar_t> text(1001);
        block.Read(1024, text.data(), 1000 * sizeof(wchar_t));
        RECT rc = {};
        *(HTREEITEM*)&rc = hItem;
        block.Write(4096, &rc, sizeof(rc));
        const bool bShown = SendMessageW(hTree, TVM_GETITEMRECT, FALSE, (LPARAM)block.At(4096)) != 0;
        block.Read(4096, &rc, sizeof(rc));
        if (bShown)
            MapWindowPoints(hTree, NULL, (POINT*)&rc, 2);
        char sz[256];
        sprintf(sz,
                "{\"depth\":%d,\"image\":%d,\"selimage\":%d,\"state\":%u,\"shown\":%s,\"rect\":[%ld,%ld,%ld,%"
                "ld],",
                nDepth, item.iImage, item.iSelectedImage, item.state, bShown ? "true" : "false", rc.left,
                rc.top, rc.right, rc.bottom);
        out += std::string(",") + sz + "\"text\":" + Json(Utf8(text.data())) + "}";
        HTREEITEM hChild = (HTREEITEM)SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hItem);
        AddTreeItems(hTree, block, hChild, nDepth + 1, out);
    }
}

std::string Tree(HWND hTree)
{
    CRemoteBlock block(hTree, 8192);
    if (!block.Valid())
        return Error("cannot reach the tree's process");
    std::string out;
    AddTreeItems(hTree, block, (HTREEITEM)SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0), 0, out);
    return "{\"ok\":true,\"items\":[" + (out.empty() ? std::string() : out.substr(1)) + "]}";
}

// The rows of a list view: each row's image and the texts of its columns (one column without a header).
std::string List(HWND hList)
{
    CRemoteBlock block(hList, 8192);
    if (!block.Valid())
        return Error("cannot reach the list's process");
    const int nCount = (int)SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0);
    HWND hHeader = (HWND)SendMessageW(hList, LVM_GETHEADER, 0, 0);
    int nColumns = hHeader != NULL ? (int)SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0) : 1;
    if (nColumns < 1)
        nColumns = 1;
    std::string out;
    for (int i = 0; i < nCount; i++)
    {
        std::string texts;
        int nImage = -1;
        for (int c = 0; c < nColumns; c++)
        {
            LVITEMW item = {};
            item.mask = LVIF_TEXT | (c == 0 ? LVIF_IMAGE : 0);
            item.iItem = i;
            item.iSubItem = c;
            item.pszText = (LPWSTR)block.At(1024);
            item.cchTextMax = 1000;
            wchar_t zero = 0;
            block.Write(1024, &zero, sizeof(zero));
            block.Write(0, &item, sizeof(item));
            SendMessageW(hList, LVM_GETITEMW, 0, (LPARAM)block.At(0));
            block.Read(0, &item, sizeof(item));
            std::vector<wchar_t> text(1001);
            block.Read(1024, text.data(), 1000 * sizeof(wchar_t));
            if (c == 0)
                nImage = item.iImage;
            texts += (c > 0 ? "," : "") + Json(Utf8(text.data()));
        }
        out += (i > 0 ? ",{\"image\":" : "{\"image\":") + std::to_string(nImage) + ",\"texts\":[" + texts + "]}";
    }
    return "{\"ok\":true,\"rows\":[" + out + "]}";
}

// The items of a list box, one a line (the system carries the text across processes).
std::wstring ListBoxItems(HWND hList)
{
    std::wstring out;
    const int nItems = (int)SendMessageW(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < nItems; i++)
    {
        const int nLength = (int)SendMessageW(hList, LB_GETTEXTLEN, i, 0);
        if (nLength < 0 || nLength > 4096)
            continue;
        std::wstring item(nLength + 1, L'\0');
        const int nGot = (int)SendMessageW(hList, LB_GETTEXT, i, (LPARAM)&item[0]);
        item.resize(nGot > 0 ? nGot : 0);
        out += item + L"\n";
    }
    return out;
}

// The rows of a report list view, its columns separated by tabs, one row a line.
std::wstring ListRows(HWND hList)
{
    CRemoteBlock block(hList, 8192);
    if (!block.Valid())
        return std::wstring();
    const int nRows = (int)SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0);
    HWND hHeader = (HWND)SendMessageW(hList, LVM_GETHEADER, 0, 0);
    int nColumns = hHeader != NULL ? (int)SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0) : 1;
    if (nColumns < 1)
        nColumns = 1;
    std::wstring out;
    for (int r = 0; r < nRows; r++)
        for (int c = 0; c < nColumns; c++)
        {
            LVITEMW item = {};
            item.iSubItem = c;
            item.pszText = (LPWSTR)block.At(1024);
            item.cchTextMax = 1000;
            wchar_t zero = 0;
            block.Write(1024, &zero, sizeof(zero));
            block.Write(0, &item, sizeof(item));
            SendMessageW(hList, LVM_GETITEMTEXTW, r, (LPARAM)block.At(0));
            std::vector<wchar_t> text(1001, 0);
            block.Read(1024, text.data(), 1000 * sizeof(wchar_t));
            out += std::wstring(text.data()) + (c + 1 < nColumns ? L"\t" : L"\n");
        }
    return out;
}

std::string Combo(HWND hCombo)
{
    const int nCount = (int)SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
    std::string out;
    for (int i = 0; i < nCount; i++)
        out += (i > 0 ? "," : "") + std::to_string((long long)SendMessageW(hCombo, CB_GETITEMDATA, i, 0));
    return "{\"ok\":true,\"data\":[" + out +
           "],\"current\":" + std::to_string((int)SendMessageW(hCombo, CB_GETCURSEL, 0, 0)) + "}";
}

void MoveMouse(int x, int y)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (LONG)((x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = (LONG)((y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

void Button(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    SendInput(1, &in, sizeof(in));
}

std::string Click(int x, int y, const std::string& strHow)
{
    const bool bRight = strHow == "right";
    MoveMouse(x, y);
    Sleep(60);
    const int nTimes = strHow == "double" ? 2 : 1;
    for (int i = 0; i < nTimes; i++)
    {
        Button(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        Sleep(30);
        Button(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        Sleep(30);
    }
    return "{\"ok\":true}";
}

// Moves the mouse to the point in small steps from where it is, without a button: the program sees the
// pointer arrive (a tool tip shows).
std::string Move(int x, int y)
{
    POINT pt = {};
    GetCursorPos(&pt);
    const int kSteps = 5;
    for (int i = 1; i <= kSteps; i++)
    {
        MoveMouse(pt.x + (x - pt.x) * i / kSteps, pt.y + (y - pt.y) * i / kSteps);
        Sleep(30);
    }
    return "{\"ok\":true}";
}

// Presses the left button at one point, moves to the other in small steps (as a hand does, so that the
// program sees the drag), and lets go there.
std::string Drag(int x1, int y1, int x2, int y2)
{
    MoveMouse(x1, y1);
    Sleep(60);
    Button(MOUSEEVENTF_LEFTDOWN);
    Sleep(100);
    const int kSteps = 10;
    for (int i = 1; i <= kSteps; i++)
    {
        MoveMouse(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
        Sleep(30);
    }
    Sleep(100);
    Button(MOUSEEVENTF_LEFTUP);
    Sleep(30);
    return "{\"ok\":true}";
}

const std::map<std::string, WORD>& KeyNames()
{
    static const std::map<std::string, WORD> names = {
        {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},       {"space", VK_SPACE},
        {"up", VK_UP},        {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"home", VK_HOME},    {"end", VK_END},       {"delete", VK_DELETE}, {"backspace", VK_BACK},
        {"ctrl", VK_CONTROL}, {"shift", VK_SHIFT},   {"alt", VK_MENU},      {"f1", VK_F1},
        {"f4", VK_F4},        {"f9", VK_F9},         {"f10", VK_F10},       {"f11", VK_F11},
    };
    return names;
}

void KeyEvent(WORD wVk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = wVk;
    in.ki.wScan = (WORD)MapVirtualKeyW(wVk, 0);
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    if (wVk >= VK_PRIOR && wVk <= VK_DELETE)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &in, sizeof(in));
}

std::string Key(const std::string& strKeys)
{
    std::vector<WORD> keys;
    size_t nStart = 0;
    while (nStart <= strKeys.size())
    {
        size_t nEnd = strKeys.find('+', nStart);
        if (nEnd == std::string::npos)
            nEnd = strKeys.size();
        const std::string strName = strKeys.substr(nStart, nEnd - nStart);
        auto it = KeyNames().find(strName);
        if (it != KeyNames().end())
            keys.push_back(it->second);
        else if (strName.size() == 1 && isalnum((unsigned char)strName[0]))
            keys.push_back((WORD)toupper((unsigned char)strName[0]));
        else
            return Error("unknown key " + strName);
        nStart = nEnd + 1;
    }
    for (WORD w : keys)
    {
        KeyEvent(w, false);
        Sleep(20);
    }
    for (size_t i = keys.size(); i-- > 0;)
    {
        KeyEvent(keys[i], true);
        Sleep(20);
    }
    return "{\"ok\":true}";
}

std::string Type(const std::string& strText)
{
    for (wchar_t c : Wide(strText))
    {
        INPUT in[2] = {};
        in[0].type = INPUT_KEYBOARD;
        in[0].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1] = in[0];
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        Sleep(15);
    }
    return "{\"ok\":true}";
}

std::string Paste(const std::string& strText)
{
    const std::wstring str = Wide(strText);
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, (str.size() + 1) * sizeof(wchar_t));
    if (hMem == NULL)
        return Error("no memory");
    memcpy(GlobalLock(hMem), str.c_str(), (str.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(hMem);
    if (!OpenClipboard(NULL))
    {
        GlobalFree(hMem);
        return Error("the clipboard is busy");
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, hMem);
    CloseClipboard();
    return Key("ctrl+v");
}

// The screen pixels under a window (what a user sees there), as a bottom-up 24-bit BMP.
std::string Capture(HWND hWnd, const std::string& strPath)
{
    RECT rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (hWnd != NULL && !GetWindowRect(hWnd, &rc))
        return Error("no such window");
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return Error("empty window");
    HDC hScreen = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hScreen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hBitmap = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    BitBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    GdiFlush();
    const DWORD nStride = ((DWORD)cx * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + nStride * cy;
    std::string strResult;
    FILE* f = _wfopen(Wide(strPath).c_str(), L"wb");
    if (f == NULL)
        strResult = Error("cannot write " + strPath);
    else
    {
        fwrite(&fh, sizeof(fh), 1, f);
        fwrite(&bi.bmiHeader, sizeof(bi.bmiHeader), 1, f);
        fwrite(pBits, nStride, cy, f);
        fclose(f);
        char sz[128];
        sprintf(sz, "{\"ok\":true,\"rect\":[%ld,%ld,%ld,%ld]}", rc.left, rc.top, rc.right, rc.bottom);
        strResult = sz;
    }
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(NULL, hScreen);
    return strResult;
}

std::string Pixel(int x, int y)
{
    HDC hScreen = GetDC(NULL);
    const COLORREF cr = GetPixel(hScreen, x, y);
    ReleaseDC(NULL, hScreen);
    char sz[64];
    sprintf(sz, "{\"ok\":true,\"rgb\":\"%02x%02x%02x\"}", GetRValue(cr), GetGValue(cr), GetBValue(cr));
    return sz;
}

// Another program's window on the user's desktop: made by a thread of its own, which serves it until the
// pilot ends; false when the thread cannot start.
struct WindowThreadStart
{
    std::function<void()> make;
    HANDLE hReady;
};

DWORD WINAPI WindowThread(LPVOID p)
{
    WindowThreadStart* pStart = static_cast<WindowThreadStart*>(p);
    pStart->make();
    SetEvent(pStart->hReady); // the starter frees pStart from here on
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

bool RunWindowThread(const std::function<void()>& make)
{
    WindowThreadStart start = {make, CreateEventA(NULL, TRUE, FALSE, NULL)};
    HANDLE hThread = CreateThread(NULL, 0, WindowThread, &start, 0, NULL);
    if (hThread != NULL)
    {
        WaitForSingleObject(start.hReady, INFINITE);
        CloseHandle(hThread);
    }
    CloseHandle(start.hReady);
    return hThread != NULL;
}

// A window of one colour.
std::string ShowColour(const std::string& strRgb, int x, int y, int cx, int cy)
{
    const unsigned long dw = strtoul(strRgb.c_str(), NULL, 16);
    const COLORREF cr = RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
    const bool bStarted = RunWindowThread([&] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hbrBackground = CreateSolidBrush(cr);
        char szClass[64];
        sprintf(szClass, "JourneyColour%06lx", (unsigned long)cr);
        wc.lpszClassName = szClass;
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, szClass, "Journey colour",
                                 WS_POPUP | WS_VISIBLE, x, y, cx, cy, NULL, NULL, wc.hInstance, NULL);
        UpdateWindow(h);
    });
    return bStarted ? "{\"ok\":true}" : Error("cannot start the colour window");
}

// A window with a text field, in front with the focus in the field: it takes what is typed on the desktop.
std::string ShowNote(int x, int y, int cx, int cy)
{
    HWND hEdit = NULL;
    const bool bStarted = RunWindowThread([&] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "JourneyNote";
        RegisterClassA(&wc);
        HWND h =
            CreateWindowExA(WS_EX_TOPMOST, "JourneyNote", "Journey note", WS_POPUP | WS_BORDER | WS_VISIBLE,
                            x, y, cx, cy, NULL, NULL, wc.hInstance, NULL);
        hEdit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 4, 4, cx - 10, cy - 10,
                                h, NULL, wc.hInstance, NULL);
        SetForegroundWindow(h);
        SetFocus(hEdit);
        UpdateWindow(h);
    });
    if (!bStarted || hEdit == NULL)
        return Error("cannot make the note window");
    return "{\"ok\":true,\"h\":" + Hex(hEdit) + "}";
}

// The write ends of the standard inputs of the processes started with a pipe, by process id.
std::map<DWORD, HANDLE>& InputPipes()
{
    static std::map<DWORD, HANDLE> s_pipes;
    return s_pipes;
}

std::string Start(const std::string& strDir, const std::string& strProgram, const std::string& strArgs,
                  const std::string& strLog)
{
    std::wstring strCommand = L"\"" + Wide(strProgram) + L"\" " + Wide(strArgs);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    HANDLE hRead = NULL, hWrite = NULL, hLog = NULL;
    if (!strLog.empty())
    {
        SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
        hLog = CreateFileW(Wide(strLog).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hLog == INVALID_HANDLE_VALUE || !CreatePipe(&hRead, &hWrite, &sa, 0))
            return Error("cannot make the pipe or log of " + strProgram);
        SetHandleInformation(hWrite, HANDLE_FLAG_INHERIT, 0);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = hRead;
        si.hStdOutput = hLog;
        si.hStdError = hLog;
    }
    const BOOL bStarted = CreateProcessW(Wide(strProgram).c_str(), &strCommand[0], NULL, NULL, hRead != NULL, 0,
                                         NULL, Wide(strDir).c_str(), &si, &pi);
    const DWORD dwError = GetLastError();
    if (hRead != NULL)
        CloseHandle(hRead);
    if (hLog != NULL)
        CloseHandle(hLog);
    if (!bStarted)
    {
        if (hWrite != NULL)
            CloseHandle(hWrite);
        // The code goes with the answer: the harness tries again a start that failed before the program ran.
        return "{\"ok\":false,\"error\":" + Json("cannot start " + strProgram + ": error " + std::to_string(dwError)) +
               ",\"code\":" + std::to_string(dwError) + "}";
    }
    if (hWrite != NULL)
        InputPipes()[pi.dwProcessId] = hWrite;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return "{\"ok\":true,\"pid\":" + std::to_string(pi.dwProcessId) + "}";
}

std::string Input(DWORD dwPid, const std::string& strText)
{
    auto it = InputPipes().find(dwPid);
    if (it == InputPipes().end())
        return Error("no input pipe for that process");
    const std::string strLine = strText + "\n";
    DWORD dwWritten = 0;
    if (!WriteFile(it->second, strLine.data(), (DWORD)strLine.size(), &dwWritten, NULL) ||
        dwWritten != strLine.size())
        return Error("cannot write to the process");
    return "{\"ok\":true}";
}

std::string Alive(DWORD dwPid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, dwPid);
    if (h == NULL)
        return "{\"ok\":true,\"alive\":false,\"code\":-1}";
    DWORD dwCode = 0;
    GetExitCodeProcess(h, &dwCode);
    const bool bAlive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return std::string("{\"ok\":true,\"alive\":") + (bAlive ? "true" : "false") +
           ",\"code\":" + std::to_string((long long)(int)dwCode) + "}";
}

std::string Kill(DWORD dwPid)
{
    auto it = InputPipes().find(dwPid);
    if (it != InputPipes().end())
    {
        CloseHandle(it->second);
        InputPipes().erase(it);
    }
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwPid);
    if (h == NULL)
        return "{\"ok\":true}";
    TerminateProcess(h, 1);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
    return "{\"ok\":true}";
}

std::string GuiObjects(DWORD dwPid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwPid);
    if (h == NULL)
        return Error("no such process");
    const int nGdi = GdiObjectCount(h), nUser = UserObjectCount(h), nHandles = KernelHandleCount(h);
    CloseHandle(h);
    if (nGdi < 0)
        return Error("the process's GDI objects cannot be read");
    if (nHandles < 0)
        return Error("the process's handles cannot be read");
    return "{\"ok\":true,\"gdi\":" + std::to_string(nGdi) + ",\"user\":" + std::to_string(nUser) +
           ",\"handles\":" + std::to_string(nHandles) + "}";
}

std::vector<std::string> Fields(const std::string& strLine)
{
    std::vector<std::string> fields;
    size_t nStart = 0;
    for (;;)
    {
        const size_t n = strLine.find('\t', nStart);
        fields.push_back(strLine.substr(nStart, n == std::string::npos ? std::string::npos : n - nStart));
        if (n == std::string::npos)
            return fields;
        nStart = n + 1;
    }
}

std::string Serve(const std::vector<std::string>& f)
{
    const std::string& strOrder = f[0];
    auto arg = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    if (strOrder == "ping")
        return "{\"ok\":true,\"acp\":" + std::to_string(GetACP()) + "}";
    if (strOrder == "start")
        return Start(arg(1), arg(2), arg(3), arg(4));
    if (strOrder == "input")
        return Input((DWORD)atol(arg(1).c_str()), arg(2));
    if (strOrder == "alive")
        return Alive((DWORD)atol(arg(1).c_str()));
    if (strOrder == "kill")
        return Kill((DWORD)atol(arg(1).c_str()));
    if (strOrder == "windows")
        return Windows((DWORD)atol(arg(1).c_str()));
    if (strOrder == "text")
    {
        HWND h = ToHwnd(arg(1));
        if (!IsWindow(h))
            return Error("no such window");
        std::wstring str = WindowText(h, 1 << 20);
        wchar_t szClass[64] = {0};
        GetClassNameW(h, szClass, 64);
        if (lstrcmpiW(szClass, L"SysListView32") == 0)
            str += ListRows(h);
        else if (lstrcmpiW(szClass, L"ListBox") == 0)
            str += ListBoxItems(h);
        return "{\"ok\":true,\"text\":" + Json(Utf8(str)) + "}";
    }
    if (strOrder == "tree")
        return Tree(ToHwnd(arg(1)));
    if (strOrder == "list")
        return List(ToHwnd(arg(1)));
    if (strOrder == "combo")
        return Combo(ToHwnd(arg(1)));
    if (strOrder == "click")
        return Click(atoi(arg(1).c_str()), atoi(arg(2).c_str()), arg(3));
    if (strOrder == "move")
        return Move(atoi(arg(1).c_str()), atoi(arg(2).c_str()));
    if (strOrder == "drag")
        return Drag(atoi(arg(1).c_str()), atoi(arg(2).c_str()), atoi(arg(3).c_str()), atoi(arg(4).c_str()));
    if (strOrder == "key")
        return Key(arg(1));
    if (strOrder == "type")
        return Type(arg(1));
    if (strOrder == "paste")
        return Paste(arg(1));
    if (strOrder == "capture")
        return Capture(ToHwnd(arg(1)), arg(2));
    if (strOrder == "pixel")
        return Pixel(atoi(arg(1).c_str()), atoi(arg(2).c_str()));
    if (strOrder == "gdi")
        return GuiObjects((DWORD)atol(arg(1).c_str()));
    if (strOrder == "colour")
        return ShowColour(arg(1), atoi(arg(2).c_str()), atoi(arg(3).c_str()), atoi(arg(4).c_str()),
                          atoi(arg(5).c_str()));
    if (strOrder == "note")
        return ShowNote(atoi(arg(1).c_str()), atoi(arg(2).c_str()), atoi(arg(3).c_str()),
                        atoi(arg(4).c_str()));
    return Error("unknown order " + strOrder);
}

bool SendLine(SOCKET s, const std::string& str)
{
    const std::string strLine = str + "\n";
    size_t nDone = 0;
    while (nDone < strLine.size())
    {
        const int n = send(s, strLine.data() + nDone, (int)(strLine.size() - nDone), 0);
        if (n <= 0)
            return false;
        nDone += (size_t)n;
    }
    return true;
}
} // namespace

int main()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int nLen = sizeof(addr);
    if (bind(listener, (sockaddr*)&addr, sizeof(addr)) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, (sockaddr*)&addr, &nLen) != 0)
    {
        printf("error cannot listen\n");
        return 2;
    }
    printf("port %d\n", ntohs(addr.sin_port));
    fflush(stdout);
    SOCKET s = accept(listener, NULL, NULL);
    closesocket(listener);
    if (s == INVALID_SOCKET)
        return 2;
    std::string strBuffer;
    char buf[4096];
    for (;;)
    {
        const size_t nEol = strBuffer.find('\n');
        if (nEol == std::string::npos)
        {
            const int n = recv(s, buf, sizeof(buf), 0);
            if (n <= 0)
                break;
            strBuffer.append(buf, (size_t)n);
            continue;
        }
        std::string strLine = strBuffer.substr(0, nEol);
        strBuffer.erase(0, nEol + 1);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        const std::vector<std::string> fields = Fields(strLine);
        if (fields[0] == "quit")
        {
            SendLine(s, "{\"ok\":true}");
            break;
        }
        if (!SendLine(s, Serve(fields)))
            break;
    }
    closesocket(s);
    WSACleanup();
    return 0;
}
