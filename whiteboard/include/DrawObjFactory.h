// Creation of draw objects by kind, and the classes a whiteboard document may hold.
#pragma once

#include "DrawObj.h"

// A new object of the class of that kind with the given id; NULL for an unknown kind or without memory.
CDrawObj* CreateDrawObj(DrawObjType nType, DWORD dwObjectId);

// Whether the class is one of the fourteen draw-object classes (CDrawObj and its thirteen kinds).
bool IsDrawObjClass(const CRuntimeClass* pClass);
