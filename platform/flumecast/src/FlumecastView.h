// CFlumecastView: a child window that shows the engine's latest picture stretched over its client area.
#pragma once

#include <windows.h>
#include <stdint.h>
#include <vector>

class CFlumecastView
{
public:
    CFlumecastView();
    ~CFlumecastView();

    // Creates the window in hParent at rc (on the calling thread, which then owns it); false on failure.
    bool Create(HWND hParent, const RECT& rc);
    // Destroys the window (from another thread: asks its own thread to close it) and forgets the picture.
    void Destroy();
    HWND Handle() const { return m_hWnd; }
    void Move(const RECT& rc);
    // Sizes the window to its parent's whole client area.
    void FillParent();
    // A new picture: rows top-down of width*3 bytes (blue, green, red), no padding. Callable from any thread.
    void SetPicture(const uint8_t* pRows, uint16_t wWidth, uint16_t wHeight);
    bool HasPicture();

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Paint(HWND hWnd);

    HWND m_hWnd;
    CRITICAL_SECTION m_cs; // the picture
    std::vector<uint8_t> m_rows; // DWORD-aligned rows for StretchDIBits
    uint16_t m_wWidth, m_wHeight;
};
