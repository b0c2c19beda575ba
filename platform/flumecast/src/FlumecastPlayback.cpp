// CFlumecastEngine: the shared file: opening, the play control's commands, and the play thread that draws,
// sends and records a picture of the file's name and position.
#include "FlumecastEngine.h"

#include <math.h>
#include <stdio.h>
#include <wchar.h>
#include "MediaLength.h"
#include "StandInJournal.h"
#include "ScreenProtocol.h"

using namespace screenproto;

namespace
{
// The play thread wakes about every 100 ms, so roughly ten pictures a second are drawn, sent and
// recorded.
const DWORD kTickMs = 100;
// The size of a shared picture (the receivers stretch it); small enough for one record of the recording.
const int kPictureWidth = 160;
// 160 × 120 × 3 gives 57,600 bytes of pixels, plus the header, in each picture message.
const int kPictureHeight = 120;
// The length of a file other than a WAV file when Flumecast.ini gives none.
const int kDefaultSeconds = 60;

// The wide path is converted to UTF-8 for the journal. An empty string, or a failed conversion
// with n ≤ 0, yields an empty result.
std::string Utf8(const std::wstring& s)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), (int)s.size(), NULL, 0, NULL, NULL);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.c_str(), (int)s.size(), &out[0], n, NULL, NULL);
    return out;
}

// Seconds are truncated, and minutes are not capped. 75.9 gives "01:15" and 3725 gives "62:05".
void FormatTime(wchar_t* psz, size_t n, double dSeconds)
{
    const int s = (int)dSeconds;
    swprintf(psz, n, L"%02d:%02d", s / 60, s % 60);
}
} // namespace

int CFlumecastEngine::OpenFile(FlumecastOpenParams* pParams)
{
    if (pParams == NULL)
    {
        Note("OpenFile refused: no record");
        return 0;
    }
    // At most FLUMECAST_MAX_PATH + 1 characters are scanned. A path with no NUL within
    // FLUMECAST_MAX_PATH therefore yields nPath == FLUMECAST_MAX_PATH + 1 and is refused below,
    // just like an empty path.
    const size_t nPath = wcsnlen(pParams->szPath, FLUMECAST_MAX_PATH + 1);
    const std::wstring strPath(pParams->szPath, nPath);
    Note("OpenFile %s bitrate=%u quality=%u", Utf8(strPath).c_str(), pParams->dwBitrate, pParams->wQuality);
    if (nPath == 0 || nPath > FLUMECAST_MAX_PATH)
    {
        Note("OpenFile refused: no path or no terminating NUL");
        return 0;
    }
    // CloseFile comes after the checks, so refused arguments leave the current share running. From
    // here on, the old share is stopped even if the open fails.
    CloseFile();
    // The file is opened only to prove it is readable and to read a WAV header. The handle is
    // closed once the length is known.
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        Note("OpenFile failed: the file cannot be read");
        return 0;
    }
    double dLength = 0;
    bool bOk = true;
    // A WAV file's length comes from its header. Any other file gets the [Media] Seconds value
    // from Flumecast.ini in the module's folder, or 60 if there is none.
    if (IsWavPath(strPath.c_str()))
        bOk = WavSeconds(hFile, &dLength);
    else
        dLength = (double)GetPrivateProfileIntA("Media", "Seconds", kDefaultSeconds,
                                                (standin::ModuleFolder() + "Flumecast.ini").c_str());
    CloseHandle(hFile);
    if (!bOk)
    {
        Note("OpenFile failed: broken WAV header");
        return 0;
    }
    const size_t nSlash = strPath.find_last_of(L"\\/");
    HWND hOutput = (HWND)ULongToHandle(pParams->control.hOutput);
    m_fileView.Create(hOutput, pParams->control.rcPicture);
    EnterCriticalSection(&m_lock);
    m_bFileOpen = true;
    m_strPath = strPath;
    // The name is the part after the last slash or backslash, so "C:\\a\\b.wav" gives "b.wav". A
    // path without one is kept whole.
    m_strName = nSlash == std::wstring::npos ? strPath : strPath.substr(nSlash + 1);
    m_dLength = dLength;
    m_dPosition = 0;
    // The starting play state comes from the caller's record. FLUMECAST_APPLY_STATE changes it
    // later.
    m_nPlayState = pParams->control.nPlayState;
    m_bAtEnd = false;
    m_hNotify = (HWND)ULongToHandle(pParams->control.hNotify);
    m_uNotifyMsg = pParams->control.uNotifyMsg;
    m_dwBitrate = pParams->dwBitrate;
    m_dwQuality = pParams->wQuality;
    LeaveCriticalSection(&m_lock);
    // The length and the starting position are written back into the caller's record.
    pParams->control.dLength = dLength;
    pParams->control.dPosition = 0;
    uint8_t start[4] = {SEND_START, 0, 0, 0};
    // The result is ignored. While m_bFileOpen is set, LOGIN_REPLY sends SEND_START again after
    // each reconnection.
    SendMessageBody(start, sizeof(start));
    // The flag is cleared before the thread starts, so the thread runs until StopPlayThread sets
    // it.
    m_lStopPlay = 0;
    m_hPlay = CreateThread(NULL, 0, PlayThread, this, 0, NULL);
    Note("OpenFile playing length=%.3f", dLength);
    return 1;
}

