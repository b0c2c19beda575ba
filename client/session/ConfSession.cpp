// CConfSession: construction, the settings of the client INI, the conference object made and released, and
// the prompts. Server choice and room lists are in ConfSessionServers.cpp, the login in ConfSessionLogin.cpp,
// the commands and the user list's copies in ConfSessionCommands.cpp, the own user's state, parameters,
// private speech and TV-wall terminals in ConfSessionState.cpp, the relogin gate around the commands in
// ConfSessionGate.cpp.
#include "ConfSession.h"

#include <stdlib.h>
#include <string.h>
#include <vector>
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "Utility.h"

// Set by LoadSettings to the path of the INI it reads.
CString g_strClientIni;

namespace
{
// Moothub.dll, bound by ordinal once per process.
struct MoothubBinding
{
    // Both stay null when the DLL or an ordinal cannot be found; ConfInit then yields no
    // conference and ConfRelease skips the release call.
    PFN_ConfInit pfnInit = nullptr;
    PFN_ConfRelease pfnRelease = nullptr;
};

const MoothubBinding& Moothub()
{
    // A function-local static is initialised once, even when threads race, so the DLL is loaded a
    // single time; it is never freed.
    static MoothubBinding binding = [] {
        MoothubBinding b;
        HMODULE h = LoadLibraryA("Moothub.dll");
        if (h)
        {
            // The ordinal is passed through MAKEINTRESOURCEA, and the cast goes through a plain
            // function pointer on its way to the typed one.
            b.pfnInit = reinterpret_cast<PFN_ConfInit>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFINIT))));
            b.pfnRelease = reinterpret_cast<PFN_ConfRelease>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFRELEASE))));
        }
        return b;
    }();
    return binding;
}

// Drive and directory of a path, with the trailing backslash.
CString DirectoryOf(const CString& strPath)
{
    // For example, "C:\app\client.ini" splits into "C:" and "\app\", which gives "C:\app\".
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    _splitpath(strPath, szDrive, szDir, NULL, NULL);
    CString str;
    str.Format("%s%s", szDrive, szDir);
    return str;
}

CString ReadIniText(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszDefault, DWORD dwSize, LPCSTR pszIni)
{
    // The zeroed extra byte keeps the text terminated even when the API fills all dwSize
    // characters.
    std::vector<char> buffer(dwSize + 1, 0);
    GetPrivateProfileStringA(pszSection, pszKey, pszDefault, buffer.data(), dwSize, pszIni);
    return CString(buffer.data());
}

void CreateFolder(const CString& strPath)
{
    // Runs only when the path's attributes cannot be read; CreateDirectoryA makes just the last
    // level of the path.
    if (GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(strPath, NULL); // a failure is not fatal
}
} // namespace

CConfSession::CConfSession(LPCSTR pszClientIni)
    : m_nMainDisplay(0), m_bHideChat(FALSE), m_bUseTcp(FALSE), m_nCycleInterval(6), m_bUseFileSend(FALSE),
      m_bUseMp(FALSE), m_bUseCall(FALSE), m_bShowPopDlg(TRUE), m_bShowSound(TRUE), m_pRecvMedia(nullptr),
      m_pAudioEngine(nullptr), m_pVideoEngine(nullptr), m_bAVCLogin(FALSE), m_bAVSLogin(FALSE),
      m_pConfOptions(nullptr), m_pLoginInfo(nullptr), m_pUserList(nullptr), m_pConference(nullptr),
      m_pConfParams(nullptr), m_pOwnPrivateSpeak(nullptr), m_nServerPort(8875), m_nConfigPort(8875),
      m_pOwnUser(nullptr), m_bIsChair(FALSE), m_wRequestCounter(0)
{
    // All media slots start null.
    for (ISonoveilMedia*& p : m_pMedia)
        p = nullptr;
    memset(&m_guidClient, 0, sizeof(m_guidClient));
    memset(m_szServerVersion, 0, sizeof(m_szServerVersion));
    memset(m_szClientVersion, 0, sizeof(m_szClientVersion));
    // Both critical sections exist before LoadSettings and ConfInit run, and the destructor
    // deletes them only after ConfRelease.
    InitializeCriticalSection(&m_csTV);
    InitializeCriticalSection(&m_csPass);
    LoadSettings(pszClientIni);
    ConfInit();
}

CConfSession::~CConfSession()
{
    // The conference is released while the critical sections still exist.
    ConfRelease();
    DeleteCriticalSection(&m_csTV);
    DeleteCriticalSection(&m_csPass);
}

