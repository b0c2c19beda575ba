// StoreLocalSettings: the local settings' keys and running values, in the order the dialog's OK takes them.
#include "LocalSettingsStore.h"

#include <stdio.h>
#include <windows.h>
#include "ConfSession.h"

namespace
{
const char kSection[] = "appinfo";

// Each FolderRow ties a folder field of the values to the matching running session member, its INI
// key and the result reported when that folder cannot be prepared.
struct FolderRow
{
    CString LocalSettingsValues::*pValue;
    CString CConfSession::*pRunning;
    const char* pszKey;
    LocalSettingsResult failure;
};
// Folders are checked in this order, and the first failure returns at once; folders earlier in the
// list are already written and applied by then.
const FolderRow kFolders[] = {
    {&LocalSettingsValues::strRecordPath, &CConfSession::m_strRecordPath, "recordpath", LOCAL_SETTINGS_RECORD_FOLDER},
    {&LocalSettingsValues::strReceivePath, &CConfSession::m_strReceivePath, "rfilepath", LOCAL_SETTINGS_RECEIVE_FOLDER},
    {&LocalSettingsValues::strPhotoPath, &CConfSession::m_strPhotoPath, "photopath", LOCAL_SETTINGS_PHOTO_FOLDER},
};

struct SwitchRow
{
    int LocalSettingsValues::*pValue;
    BOOL CConfSession::*pRunning;
    const char* pszKey;
};
const SwitchRow kSwitches[] = {
    {&LocalSettingsValues::bShowSound, &CConfSession::m_bShowSound, "showsound"},
    {&LocalSettingsValues::bShowPopDlg, &CConfSession::m_bShowPopDlg, "showpopdlg"},
};
} // namespace

// An existing directory passes and an existing file fails. A missing path is made with
// CreateDirectoryA, which creates only the last component. Empty paths and paths of MAX_PATH
// characters or more are refused.
BOOL PrepareFolder(const CString& strPath)
{
    if (strPath.IsEmpty() || strPath.GetLength() >= MAX_PATH)
        return FALSE;
    const DWORD dwAttributes = GetFileAttributesA(strPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES)
        return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryA(strPath, NULL);
}

LocalSettingsResult StoreLocalSettings(const LocalSettingsValues& values, CConfSession& running, LPCSTR pszIni)
{
    for (const FolderRow& row : kFolders)
    {
        const CString& strPath = values.*row.pValue;
        // An unchanged folder is skipped without being checked, so one that has since vanished is
        // not reported.
        if (strPath == running.*row.pRunning)
            continue;
        if (!PrepareFolder(strPath))
            return row.failure;
        WritePrivateProfileStringA(kSection, row.pszKey, strPath, pszIni);
        running.*row.pRunning = strPath;
    }
    if (values.strSoundFile != running.m_strSoundFile)
    {
        WritePrivateProfileStringA(kSection, "soundfilepath", values.strSoundFile, pszIni);
        running.m_strSoundFile = values.strSoundFile;
    }
    for (const SwitchRow& row : kSwitches)
    {
        // Both sides are reduced to on or off, so a stored value of 2 and a running TRUE count as
        // equal, and nothing is written.
        const BOOL bOn = values.*row.pValue != 0;
        if (bOn == (running.*row.pRunning != 0))
            continue;
        WritePrivateProfileStringA(kSection, row.pszKey, bOn ? "1" : "0", pszIni);
        running.*row.pRunning = bOn;
    }
    char szInterval[16];
    // Unlike the other settings, the cycle interval is written and applied every time, even when
    // it has not changed.
    snprintf(szInterval, sizeof(szInterval), "%d", values.nCycleInterval);
    WritePrivateProfileStringA(kSection, "cycleinterval", szInterval, pszIni);
    running.m_nCycleInterval = values.nCycleInterval;
    return LOCAL_SETTINGS_STORED;
}
