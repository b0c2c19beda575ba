// A whiteboard library stand-in for the host's tests: a control object, frame and file store that write
// their calls into one journal, with results a test chooses; and exports for CDlgWhiteboard::SetExports.
#pragma once

#include <string>
#include <vector>
#include "DlgWhiteboard.h"
#include "Slatemill.h"

struct FakeWhiteboardState
{
    BOOL bConverterRunning = FALSE;
    BOOL bSending = FALSE;
    BOOL bLoginResult = TRUE;
    BOOL bCreates = TRUE; // FALSE: the init export returns NULL
    // What the last calls passed (texts copied while the call ran).
    WBLoginInfo login = {};
    std::string strLoginServer, strLoginFileServer, strLoginCaption;
    WBStoredFileItem stored = {};
    std::string strStoredName, strStoredPath;
    BYTE openedId[16] = {0};
    RECT rcMoved = {0, 0, 0, 0};
    IWBFileListSink* pListSink = NULL;
    HWND hParent = NULL;
    int nLive = 0; // control objects not destroyed
};

// Every call in order: "Login", "MoveWindow 0 0 640 480", "OpenDocument path 1 0", "MoveItem a b c", ...
std::vector<std::string>& WhiteboardCalls();
int CountWhiteboardCalls(const std::string& strPrefix);
FakeWhiteboardState& FakeWhiteboard();
// Clears the journal and the state.
void ResetFakeWhiteboard();
// The exports of the stand-in.
const WhiteboardExports* FakeWhiteboardExports();
// Ids of the tests: 16 bytes whose first byte is n (0: the root).
std::string IdText(const BYTE* pId);
void MakeId(BYTE* pId, int n);

// Installs the stand-in for one scope and puts Slatemill.dll back at its end.
class ScopedFakeWhiteboard
{
public:
    ScopedFakeWhiteboard()
    {
        ResetFakeWhiteboard();
        CDlgWhiteboard::SetExports(FakeWhiteboardExports());
    }
    ~ScopedFakeWhiteboard() { CDlgWhiteboard::SetExports(NULL); }
    ScopedFakeWhiteboard(const ScopedFakeWhiteboard&) = delete;
    ScopedFakeWhiteboard& operator=(const ScopedFakeWhiteboard&) = delete;
};
