// Drawing of a laid-out page with GDI: white page, black text, blue underlined links, framed fields.
#pragma once

#include <windows.h>

#include "PageLayout.h"

// Draws the part of the page under rcClient, the page scrolled down by nScrollY pixels; nFocusField (or -1)
// gets a caret after its text.
void DrawPage(HDC hdc, const RECT& rcClient, int nScrollY, const WebDocument& doc, const WebLayout& layout,
              CPageFonts& fonts, int nFocusField);

// The page's colours.
const COLORREF kPageBack = RGB(255, 255, 255);
const COLORREF kPageText = RGB(0, 0, 0);
const COLORREF kPageLink = RGB(0, 0, 238);
