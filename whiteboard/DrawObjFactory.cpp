// Creation of draw objects by kind, and the classes a whiteboard document may hold.
#include "DrawObjFactory.h"

#include "ArrowObj.h"
#include "EllipseObj.h"
#include "EllipsefillObj.h"
#include "IconObj.h"
#include "LineObj.h"
#include "PenObj.h"
#include "PencilObj.h"
#include "PolyObj.h"
#include "RectObj.h"
#include "RectfillObj.h"
#include "RoundrectObj.h"
#include "RoundrectfillObj.h"
#include "TextObj.h"

#include <new>

// Each kind gets its own class, built with the given id, and the caller takes ownership of the new
// object. Because of nothrow new, a failed allocation returns NULL just as an unknown kind does,
// so every caller must check the result.
CDrawObj* CreateDrawObj(DrawObjType nType, DWORD dwObjectId)
{
    switch (nType)
    {
    case DRAW_LINE:
        return new (std::nothrow) CLineObj(dwObjectId);
    case DRAW_ARROW:
        return new (std::nothrow) CArrowObj(dwObjectId);
    case DRAW_RECT:
        return new (std::nothrow) CRectObj(dwObjectId);
    case DRAW_RECTFILL:
        return new (std::nothrow) CRectfillObj(dwObjectId);
    case DRAW_ROUNDRECT:
        return new (std::nothrow) CRoundrectObj(dwObjectId);
    case DRAW_ROUNDRECTFILL:
        return new (std::nothrow) CRoundrectfillObj(dwObjectId);
    case DRAW_ELLIPSE:
        return new (std::nothrow) CEllipseObj(dwObjectId);
    case DRAW_ELLIPSEFILL:
        return new (std::nothrow) CEllipsefillObj(dwObjectId);
    case DRAW_POLY:
        return new (std::nothrow) CPolyObj(dwObjectId);
    case DRAW_TEXT:
        return new (std::nothrow) CTextObj(dwObjectId);
    case DRAW_PEN:
        return new (std::nothrow) CPenObj(dwObjectId);
    case DRAW_PENCIL:
        return new (std::nothrow) CPencilObj(dwObjectId);
    case DRAW_ICON:
        return new (std::nothrow) CIconObj(dwObjectId);
    // Any kind not listed above, such as a value read from a stream, gives NULL instead of an
    // object.
    default:
        return NULL;
    }
}

// Classes are matched by pointer identity with their single static CRuntimeClass. The base
// CDrawObj itself counts, but a class derived from a listed one that is not named here does not.
bool IsDrawObjClass(const CRuntimeClass* pClass)
{
    // Naming every class here also links each one in, so that an archive can find it by name.
    static const CRuntimeClass* const kClasses[] = {
        RUNTIME_CLASS(CDrawObj),          RUNTIME_CLASS(CLineObj),     RUNTIME_CLASS(CArrowObj),
        RUNTIME_CLASS(CRectObj),          RUNTIME_CLASS(CRectfillObj), RUNTIME_CLASS(CRoundrectObj),
        RUNTIME_CLASS(CRoundrectfillObj), RUNTIME_CLASS(CEllipseObj),  RUNTIME_CLASS(CEllipsefillObj),
        RUNTIME_CLASS(CPolyObj),          RUNTIME_CLASS(CTextObj),     RUNTIME_CLASS(CPenObj),
        RUNTIME_CLASS(CPencilObj),        RUNTIME_CLASS(CIconObj),
    };
    // This is a linear search over the fourteen entries, so a NULL pClass or any unlisted class
    // ends with false.
    for (const CRuntimeClass* p : kClasses)
        if (p == pClass)
            return true;
    return false;
}
