// WBDrawSettings: the drawing settings a frame owns and hands to every whiteboard view it makes.
#pragma once

#include <windows.h>

#include "PointBuffer.h"

class CWBView;

// Called for every record a view sends: (context, view, record, length). Only SendAllObjects reads the
// result.
typedef int(__cdecl* WBRecordCallback)(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength);

struct WBDrawSettings
{
    // The values a frame starts with; no callback.
    WBDrawSettings();

    COLORREF crColor;   // colour of new objects and texts
    LOGFONTA lf;        // font of new texts
    BYTE nPenWidth;     // pixels
    BYTE nPenStyle;     // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    BYTE nFillMode;     // 0 solid, 1-6 hatches
    int nZoom;          // zoom numerator of new and refitted views: 0 = fit, else percent
    int nZoomBase;      // zoom denominator, 100
    int nTool;          // the current drawing tool
    WBRecordCallback pfnRecord;
    void* pContext;
    // A view holds its lock while it builds a record in it and hands the record to the callback.
    CPointBuffer recordBuffer;
    BOOL bPointerSync; // views send their mouse position

private:
    WBDrawSettings(const WBDrawSettings&) = delete;
    WBDrawSettings& operator=(const WBDrawSettings&) = delete;
};

// The drawing tools (the settings' tool field); the kind each makes is in the tool table.
enum WBTool
{
    WBTOOL_NONE = 0,
    WBTOOL_ERASER = 1,
    WBTOOL_SELECT = 2,
    WBTOOL_HAND = 3,
    WBTOOL_LINE = 4,
    WBTOOL_ARROW = 5,
    WBTOOL_RECT = 6,
    WBTOOL_RECTFILL = 7,
    WBTOOL_ROUNDRECT = 8,
    WBTOOL_ROUNDRECTFILL = 9,
    WBTOOL_ELLIPSE = 10,
    WBTOOL_ELLIPSEFILL = 11,
    WBTOOL_TEXT = 12,
    WBTOOL_POLY = 13,
    WBTOOL_PEN = 14,
    WBTOOL_PENCIL = 15,
    WBTOOL_COUNT = 16,
};

// One row of the tool table: the frame's command and the palette's caption (NULL: no palette button).
struct WBToolInfo
{
    int nTool;
    UINT nCommand; // 0: none
    const char* pszCaption;
    int nObjectType; // DrawObjType made, 0 for none
};

// The row of a tool, NULL outside 0..15.
const WBToolInfo* GetToolInfo(int nTool);
