// The look the upload and conversion windows share: 330 x 120 pixels with round corners, centred and
// topmost, a coloured title band with a bold white title, skinned Hide and Cancel buttons.
#pragma once

#include <afxwin.h>

#include "SkinButton.h"
#include "TransparentStatic.h"

enum
{
    TRANSFER_WINDOW_WIDTH = 330,
    TRANSFER_WINDOW_HEIGHT = 120,
    TRANSFER_BAND_HEIGHT = 30,
};

// A control's place in the window, in pixels.
struct TransferPlace
{
    UINT nId;
    int x, y, cx, cy;
};

// Sizes the window, gives it its round corners, centres it and puts it on top.
void ShapeTransferWindow(CWnd& wnd);
// Places the controls that exist.
void PlaceTransferControls(CWnd& wnd, const TransferPlace* pPlaces, int nCount);
// A push button of the window made a skinned one with the caption of a language key.
void SkinTransferButton(CSkinButton& button, CWnd& parent, UINT nId, LPCSTR lpszTextKey);
// The labels drawn over the background: the title bold and white (with the text of a language key when
// one is given), the status black.
void SetTransferLabels(CWnd& parent, CTransparentStatic& title, UINT nTitleId, LPCSTR lpszTitleKey,
                       CTransparentStatic& status, UINT nStatusId);
// The band and the body.
void PaintTransferBackground(CWnd& wnd, CDC* pDC);
