// Visual-style functions looked up at run time in UxTheme.dll, with replacements when it is missing.
#pragma once

#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

// Each function loads "UxTheme.dll" on first use (once) and looks its entry point up once by name.
// Without the library or the entry point: no theme, no theme data, and failure for drawing and measuring.
BOOL ThemeIsAppThemed();
HTHEME ThemeOpenThemeData(HWND hWnd, LPCWSTR pszClassList);
HRESULT ThemeCloseThemeData(HTHEME hTheme);
HRESULT ThemeDrawThemeBackground(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                 const RECT* pClip);
HRESULT ThemeGetThemePartSize(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                              THEMESIZE eSize, SIZE* pSize);
HRESULT ThemeGetThemeBackgroundContentRect(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pBounds,
                                           RECT* pContent);

// Tests: the library to load instead of "UxTheme.dll"; forgets what was loaded and looked up.
void SetThemeLibraryName(LPCSTR pszName);
