// Two whiteboard views side by side in a test host, A's records fed to B (and B's to A), every record
// kept; mouse messages posted and dispatched; the views' pixels read back.
#pragma once

#include "HostWnd.h"
#include "WBView.h"

#include <gtest/gtest.h>

#include <vector>

using RecordBytes = std::vector<BYTE>;

// Dispatches every message waiting on this thread (posted input, paints, timers due).
void DrainMessages();
// The client area's pixels of a window as on screen, row by row.
std::vector<COLORREF> CaptureClient(HWND hWnd);
// Objects of a board's page in order, as (type, id).
std::vector<std::pair<int, DWORD>> PageObjects(CWBView* pView, int nPage = 0);

class ViewPair : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens both views on blank boards (A local, B as the remote copy of A's board).
    void OpenBoth(int nZoom = 100);
    // Destroys both views.
    void CloseViews();
    CWBView* MakeView(WBDrawSettings& settings, const RECT& rc);

    void Post(CWBView* pView, UINT message, POINT pt, WPARAM wFlags = 0);
    void Down(POINT pt, CWBView* pView = NULL) { Post(pView ? pView : m_pA, WM_LBUTTONDOWN, pt, MK_LBUTTON); }
    void Move(POINT pt, CWBView* pView = NULL) { Post(pView ? pView : m_pA, WM_MOUSEMOVE, pt, MK_LBUTTON); }
    void Up(POINT pt, CWBView* pView = NULL) { Post(pView ? pView : m_pA, WM_LBUTTONUP, pt, 0); }
    // Press at a, move in steps to b, release at b.
    void Drag(POINT a, POINT b, CWBView* pView = NULL);
    void Click(POINT pt, CWBView* pView = NULL) { Down(pt, pView), Up(pt, pView); }
    void SetTool(int nTool);
    void Key(CWBView* pView, UINT vk);
    void SetCtrl(bool bDown);

    // Objects of a page in order, as (type, id).
    std::vector<std::pair<int, DWORD>> Objects(CWBView* pView, int nPage = 0);
    // Both views' pixels compared, after each was repainted whole, or (bWhole false) after only what they
    // marked for repainting was painted.
    void ExpectSamePixels(bool bWhole = true);
    // The records of one type A sent.
    std::vector<RecordBytes> SentOfType(int nType) const;

    static int __cdecl OnRecord(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength);

    WBDrawSettings m_sA;
    WBDrawSettings m_sB;
    CHostWnd m_host;
    CWBView* m_pA = NULL;
    CWBView* m_pB = NULL;
    std::vector<RecordBytes> m_fromA;
    std::vector<RecordBytes> m_fromB;
    bool m_bFeed = true;
};
