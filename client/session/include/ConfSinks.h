// The sinks through which the whiteboard, the document list, the screen library and the stream engine
// report to the main frame (the other four of the session's eight interfaces).
#pragma once

// IScreenEvent and IMediaServerEvent, the screen library's and the stream engine's events, come with their
// libraries' headers.
#include "Flumecast.h"
#include "Glasscast.h"

// Whiteboard library status; called on the library's threads.
class IDocDbEvent
{
public:
    virtual void OnDocDbState(int nEvent, int nValue) = 0; // event 1-6
    virtual int GetMainWindowShowCmd() = 0;                // showCmd of the main window's placement
};

// Errors of the shared-document list (1 new, 2 delete, 3 rename, 4 move, 5 refresh).
class IDocListEvent
{
public:
    virtual void OnDocListError(int nError, int nValue) = 0;
};
