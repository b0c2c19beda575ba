// The main program Quenlori: the crash report filter, then its one application object.
#include "CrashReport.h"
#include "LoginDialogRunner.h"
#include "TolvaneApp.h"
#include "VMainFrame.h"

namespace
{
// Before the application object: crashes from here on leave a report, the start-up builds the main frame
// (main dialog and conference session) as its main window, and the login runs the login dialogs.
const bool s_bPrepared = (InstallCrashFilter(), CTolvaneApp::s_pfnCreateFrame = VMainFrame::Create,
                          CTolvaneApp::s_pfnCreateLoginDialogs = CLoginDialogRunner::Create, true);
} // namespace

CTolvaneApp theApp;
