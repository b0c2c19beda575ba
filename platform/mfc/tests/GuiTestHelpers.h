// The application object of the window tests, beside the shared modal hook and message pump.
#pragma once

#include <afxwin.h>

#include "MessagePump.h"
#include "ScopedModalHook.h"

// A command only the application object handles (the last stop of a frame's command routing).
const UINT ID_TEST_APP_COMMAND = 0x8F01;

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
    int m_nAppCommands = 0;

protected:
    afx_msg void OnAppCommand() { m_nAppCommands++; }
    DECLARE_MESSAGE_MAP()
};
extern CTestApp theTestApp;
