// The drawing settings' start values and the tool table.
#include "WBDrawSettings.h"

#include "DrawObj.h"

#include <string.h>

WBDrawSettings::WBDrawSettings()
    : crColor(0xFF0000), nPenWidth(3), nPenStyle(0), nFillMode(0), nZoom(0), nZoomBase(100), nTool(WBTOOL_PENCIL),
      pfnRecord(NULL), pContext(NULL), bPointerSync(FALSE)
{
    // Every LOGFONT field not set below stays zero.
    memset(&lf, 0, sizeof lf);
    // A negative height asks GDI for a character height of 20 logical units rather than a cell
    // height, and 400 is the normal weight.
    lf.lfHeight = -20;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 0x30;
    strcpy(lf.lfFaceName, "宋体");
}

namespace
{
// GetToolInfo indexes this array by tool value, so each row must sit at the position of its own
// WBTOOL_ value. Rows fewer than WBTOOL_COUNT would be zero-filled without any error, while extra
// rows fail to compile.
const WBToolInfo kTools[WBTOOL_COUNT] = {
    {WBTOOL_NONE, 0, NULL, DRAW_NONE},
    {WBTOOL_ERASER, 32775, "橡皮擦", DRAW_NONE},
    {WBTOOL_SELECT, 32779, "框选", DRAW_NONE},
    {WBTOOL_HAND, 32793, "手", DRAW_ICON},
    {WBTOOL_LINE, 32780, "直线", DRAW_LINE},
    {WBTOOL_ARROW, 32794, "箭头", DRAW_ARROW},
    {WBTOOL_RECT, 32795, "矩形空", DRAW_RECT},
    {WBTOOL_RECTFILL, 32797, "矩形实", DRAW_RECTFILL},
    {WBTOOL_ROUNDRECT, 32798, "圆矩空", DRAW_ROUNDRECT},
    {WBTOOL_ROUNDRECTFILL, 32799, "圆矩实", DRAW_ROUNDRECTFILL},
    {WBTOOL_ELLIPSE, 32800, "椭圆空", DRAW_ELLIPSE},
    {WBTOOL_ELLIPSEFILL, 32801, "椭圆实", DRAW_ELLIPSEFILL},
    {WBTOOL_TEXT, 32807, "字体", DRAW_TEXT},
    {WBTOOL_POLY, 32802, NULL, DRAW_POLY},
    {WBTOOL_PEN, 32804, NULL, DRAW_PEN},
    {WBTOOL_PENCIL, 32806, "画笔", DRAW_PENCIL},
};
} // namespace

const WBToolInfo* GetToolInfo(int nTool)
{
    // Any value outside 0 to WBTOOL_COUNT-1 gets NULL rather than reading past the table.
    if (nTool < 0 || nTool >= WBTOOL_COUNT)
        return NULL;
    return &kTools[nTool];
}
