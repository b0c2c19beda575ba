// The main program Quenlori: the crash report filter, then its one application object.
#include "CrashReport.h"
#include "LoginDialogRunner.h"
#include "RoomWindow.h"
#include "TolvaneApp.h"

namespace
{
// Before the application object: crashes from here on leave a report, the start-up builds the room window
// as its main frame, and the login runs the login dialogs.
const bool s_bPrepared = (InstallCrashFilter(), CTolvaneApp::s_pfnCreateFrame = CRoomWindow::Create,
                          CTolvaneApp::s_pfnCreateLoginDialogs = CLoginDialogRunner::Create, true);
} // namespace

CTolvaneApp theApp;
