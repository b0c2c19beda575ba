// What the converter's task and process tests share: the Office stand-in registered for the test program,
// environment variables for a scope, a notifier that records, the stand-in's journal, the fixtures, and
// the pictures of page files read by their content.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "IConvertNotify.h"

// Registers OfficeAuto.dll's classes in this Wine prefix while the test program runs.
void RegisterOfficeStandIn();
void UnregisterOfficeStandIn();

// Sets an environment variable (empty value: removes it) for the scope; the old value comes back after.
class ScopedEnv
{
public:
    ScopedEnv(const char* pszName, const std::string& strValue);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName, m_strOld;
    bool m_bHadOld;
};

// Records each notification as (code, value) with the codes of WM_CONVERT_NOTIFY; the process lives on.
class RecordingNotify : public IConvertNotify
{
public:
    void OnStarted() override { events.push_back({1, 0}); }
    void OnDone() override { events.push_back({6, 0}); }
    void OnPageCount(int n) override { events.push_back({2, n}); }
    void OnPageDone(int n) override { events.push_back({3, n}); }
    void OnSuccess() override { events.push_back({0, 0}); }
    void OnFailed(int n) override { events.push_back({4, n}); }
    void OnHide() override { events.push_back({7, 0}); }
    std::vector<std::pair<int, int>> events;
};

// The journal file's lines.
std::vector<std::string> ReadLines(const std::string& strPath);
// The lines that begin with the prefix.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& strPrefix);

// A document of the checked-in fixtures.
std::string FixturePath(const char* pszName);

// A page picture read by its content (GIF or JPEG): width, height, pixels 0x00RRGGBB top row first.
struct PagePicture
{
    int nWidth = 0, nHeight = 0;
    std::vector<DWORD> pixels;
    std::string strKind; // "gif", "jpeg" or empty when unreadable
    DWORD At(int x, int y) const { return pixels[(size_t)y * nWidth + x]; }
};
PagePicture ReadPagePicture(const std::string& strPath);

// Of the pixels in the rectangle, the share (0..1) close to the colour (each channel within 60).
double ShareOfColour(const PagePicture& picture, const RECT& rc, DWORD dwRgb);
// The share of dark pixels (all channels below 100) in the rectangle.
double ShareOfDark(const PagePicture& picture, const RECT& rc);
