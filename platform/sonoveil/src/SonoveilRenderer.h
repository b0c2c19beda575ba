// CSonoveilRenderer: the renderer of one media id: a child window showing a generated picture and a clock.
#pragma once

#include <windows.h>
#include <string>
#include "Sonoveil.h"

class CSonoveilRenderer final : public ISonoveilRenderer
{
public:
    // Creates the child window in hVideo (on the calling thread, which must pump messages); uMsg is posted
    // to hVideo when the first picture is shown.
    CSonoveilRenderer(uint16_t wMediaID, HWND hVideo, UINT uMsg);
    ~CSonoveilRenderer();
    bool IsValid() const { return m_hWnd != NULL; }
    HWND GetWindow() const { return m_hWnd; }
    // The picture shown: the overlay text (or the media id) and the local time.
    void Paint(HDC hDC, int nWidth, int nHeight) const;
    // The text the picture carries: the overlay text, else the media id (any thread).
    std::string GetCaption() const;
    uint16_t GetMediaID() const { return m_wMediaID; }

    void Reserved0() override {}
    void Reserved1() override {}
    void MoveTo(const RECT* pRect) override;
    void Repaint() override;
    int SaveSnapshot(const char* pszPath) override;
    void SetOverlayText(const char* pszText, int nX, int nY, int bShow) override;
    void SetFrameSink(ISonoveilFrameSink* pSink, void* pContext) override;
    int GetVideoFormat(BITMAPINFOHEADER* pHeader) override;

    // A renderer of recorded pictures: its message goes out with the first recorded picture, and it shows
    // that picture's text and recorded time instead of the local clock. Callable from any thread.
    void SetRecorded() { m_bRecorded = true; }
    void ShowRecorded(const char* pszCaption, uint32_t dwTime);
    bool HasRecordedPicture() const { return m_bHaveRecorded; }

    // The window's size before it is placed.
    static const int kWidth = 320, kHeight = 240;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnTimer();
    // Renders the picture into a 24-bit bottom-up DIB of the INI's picture size (CDeviceList::PictureSize);
    // false when it could not. The picture's format goes into *pFormat.
    bool RenderFrame(std::string& bits, BITMAPINFOHEADER* pFormat) const;

    uint16_t m_wMediaID;
    HWND m_hVideo;
    UINT m_uMsg;
    HWND m_hWnd = NULL;
    bool m_bPosted = false;
    mutable CRITICAL_SECTION m_cs; // the overlay text and the frame sink
    std::string m_strText;
    bool m_bShowText = true;
    ISonoveilFrameSink* m_pSink = nullptr;
    void* m_pSinkContext = nullptr;
    bool m_bRecorded = false;
    volatile bool m_bHaveRecorded = false;
    std::string m_strRecordedCaption;
    uint32_t m_dwRecordedTime = 0;
};
