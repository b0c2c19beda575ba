// The application object of the window tests, beside the shared modal hook and message pump.
#pragma once

#include <afxwin.h>

#include "MessagePump.h"
#include "ScopedModalHook.h"

// The application object of the test program; tests set and clear its main window.
class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("MfcGuiTests") {}
    int ExitInstance() override
    {
        m_nExitCalls++;
        return CWinApp::ExitInstance();
    }
    int m_nExitCalls = 0;
};
extern CTestApp theTestApp;
