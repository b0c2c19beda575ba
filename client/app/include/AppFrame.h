// IAppFrame: what the application object needs of the main window while the program starts and runs.
#pragma once

#include <afxwin.h>
#include "LoginFields.h"
#include "Moothub.h"

class CConfSession;

// The main frame (the main dialog with its conference session) as the start-up drives it: the session for
// the login, the main dialog's login members, and the modal run that is the program's message loop.
class IAppFrame
{
public:
    virtual ~IAppFrame() {}
    virtual CConfSession& GetSession() = 0;
    // The main dialog object: parent of the start-up prompts (its window may not exist yet).
    virtual CWnd* GetMainDialog() = 0;
    // The main dialog's login members (server addresses, guest login, room password, ...).
    virtual LoginFields& GetLoginFields() = 0;
    // Runs the main dialog modally; returns when its window has been destroyed.
    virtual INT_PTR RunMainDialog() = 0;
};

// Builds the main frame (called once at start-up step 15). The program sets it before it starts.
typedef IAppFrame* (*AppFrameFactory)();
