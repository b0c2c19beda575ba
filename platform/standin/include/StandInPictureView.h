// CPictureView: a child window that shows the latest picture stretched over its client area, or its
// background colour before the first.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <vector>

namespace standin
{
class CPictureView
{
public:
    // pszClass: the window class, registered in this module at the first Create; dwStyle: the window's
    // styles (a child's); bClickThrough: clicks and moves over the window go to the window beneath.
    CPictureView(const char* pszClass, DWORD dwStyle, bool bClickThrough);
    ~CPictureView();
    CPictureView(const CPictureView&) = delete;
    CPictureView& operator=(const CPictureView&) = delete;

    // Creates the window in hParent at rc (on the calling thread, which then owns it), destroying the one
    // before; false on failure.
    bool Create(HWND hParent, const RECT& rc);
    // Destroys the window (from another thread: asks its own thread to close it) and forgets the picture.
    void Destroy();
    HWND Handle() const { return m_hWnd; }
    void Move(const RECT& rc);
    // Sizes the window to its parent's whole client area.
    void FillParent();
    // What is painted while there is no picture.
    void SetBackground(COLORREF crBack);
    // A new picture: rows top-down of width*3 bytes (blue, green, red), no padding. Callable from any thread.
    void SetPicture(const uint8_t* pRows, uint16_t wWidth, uint16_t wHeight);
    bool HasPicture();

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Paint(HWND hWnd);

    const char* m_pszClass;
    DWORD m_dwStyle;
    bool m_bClickThrough;
    HWND m_hWnd;
    CRITICAL_SECTION m_cs; // the picture and the background
    std::vector<uint8_t> m_rows; // DWORD-aligned rows for StretchDIBits
    uint16_t m_wWidth, m_wHeight;
    COLORREF m_crBack;
};
} // namespace standin
