// WBPage: one whiteboard page: its draw objects in drawing order (the page owns them) and its image file.
#pragma once

#include "DrawObj.h"

#include <afxtempl.h>

struct WBPage
{
    CList<CDrawObj*, CDrawObj*> m_objects; // oldest first
    CString m_strImagePath;                // empty when the page has no image
};
