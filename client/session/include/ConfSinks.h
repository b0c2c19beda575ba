// The sinks through which the whiteboard, the document list, the screen library and the stream engine
// report to the main frame (the other four of the session's eight interfaces).
#pragma once

// IScreenEvent and IMediaServerEvent, the screen library's and the stream engine's events, and IDocDbEvent,
// the whiteboard library's status sink, come with their libraries' headers.
#include "Flumecast.h"
#include "Glasscast.h"
#include "IDocDbEvent.h"

// Errors of the shared-document list (1 new, 2 delete, 3 rename, 4 move, 5 refresh).
class IDocListEvent
{
public:
    virtual void OnDocListError(int nError, int nValue) = 0;
};
