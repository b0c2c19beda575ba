// CUpgradeStart: the upgrader's and the old launcher's start, with the files they need copied beside them.
#include "UpgradeStart.h"

#include <string.h>
#include "ProcessLauncher.h"
#include "TraceLog.h"
#include "Utility.h"

namespace
{
// The program's own name (its executable's name without extension), for the client INI.
CString ProgramName()
{
    // The buffer is one byte larger than the MAX_PATH passed to GetModuleFileNameA and starts
    // zeroed, so the text stays terminated even when the path is cut off.
    char szPath[MAX_PATH + 1] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char szName[_MAX_FNAME] = {0};
    // Only the name part is kept, so for "C:\App\Tolvane.exe" szName is "Tolvane" and StartRenewel
    // copies "Tolvane.ini".
    _splitpath(szPath, NULL, NULL, szName, NULL);
    return szName;
}

// A dotted number is returned as given and a name is resolved; an empty result means the name
// could not be resolved.
CString AddressOf(const char* pszHost)
{
    if (IsDottedNumber(pszHost))
        return pszHost;
    char szAddress[128] = {0};
    if (ResolveHostName(pszHost, szAddress))
        return szAddress;
    return CString();
}

// The bounded text of a fixed-size character field.
CString FieldText(const char* pField, size_t nSize)
{
    // The scan stops at the first zero or at nSize, whichever comes first, so a field filled to
    // its size without a terminator is still read only within it: nSize 4 over "abcd" gives
    // "abcd".
    size_t n = 0;
    while (n < nSize && pField[n] != '\0')
        n++;
    return CString(pField, (int)n);
}
} // namespace

CUpgradeStart::CUpgradeStart(const CString& strProgramDir) : m_strProgramDir(strProgramDir) {}

std::vector<CString> CUpgradeStart::UpgradeArgs(const CString& strProgramDir, const CString& strServer, int nPort,
                                                int nConfID, int nFilePwd, const CString& strFileID)
{
    CString strPort, strConf, strPwd;
    strPort.Format("%d", nPort);
    strConf.Format("%d", nConfID);
    strPwd.Format("%d", nFilePwd);
    // The program path comes first; StartRenewel removes it and passes it to Start on its own.
    return {strProgramDir + "temp\\Interwel.exe", strServer, strPort, strConf, strPwd, strFileID,
            strProgramDir + "temp\\Freshkit.exe", "0"};
}

std::vector<CString> CUpgradeStart::LauncherArgs(const CString& strProgramDir, const CString& strServer,
                                                 int nConfID, const CString& strFileID)
{
    CString strPort, strConf, strPwd;
    // The port and access number come from the class constants, not from the record, which is why
    // StartUpgradeTool ignores nPort and nFilePwd.
    strPort.Format("%d", (int)LAUNCHER_PORT);
    strConf.Format("%d", nConfID);
    strPwd.Format("%d", (int)LAUNCHER_ACCESS_NUMBER);
    // Windows paths ignore case, so "Temp\" names the same folder as "temp\".
    return {strServer, strPort, strConf, strPwd, strFileID, strProgramDir + "Temp\\Freshkit.exe", "0"};
}

CString CUpgradeStart::JoinArgs(const std::vector<CString>& args)
{
    CString strOut;
    for (size_t i = 0; i < args.size(); i++)
    {
        // A space goes only between arguments, so an empty vector gives "" and a single argument
        // gives just its quoted form.
        if (i > 0)
            strOut += " ";
        strOut += CProcessLauncher::QuoteArg(args[i]);
    }
    return strOut;
}

BOOL CUpgradeStart::IsOwnFileServer(const char* pszFileServer, const char* pszConfServer)
{
    // A null or empty host on either side is refused before any name lookup.
    if (pszFileServer == NULL || pszConfServer == NULL || !*pszFileServer || !*pszConfServer)
        return FALSE;
    CString strFile = AddressOf(pszFileServer);
    // The emptiness test matters: two names that both fail to resolve give two empty strings,
    // which would otherwise compare equal.
    return !strFile.IsEmpty() && strFile == AddressOf(pszConfServer);
}

void CUpgradeStart::CopyToTemp(const CString& strName, const CString& strTempName)
{
    // FALSE lets a copy overwrite an older file in temp; a failed copy is not reported, so the
    // start goes on without that file.
    CopyFileA(m_strProgramDir + strName, m_strProgramDir + "temp\\" + strTempName, FALSE); // result ignored
}

void CUpgradeStart::CopyConfigIni()
{
    // The upgrader reads the installer digests it accepts from the configuration INI that Com.ini names.
    char szName[68] = {0};
    // A value longer than the 68-byte buffer is cut off, and a missing key gives "", which the
    // next check rejects.
    GetPrivateProfileStringA("Find", "INI", "", szName, sizeof(szName), m_strProgramDir + "Com.ini");
    CString strName = szName;
    // Only a file of the program directory itself goes beside the upgrader.
    if (strName.IsEmpty() || strName.FindOneOf("\\/:") >= 0 || strName == "." || strName == "..")
        return;
    CopyToTemp(strName, strName);
}