int CFlumecastEngine::CloseFile()
{
    Note("CloseFile");
    // The thread is stopped first, so no picture follows the SEND_STOP. SEND_STOP is sent only if
    // a file was open, and the call always returns 1.
    StopPlayThread();
    EnterCriticalSection(&m_lock);
    const bool bWas = m_bFileOpen;
    m_bFileOpen = false;
    m_dPosition = 0;
    m_dLength = 0;
    LeaveCriticalSection(&m_lock);
    if (bWas)
    {
        uint8_t stop[4] = {SEND_STOP, 0, 0, 0};
        SendMessageBody(stop, sizeof(stop));
    }
    m_fileView.Destroy();
    return 1;
}

int CFlumecastEngine::Control(FlumecastPlayControl* pControl, int nCommand)
{
    if (pControl == NULL)
    {
        Note("Control %d refused: no record", nCommand);
        return 0;
    }
    switch (nCommand)
    {
    case FLUMECAST_APPLY_STATE:
        Note("Control 0 state=%d", (int)pControl->nPlayState);
        // Only states from FLUMECAST_PLAY to FLUMECAST_STOP in enum order are accepted.
        if (pControl->nPlayState < FLUMECAST_PLAY || pControl->nPlayState > FLUMECAST_STOP)
            return 0;
        EnterCriticalSection(&m_lock);
        m_nPlayState = pControl->nPlayState;
        LeaveCriticalSection(&m_lock);
        return 1;
    case FLUMECAST_APPLY_RECT:
    {
        const RECT& rc = pControl->rcPicture;
        Note("Control 2 %ld,%ld,%ld,%ld", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom);
        m_fileView.Move(rc);
        return 1;
    }
    case FLUMECAST_SEEK:
    {
        Note("Control 3 position=%.3f", pControl->dPosition);
        EnterCriticalSection(&m_lock);
        // The position is clamped: −3 and NaN give 0, and 90 in a 60-second file gives 60.
        // Clearing m_bAtEnd lets play go on. A seek to the very end reaches the end again on the
        // next tick and posts END_OF_FILE again.
        double d = pControl->dPosition;
        if (!(d >= 0)) // also NaN
            d = 0;
        m_dPosition = d < m_dLength ? d : m_dLength;
        m_bAtEnd = false;
        LeaveCriticalSection(&m_lock);
        return 1;
    }
    case FLUMECAST_QUERY:
        EnterCriticalSection(&m_lock);
        pControl->dLength = m_dLength;
        pControl->dPosition = m_dPosition;
        LeaveCriticalSection(&m_lock);
        Note("Control 4 length=%.3f position=%.3f", pControl->dLength, pControl->dPosition);
        return 1;
    default:
        Note("Control %d refused: unknown command", nCommand);
        return 0;
    }
}

void CFlumecastEngine::StopPlayThread()
{
    // The wait has no timeout, so this must not be called from the play thread itself.
    if (m_hPlay == NULL)
        return;
    InterlockedExchange(&m_lStopPlay, 1);
    WaitForSingleObject(m_hPlay, INFINITE);
    CloseHandle(m_hPlay);
    m_hPlay = NULL;
}

DWORD WINAPI CFlumecastEngine::PlayThread(LPVOID p)
{
    static_cast<CFlumecastEngine*>(p)->RunPlay();
    return 0;
}

