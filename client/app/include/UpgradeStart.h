// CUpgradeStart: copies the upgrade programs into the program's temp folder and starts them.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <vector>
#include "Moothub.h"

class CUpgradeStart
{
public:
    // strProgramDir: the program directory with its trailing backslash.
    explicit CUpgradeStart(const CString& strProgramDir);

    enum Result
    {
        UPGRADE_NOT_OFFERED, // the record offers nothing: nothing started, nothing to show
        UPGRADE_STARTED,
        UPGRADE_FAILED,      // the program did not start
        UPGRADE_REFUSED,     // the record names a file server that is not the deployment's own
    };

    // Acts on an upgrade record got from the conference server strConfServer: starts the upgrader
    // (bLauncher FALSE) or the old launcher (TRUE) when an upgrade is offered from that deployment.
    Result Run(const UpgradeInfo& info, const CString& strConfServer, BOOL bLauncher);

    // Copies the upgrader and what it needs (with the configuration INI that Com.ini names, whose installer
    // digests the upgrader checks) into "temp\" and starts the copy with UpgradeArgs.
    BOOL StartRenewel(const CString& strServer, int nPort, int nConfID, int nFilePwd, const CString& strFileID);
    // Copies the launcher's files into "temp\" and starts "Upgrade.exe" of the program directory.
    BOOL StartUpgradeTool(const CString& strServer, int nPort, int nConfID, int nFilePwd, const CString& strFileID);

    // The upgrader's command line, its eight arguments in order (the first is the program itself).
    static std::vector<CString> UpgradeArgs(const CString& strProgramDir, const CString& strServer, int nPort,
                                            int nConfID, int nFilePwd, const CString& strFileID);
    // The old launcher's arguments after its own path: server, its fixed port and access number, the
    // conference id, the file id, the installer path and the hide flag.
    static std::vector<CString> LauncherArgs(const CString& strProgramDir, const CString& strServer, int nConfID,
                                             const CString& strFileID);
    // Each argument quoted, separated by one space.
    static CString JoinArgs(const std::vector<CString>& args);

    // TRUE when the file server of an upgrade record is the conference server's own host (both compared
    // as IPv4 addresses, names resolved).
    static BOOL IsOwnFileServer(const char* pszFileServer, const char* pszConfServer);

    enum
    {
        LAUNCHER_PORT = 8876,
        LAUNCHER_ACCESS_NUMBER = 20061, // fixed by the old launcher's protocol
    };

private:
    void CopyLanguageFiles();
    void CopyConfigIni();
    void CopyToTemp(const CString& strName, const CString& strTempName);

    CString m_strProgramDir;
};
