// The recording commands: start and stop through the frame, the recordings list over the record folder.
#include "RecordCommands.h"

#include "DlgFileList.h"
#include "ToolbarIds.h"
#include "VMainFrame.h"

void RunRecordCommand(VMainFrame& frame, UINT nID)
{
    if (nID == ID_TB_START_RECORD)
        frame.StartConfRecordCmd();
    else if (nID == ID_TB_STOP_RECORD)
        frame.StopConfRecordCmd();
}

void OpenRecordingList(VMainFrame& frame, UINT)
{
    // The folder as the recordings are written to it: absolute, whatever the current directory becomes.
    const CString strFolder = frame.m_strRecordPath.IsEmpty() ? CString("sRec") : frame.m_strRecordPath;
    char szFull[MAX_PATH] = {0};
    DWORD n = GetFullPathNameA(strFolder, MAX_PATH, szFull, NULL);
    CDlgFileList dlg(frame.GetVoteHost(), 0);
    dlg.SetRecordFolder(n > 0 && n < MAX_PATH ? CString(szFull) : strFolder);
    dlg.RunModal();
}