void CConfSession::LoadSettings(LPCSTR pszClientIni)
{
    // With no path given, the program's own path is used with its extension replaced:
    // "C:\app\client.exe" becomes "C:\app\client.ini".
    if (pszClientIni && *pszClientIni)
        g_strClientIni = pszClientIni;
    else
    {
        char szModule[MAX_PATH] = {0};
        GetModuleFileNameA(NULL, szModule, MAX_PATH);
        char* pDot = strrchr(szModule, '.');
        char* pSlash = strrchr(szModule, '\\');
        // The dot counts only after the last backslash, so "C:\my.app\client" becomes
        // "C:\my.app\client.ini" rather than being cut at the folder name.
        if (pDot && (!pSlash || pDot > pSlash))
            *pDot = 0;
        g_strClientIni = CString(szModule) + ".ini";
    }
    LPCSTR ini = g_strClientIni;
    const CString strDir = DirectoryOf(g_strClientIni);

    CString strVersion = ReadIniText("appinfo", "Version", "", VERSION_SIZE, ini);
    // strncpy leaves no zero when it truncates, so the last byte is set by hand.
    strncpy(m_szClientVersion, strVersion, VERSION_SIZE - 1);
    m_szClientVersion[VERSION_SIZE - 1] = 0;

    // A size of 37 returns at most 36 characters. Only an exact 36-character text is parsed, and
    // any other length or a failed parse leaves the all-zero GUID.
    CString strGuid = ReadIniText("appinfo", "clientguid", "", 37, ini);
    memset(&m_guidClient, 0, sizeof(m_guidClient));
    if (strGuid.GetLength() == 36)
    {
        char szGuid[37];
        // Copies the 36 characters and their terminator.
        memcpy(szGuid, (LPCSTR)strGuid, 37);
        if (!StringToGuid(szGuid, &m_guidClient))
            memset(&m_guidClient, 0, sizeof(m_guidClient));
    }

    // Both ports start from DsSvrPort, which defaults to 8875.
    m_nConfigPort = m_nServerPort = (int)GetPrivateProfileIntA("appinfo", "DsSvrPort", 8875, ini);
    m_nMainDisplay = (int)GetPrivateProfileIntA("appinfo", "maindisplay", 0, ini);
    m_bHideChat = GetPrivateProfileIntA("appinfo", "hidechat", 0, ini);
    m_bUseTcp = GetPrivateProfileIntA("VideoParam", "UseTCP", 0, ini);
    m_nCycleInterval = (int)GetPrivateProfileIntA("appinfo", "cycleinterval", 6, ini);
    m_bUseFileSend = GetPrivateProfileIntA("appinfo", "usefilesend", 0, ini);
    m_bUseMp = GetPrivateProfileIntA("appinfo", "usemp", 0, ini);
    m_bUseCall = GetPrivateProfileIntA("appinfo", "usecall", 0, ini);
    m_bShowPopDlg = GetPrivateProfileIntA("appinfo", "showpopdlg", 1, ini);
    m_bShowSound = GetPrivateProfileIntA("appinfo", "showsound", 1, ini);
    m_strClientVersionShown = ReadIniText("appinfo", "clientversion", "2.0.0.1", 20, ini);
    m_strClientName = ReadIniText("appinfo", "clientname", GetLangString("IDS_TOLVANE"), 64, ini);

    m_strRecordPath = ReadIniText("appinfo", "recordpath", "", MAX_PATH, ini);
    // An empty setting falls back to a folder beside the INI, for example "C:\app\sRec", which is
    // created if it does not exist.
    if (m_strRecordPath.IsEmpty())
        m_strRecordPath = strDir + "sRec";
    CreateFolder(m_strRecordPath);
    m_strReceivePath = ReadIniText("appinfo", "rfilepath", "", MAX_PATH, ini);
    if (m_strReceivePath.IsEmpty())
        m_strReceivePath = strDir + "receivefile";
    CreateFolder(m_strReceivePath);
    m_strSoundFile = ReadIniText("appinfo", "soundfilepath", "", MAX_PATH, ini);
    if (m_strSoundFile.IsEmpty())
        m_strSoundFile = strDir + "toy.wav";

    // The snapshot folder: the client INI's (where the local settings store it), else the configuration INI's.
    m_strPhotoPath = ReadIniText("appinfo", "photopath", "", MAX_PATH, ini);
    // The configuration INI is read only when the client INI has no photo path and the
    // configuration INI's path is not empty.
    if (m_strPhotoPath.IsEmpty() && !g_strConfigIni.IsEmpty())
        m_strPhotoPath = ReadIniText("appinfo", "photopath", "", MAX_PATH, g_strConfigIni);
    m_strVotePath = strDir + "voteProject";
    m_strClapSound = strDir + "clapping.wav";
}

// Returns null when the DLL, its ordinal or the init call fails; the result is also kept in
// m_pConference.
IConference* CConfSession::ConfInit()
{
    const MoothubBinding& mh = Moothub();
    m_pConference = mh.pfnInit ? mh.pfnInit() : nullptr;
    TraceLog("ConfInit %s\n", m_pConference ? "success" : "failed");
    return m_pConference;
}

void CConfSession::ConfRelease()
{
    // Does nothing without a conference, so the destructor may run after a failed ConfInit.
    if (!m_pConference)
        return;
    TraceLog("ConfRelease 1\n");
    // The login pointers are cleared before the release, so none of them outlives the conference
    // object.
    ForgetLogin();
    if (Moothub().pfnRelease)
        Moothub().pfnRelease(m_pConference);
    m_pConference = nullptr;
    TraceLog("ConfRelease 2\n");
}

// Only nulls the pointers and drops the chair flag; it frees nothing.
void CConfSession::ForgetLogin()
{
    m_pUserList = nullptr;
    m_pLoginInfo = nullptr;
    m_pConfOptions = nullptr;
    m_pConfParams = nullptr;
    m_pOwnUser = nullptr;
    m_pOwnPrivateSpeak = nullptr;
    m_bIsChair = FALSE;
}

void CConfSession::ShowPrompt(const CString& strText)
{
    // A modal OK-only prompt whose title is the IDS_TOLVANE text.
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, PROMPT_OK, NULL, CString());
    dlg.DoModal();
}

int CConfSession::GetSkinIndex()
{
    return g_nSkinIndex;
}
