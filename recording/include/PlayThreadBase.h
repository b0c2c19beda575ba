// CPlayThreadBase: a second thread base for an object that already derives from CThreadBase once.
#pragma once

#include "ThreadBase.h"

// Its thread runs ThreadProc2, so an object can own this thread beside the one of its other base.
class CPlayThreadBase : public CThreadBase
{
public:
    DWORD ThreadProc() final { return ThreadProc2(); }
    virtual DWORD ThreadProc2() = 0;
};
