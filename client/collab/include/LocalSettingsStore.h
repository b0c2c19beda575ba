// StoreLocalSettings: what the local settings dialog's OK stores: changed keys of the client INI's [appinfo]
// and the session's running values, folders tested (and made one level deep) first.
#pragma once

#include <afx.h>

class CConfSession;

// The values the dialog shows and the user changes.
struct LocalSettingsValues
{
    CString strRecordPath;
    CString strReceivePath;
    CString strPhotoPath;
    CString strSoundFile;
    int bShowSound = 0;
    int bShowPopDlg = 0;
    int nCycleInterval = 0; // seconds
};

// Whether the folder exists or was made now (only its last level is made). FALSE for a path of MAX_PATH
// characters or more, and for a path that names a file.
BOOL PrepareFolder(const CString& strPath);

enum LocalSettingsResult
{
    LOCAL_SETTINGS_STORED = 0,
    LOCAL_SETTINGS_RECORD_FOLDER = 1, // the folder that neither exists nor could be made; earlier keys stay
    LOCAL_SETTINGS_RECEIVE_FOLDER = 2,
    LOCAL_SETTINGS_PHOTO_FOLDER = 3,
};

// In order: the record, receive and photo folders (each only when it differs from the running value, exact
// comparison; a folder that cannot be had stops here), the sound file, the two switches (each only when
// changed), then the cycle interval, always. Each stored key also sets its running value.
LocalSettingsResult StoreLocalSettings(const LocalSettingsValues& values, CConfSession& running, LPCSTR pszIni);