void CUpgradeStart::CopyLanguageFiles()
{
    CString strTarget = m_strProgramDir + "temp\\LANGUAGE\\";
    // temp has to exist before temp\LANGUAGE can be made; these calls also create the temp folder
    // that every later CopyToTemp writes into.
    CreateDirectoryA(m_strProgramDir + "temp", NULL);
    CreateDirectoryA(m_strProgramDir + "temp\\LANGUAGE", NULL);
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(m_strProgramDir + "Language\\*.ini", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        // Entries matching the pattern that are directories are skipped.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileA(m_strProgramDir + "Language\\" + fd.cFileName, strTarget + fd.cFileName, FALSE);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

BOOL CUpgradeStart::StartRenewel(const CString& strServer, int nPort, int nConfID, int nFilePwd,
                                 const CString& strFileID)
{
    // This call comes first because it creates temp, the target of each CopyToTemp below.
    CopyLanguageFiles();
    CopyToTemp("Ferrymoor.dll", "Ferrymoor.dll");
    CopyToTemp("Wirelatch.dll", "Wirelatch.dll");
    CopyToTemp("Photoquill.dll", "Photoquill.dll");
    CString strClientIni = ProgramName() + ".ini";
    CopyToTemp(strClientIni, strClientIni);
    CopyToTemp("Com.ini", "Com.ini");
    CopyConfigIni();
    // The upgrader runs as its temp copy under the name Interwel.exe, the path that UpgradeArgs
    // puts first.
    CopyToTemp("Renewel.exe", "Interwel.exe");

    std::vector<CString> args = UpgradeArgs(m_strProgramDir, strServer, nPort, nConfID, nFilePwd, strFileID);
    // The path is taken out so that JoinArgs quotes only the seven arguments after it.
    CString strProgram = args[0];
    args.erase(args.begin());
    return CProcessLauncher::Start(strProgram, JoinArgs(args));
}

BOOL CUpgradeStart::StartUpgradeTool(const CString& strServer, int nPort, int nConfID, int nFilePwd,
                                     const CString& strFileID)
{
    (void)nPort, (void)nFilePwd; // the launcher's protocol fixes both
    CopyLanguageFiles();
    CopyToTemp("Renewkit.dll", "Renewkit.dll");
    CopyToTemp("Wirelatch.dll", "Wirelatch.dll");
    CopyToTemp("Photoquill.dll", "Photoquill.dll");
    CString strClientIni = ProgramName() + ".ini";
    CopyToTemp(strClientIni, strClientIni);
    CopyToTemp("Com.ini", "Com.ini");
    // Swapling.exe is only placed in temp; the program started is Upgrade.exe in the program
    // directory itself.
    CopyToTemp("Upgrade.exe", "Swapling.exe");
    return CProcessLauncher::Start(m_strProgramDir + "Upgrade.exe",
                                   JoinArgs(LauncherArgs(m_strProgramDir, strServer, nConfID, strFileID)));
}

CUpgradeStart::Result CUpgradeStart::Run(const UpgradeInfo& info, const CString& strConfServer, BOOL bLauncher)
{
    // Only the value 1 counts as an offer; any other value returns before anything is copied.
    if (info.bOffered != 1)
        return UPGRADE_NOT_OFFERED;
    CString strFileServer = FieldText(info.szFileServer, sizeof(info.szFileServer));
    // The installer is run by the upgrader: take it only from the deployment the client talks to.
    if (!IsOwnFileServer(strFileServer, strConfServer))
    {
        TraceLog("CUpgradeStart::Run refused the file server %s (conference server %s)\n", (LPCSTR)strFileServer,
                 (LPCSTR)strConfServer);
        return UPGRADE_REFUSED;
    }
    GUID guid;
    // The leading bytes of FileID are read as a GUID; szGuid has room for 36 characters plus the
    // terminator.
    memcpy(&guid, info.FileID, sizeof(guid));
    char szGuid[37] = {0};
    GuidToString(guid, szGuid);
    // Both paths get the same server, conference id and file id text; StartUpgradeTool does not
    // use the port or the password.
    BOOL bStarted = bLauncher
                        ? StartUpgradeTool(strFileServer, info.wFilePort, (int)info.ConfiD, (int)info.dwFilepWd, szGuid)
                        : StartRenewel(strFileServer, info.wFilePort, (int)info.ConfiD, (int)info.dwFilepWd, szGuid);
    return bStarted ? UPGRADE_STARTED : UPGRADE_FAILED;
}
