// The fixture of the kit's window tests: skin 0 of the shipped skins, the English texts, a memory canvas.
#pragma once

#include "LangText.h"
#include "PromptDlg.h"
#include "SkinDialog.h"
#include "SkinConfig.h"
#include "UIFont.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>


// A memory DC with a bitmap of the given size, filled with a marker colour.
class CMemoryCanvas
{
public:
    CMemoryCanvas(int cx, int cy, COLORREF crFill = RGB(1, 2, 3))
    {
        HDC hScreen = GetDC(NULL);
        m_dc.Attach(CreateCompatibleDC(hScreen));
        m_hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
        ReleaseDC(NULL, hScreen);
        m_hOld = SelectObject(m_dc.m_hDC, m_hBitmap);
        RECT rc = {0, 0, cx, cy};
        HBRUSH hBrush = CreateSolidBrush(crFill);
        FillRect(m_dc.m_hDC, &rc, hBrush);
        DeleteObject(hBrush);
    }
    ~CMemoryCanvas()
    {
        SelectObject(m_dc.m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        m_dc.DeleteDC();
    }
    COLORREF Pixel(int x, int y) { return GetPixel(m_dc.m_hDC, x, y); }
    CDC m_dc;

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// Every test runs with skin 0 of the shipped skins and the English texts.
class KitWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateUIFont();
        InitAppPaths();
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        s_strConfig.Format("%suikit_gui_%lu.ini", szTemp, GetCurrentProcessId());
        g_strConfigIni = s_strConfig;
        UseSkin(0);
        g_strLangFile = g_strAppDir + "Language\\English.ini";
    }
    static void TearDownTestSuite()
    {
        FreeSkinModule();
        DeleteFileA(s_strConfig);
    }
    void TearDown() override
    {
        AfxSetModalHook(NULL, NULL);
        if (g_nSkinIndex != 0)
            UseSkin(0);
        PumpFor(20);
    }
    static void UseSkin(int nSkin)
    {
        CString str;
        str.Format("%d", nSkin);
        WritePrivateProfileStringA("Skins", "Skin", str, g_strConfigIni);
        LoadSkin();
    }
    inline static CString s_strConfig;
};

// A skinned dialog on the prompt's template, used as a plain frame.
class CFrameDlg : public CSkinDialog
{
public:
    CFrameDlg() : CSkinDialog(IDD_PROMPT) {}
    using CSkinDialog::OnEraseBkgnd;
};