void CFlumecastEngine::RunPlay()
{
    // The elapsed time is measured with GetTickCount rather than taken to be 100 ms, so the
    // position follows wall time. Unsigned DWORD subtraction stays correct across the counter's
    // wrap.
    DWORD dwLast = GetTickCount();
    std::vector<uint8_t> picture;
    while (!m_lStopPlay)
    {
        Sleep(kTickMs);
        const DWORD dwNow = GetTickCount();
        const double dElapsed = (dwNow - dwLast) / 1000.0;
        dwLast = dwNow;
        EnterCriticalSection(&m_lock);
        bool bEnd = false;
        // The position advances only while playing and not at the end. Other states hold the
        // position, but a picture is still produced on every tick.
        if (m_nPlayState == FLUMECAST_PLAY && !m_bAtEnd)
        {
            m_dPosition += dElapsed;
            // For example, with a length of 60, a position of 59.95 and 0.1 s elapsed, the
            // position is clamped to 60 and bEnd is set. After that, m_bAtEnd stops any further
            // advance or notice.
            if (m_dPosition >= m_dLength)
            {
                m_dPosition = m_dLength;
                m_bAtEnd = bEnd = true;
            }
        }
        const double dPosition = m_dPosition;
        const HWND hNotify = m_hNotify;
        const UINT uNotifyMsg = m_uNotifyMsg;
        LeaveCriticalSection(&m_lock);

        // Rendering, display, sending and recording all happen outside m_lock. The record sink is
        // used only under m_sinkLock.
        RenderPicture(dPosition, picture);
        m_fileView.SetPicture(&picture[kPictureHeader], kPictureWidth, kPictureHeight);
        SendMessageBody(picture.data(), picture.size());
        EnterCriticalSection(&m_sinkLock);
        // The whole picture message is recorded, which is the form that CFlumecastPlayer::PlayData
        // accepts.
        if (m_pRecordSink != NULL)
            m_pRecordSink->WriteMedia(1, picture.data(), (uint32_t)picture.size());
        LeaveCriticalSection(&m_sinkLock);
        if (bEnd)
        {
            Note("End of file");
            if (hNotify != NULL)
                PostMessageA(hNotify, uNotifyMsg, STREAM_NOTIFY_END_OF_FILE, 0);
        }
    }
}

// out always becomes a full message with its header filled in. If GDI fails, the pixels stay zero
// and the picture is black.
void CFlumecastEngine::RenderPicture(double dPosition, std::vector<uint8_t>& out)
{
    EnterCriticalSection(&m_lock);
    const std::wstring strName = m_strName;
    const double dLength = m_dLength;
    LeaveCriticalSection(&m_lock);

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = kPictureWidth;
    // A negative height makes the DIB top-down, so row 0 is the top row, in the order copied into
    // out.
    bmi.bmiHeader.biHeight = -kPictureHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HDC hdc = CreateCompatibleDC(NULL);
    HBITMAP hBitmap = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    out.assign(kPictureHeader + (size_t)kPictureWidth * kPictureHeight * 3, 0);
    out[0] = PICTURE;
    Put16(&out[2], m_wUserID);
    Put16(&out[4], kPictureWidth);
    Put16(&out[6], kPictureHeight);
    if (hdc == NULL || hBitmap == NULL || pBits == NULL)
    {
        if (hBitmap != NULL)
            DeleteObject(hBitmap);
        if (hdc != NULL)
            DeleteDC(hdc);
        return;
    }
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    // The background changes with every whole second, a marker runs along the top within each second and
    // a bar at the bottom shows the position in the file.
    const int s = (int)dPosition;
    RECT rc = {0, 0, kPictureWidth, kPictureHeight};
    // For example, s = 3 gives RGB(151, 93, 129): 111 % 160, 213 % 160 and 159 % 120 added to the
    // bases.
    HBRUSH hBack = CreateSolidBrush(RGB(40 + (s * 37) % 160, 40 + (s * 71) % 160, 90 + (s * 53) % 120));
    FillRect(hdc, &rc, hBack);
    DeleteObject(hBack);
    // The marker moves with the fractional second. At position 12.5 it sits at x = 0.5 × 152 = 76.
    const int xMarker = (int)((dPosition - floor(dPosition)) * (kPictureWidth - 8));
    RECT rcMarker = {xMarker, 0, xMarker + 8, 8};
    FillRect(hdc, &rcMarker, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // The bar width is the share of the file played. 30 s of 60 gives 80 pixels, and a zero length
    // gives none.
    const int cxBar = dLength > 0 ? (int)(dPosition / dLength * kPictureWidth) : 0;
    RECT rcBar = {0, kPictureHeight - 8, cxBar, kPictureHeight};
    HBRUSH hBar = CreateSolidBrush(RGB(240, 200, 40));
    FillRect(hdc, &rcBar, hBar);
    DeleteObject(hBar);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rcName = {4, 24, kPictureWidth - 4, 60};
    DrawTextW(hdc, strName.c_str(), (int)strName.size(), &rcName, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    wchar_t szPos[16], szLen[16], szLine[40];
    FormatTime(szPos, 16, dPosition);
    FormatTime(szLen, 16, dLength);
    swprintf(szLine, 40, L"%ls / %ls", szPos, szLen);
    RECT rcTime = {4, 70, kPictureWidth - 4, 100};
    DrawTextW(hdc, szLine, -1, &rcTime, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, hOldFont);
    // Pending GDI drawing is flushed before pBits is read directly.
    GdiFlush();
    // DIB rows are padded to 4 bytes. 160 × 3 = 480 is already aligned, but copying row by row
    // keeps other widths correct.
    const size_t nStride = ((size_t)kPictureWidth * 3 + 3) & ~(size_t)3;
    for (int y = 0; y < kPictureHeight; y++)
        memcpy(&out[kPictureHeader + (size_t)y * kPictureWidth * 3], static_cast<uint8_t*>(pBits) + y * nStride,
               (size_t)kPictureWidth * 3);
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
}
