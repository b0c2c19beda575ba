// Stand-in TV-wall terminal: TVTerminal.exe USER PASSWORD ROOM [SERVER[:PORT]] logs into the conference
// through Moothub.dll (as a user, else as a guest), announces itself (277) to everyone and to each newcomer,
// answers a query (279) with a report (280) of the screens in its INI, and logs each configuration (278) it
// gets, decoded. The INI is the file TVTERMINAL_INI names, else TVTerminal.ini beside itself:
//   [Screens] Count=n   [Screen1] Layout=4  Full=-1  Cycle=5  Media=8,16,0,24  Cycling=0,0,1
// The log is the file TVTERMINAL_LOG names, else TVTerminal.log beside itself. It ends when the conference
// drops it or after TVTERMINAL_SECONDS seconds (default 600).
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "Moothub.h"
#include "MoothubMd5.h"

namespace
{
#pragma pack(push, 1)
// One screen's record, as sent in reports and received in configurations; packed, its 1 + 1 + 4 +
// 64 + 128 + 4 bytes add up to 202 with no padding.
struct Screen
{
    uint8_t bLayout;
    uint8_t bReserved;
    int32_t nFullIndex;
    // One byte per cell, 1 when the cell takes part in cycling.
    uint8_t abyCycle[64];
    // The media number of each of the 64 cells, 0 for an unused cell.
    uint16_t awMedia[64];
    int32_t nCycleTime;
};
#pragma pack(pop)
static_assert(sizeof(Screen) == 202, "a screen record is 202 bytes");

const uint16_t DM_TV_USER = 277, DM_TVWALL_CONFIG = 278, DM_TVWALL_QUERY = 279, DM_TVWALL_REPORT = 280;

std::string BesideSelf(const char* pszEnv, const char* pszName)
{
    char sz[MAX_PATH] = {0};
    // The environment variable wins when it is set and fits; otherwise the name goes beside the
    // executable.
    DWORD n = GetEnvironmentVariableA(pszEnv, sz, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return sz;
    n = GetModuleFileNameA(NULL, sz, MAX_PATH);
    // A module path cut to MAX_PATH is dropped, leaving only the bare name, which is then relative
    // to the current folder.
    std::string strPath(sz, n < MAX_PATH ? n : 0);
    const size_t nSlash = strPath.find_last_of("\\/");
    return (nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash + 1)) + pszName;
}

std::string g_strLog;

void Log(const char* pszFormat, ...)
{
    char sz[4096];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    // The log is opened and closed for each line, so it is complete whenever the process ends;
    // lines are cut at 4095 characters.
    FILE* pFile = fopen(g_strLog.c_str(), "a");
    if (pFile == NULL)
        return;
    fprintf(pFile, "%s\n", sz);
    fclose(pFile);
}

// Comma-separated numbers of an INI key, at most nMax.
std::vector<long> Numbers(const std::string& strIni, const char* pszSection, const char* pszKey, size_t nMax)
{
    char sz[2048] = {0};
    GetPrivateProfileStringA(pszSection, pszKey, "", sz, sizeof(sz), strIni.c_str());
    std::vector<long> values;
    // Parsing stops at the first text that is not a number: "8, 16" gives 8 and 16, since strtol
    // skips spaces, but "8;16" gives only 8, as the ';' is not skipped and the next strtol reads
    // nothing.
    for (char* p = sz; *p != 0 && values.size() < nMax;)
    {
        char* pEnd = NULL;
        const long n = strtol(p, &pEnd, 10);
        if (pEnd == p)
            break;
        values.push_back(n);
        p = *pEnd == ',' ? pEnd + 1 : pEnd;
    }
    return values;
}

std::vector<Screen> ReadScreens(const std::string& strIni)
{
    // Count defaults to 1 and is kept between 0 and 8.
    int n = (int)GetPrivateProfileIntA("Screens", "Count", 1, strIni.c_str());
    if (n < 0)
        n = 0;
    if (n > 8)
        n = 8;
    std::vector<Screen> screens(n);
    for (int k = 0; k < n; k++)
    {
        char szSection[16];
        snprintf(szSection, sizeof(szSection), "Screen%d", k + 1);
        Screen& s = screens[k];
        // Cells that are not listed in Media or Cycling stay 0.
        memset(&s, 0, sizeof(s));
        s.bLayout = (uint8_t)GetPrivateProfileIntA(szSection, "Layout", 4, strIni.c_str());
        s.nFullIndex = (int32_t)GetPrivateProfileIntA(szSection, "Full", -1, strIni.c_str());
        s.nCycleTime = (int32_t)GetPrivateProfileIntA(szSection, "Cycle", 5, strIni.c_str());
        const std::vector<long> media = Numbers(strIni, szSection, "Media", 64);
        for (size_t c = 0; c < media.size(); c++)
            s.awMedia[c] = (uint16_t)media[c];
        const std::vector<long> cycling = Numbers(strIni, szSection, "Cycling", 64);
        for (size_t c = 0; c < cycling.size(); c++)
            s.abyCycle[c] = cycling[c] != 0 ? 1 : 0;
    }
    return screens;
}

// One line per screen: its layout, enlarged cell, cycle time and the cells in use.
void LogScreens(const uint8_t* pData, size_t nLen)
{
    // Only whole records are decoded; any remainder is left out, and the config log line already
    // notes it.
    const size_t n = nLen / sizeof(Screen);
    for (size_t k = 0; k < n; k++)
    {
        Screen s;
        // Each record is copied out before it is read, since the records in the message need not
        // be aligned.
        memcpy(&s, pData + k * sizeof(Screen), sizeof(s));
        std::string strCells;
        for (int c = 0; c < 64; c++)
            if (s.awMedia[c] != 0 || s.abyCycle[c] != 0)
            {
                char sz[32];
                snprintf(sz, sizeof(sz), " %d=%u%s", c + 1, s.awMedia[c], s.abyCycle[c] != 0 ? "*" : "");
                strCells += sz;
            }
        Log("screen %u: layout %u full %d cycle %d cells%s", (unsigned)(k + 1), s.bLayout, s.nFullIndex,
            s.nCycleTime, strCells.c_str());
    }
}

class Terminal : public IConfEvent, public IUserEvent
{
public:
    Terminal(IConference* pConf, const std::vector<Screen>& screens) : m_pConf(pConf), m_screens(screens) {}
    bool m_bDropped = false;

    void OnConfData(uint16_t, uint16_t wSender, uint16_t wCode, const uint8_t* pData, uint16_t wLen) override
    {
        if (wCode == DM_TVWALL_QUERY)
        {
            // A count byte comes first, then the records: two screens make 1 + 404 = 405 bytes,
            // and the most, eight, make 1617, which fits the uint16_t length.
            std::vector<uint8_t> report(1 + sizeof(Screen) * m_screens.size());
            report[0] = (uint8_t)m_screens.size();
            if (!m_screens.empty())
                memcpy(report.data() + 1, m_screens.data(), sizeof(Screen) * m_screens.size());
            const int rc =
                m_pConf->SendData(wSender, DM_TVWALL_REPORT, report.data(), (uint16_t)report.size());
            Log("query from %u: report of %u screens (%u bytes), %d", wSender, (unsigned)m_screens.size(),
                (unsigned)report.size(), rc);
        }
        else if (wCode == DM_TVWALL_CONFIG)
        {
            Log("config from %u: %u bytes, %u screens%s", wSender, wLen, (unsigned)(wLen / sizeof(Screen)),
                wLen % sizeof(Screen) != 0 ? " (not whole records)" : "");
            LogScreens(pData, wLen);
        }
    }
    void OnUserLogin(ConfUserInfo* pUser) override
    {
        if (pUser == NULL)
            return;
        // Each newcomer gets the announcement directly, as it was not present for the one sent to
        // everyone after login.
        m_pConf->SendData(pUser->wUserID, DM_TV_USER, NULL, 0);
        Log("announced to newcomer %u", pUser->wUserID);
    }
    void OnDisconnect() override
    {
        Log("dropped by the conference");
        // This flag is also set by OnKicked; main's loop ends at its next check.
        m_bDropped = true;
    }
    void OnKicked(uint16_t, const char*) override { m_bDropped = true; }
    void OnLockConf(int) override {}
    void OnVideoResult(uint16_t, int, int) override {}
    void OnBroadcastVideo(uint16_t, int, uint8_t, int) override {}
    void OnSpeakState(uint16_t, uint8_t, uint8_t, int) override {}
    void OnChairError() override {}
    void OnConfMode(int) override {}
    void OnConfParam(uint16_t, uint16_t, const uint8_t*) override {}
    void OnConfNotice(int, int, int, int) override {}
    void OnPasswordChanged(int) override {}
    void OnUserLogout(uint16_t, int) override {}
    void OnUserUpdate(ConfUserInfo*) override {}
    void OnUserLeadState(uint16_t, uint8_t, uint8_t) override {}
    void OnUserType(uint16_t, uint8_t) override {}

private:
    IConference* m_pConf;
    std::vector<Screen> m_screens;
};
} // namespace

int main(int argc, char** argv)
{
    g_strLog = BesideSelf("TVTERMINAL_LOG", "TVTerminal.log");
    // The exit codes are 2 for bad usage, 3 when Moothub.dll fails, 1 when the login fails and 0
    // after a run.
    if (argc < 4)
    {
        Log("usage: TVTerminal.exe USER PASSWORD ROOM [SERVER[:PORT]]");
        return 2;
    }
    std::string strServer = argc > 4 ? argv[4] : "127.0.0.1";
    int nPort = 8000;
    const size_t nColon = strServer.find(':');
    if (nColon != std::string::npos)
    {
        nPort = atoi(strServer.c_str() + nColon + 1);
        strServer.resize(nColon);
    }
    HMODULE hLib = LoadLibraryA("Moothub.dll");
    // The init and release functions are taken from Moothub.dll by ordinal, 1 and 2.
    PFN_ConfInit pfnInit = hLib ? (PFN_ConfInit)(void*)GetProcAddress(hLib, MAKEINTRESOURCEA(1)) : NULL;
    PFN_ConfRelease pfnRelease =
        hLib ? (PFN_ConfRelease)(void*)GetProcAddress(hLib, MAKEINTRESOURCEA(2)) : NULL;
    IConference* pConf = pfnInit != NULL ? pfnInit() : NULL;
    // Both functions are required, since every exit after this point releases the conference.
    if (pConf == NULL || pfnRelease == NULL)
    {
        Log("Moothub.dll could not be loaded");
        return 3;
    }
    Terminal terminal(pConf, ReadScreens(BesideSelf("TVTERMINAL_INI", "TVTerminal.ini")));
    // The sinks are set before connecting, so events from the login on reach the terminal.
    pConf->SetEventSink(&terminal);
    pConf->GetUserList()->SetUserSink(&terminal);
    char szVersion[32] = {0};
    int rc = pConf->ConnectServer(strServer.c_str(), nPort, "1.0", szVersion, NULL);
    char szDigest[33];
    // The password is sent as its MD5 digest: 32 hex characters plus the terminator.
    MoothubMd5Hex(argv[2], strlen(argv[2]), szDigest);
    const uint32_t dwRoom = (uint32_t)strtoul(argv[3], NULL, 10);
    if (rc == 0)
    {
        // The login is tried as a user first and then as a guest; the guest result is the one
        // logged and acted on.
        rc = pConf->Login(dwRoom, argv[1], szDigest, MH_KIND_USER);
        if (rc != 0)
            rc = pConf->Login(dwRoom, argv[1], szDigest, MH_KIND_GUEST);
    }
    Log("login of %s to room %u on %s:%d: %d", argv[1], dwRoom, strServer.c_str(), nPort, rc);
    if (rc != 0)
    {
        pfnRelease(pConf);
        return 1;
    }
    // Recipient 0 addresses everyone in the conference.
    pConf->SendData(0, DM_TV_USER, NULL, 0);
    Log("announced to everyone");
    char szSeconds[16] = {0};
    // An unset variable means 600 seconds; a value that is not a number gives 0, which ends the
    // loop at once.
    const DWORD dwSeconds = GetEnvironmentVariableA("TVTERMINAL_SECONDS", szSeconds, sizeof(szSeconds)) > 0
                                ? (DWORD)strtoul(szSeconds, NULL, 10)
                                : 600;
    const DWORD dwStart = GetTickCount();
    // The unsigned subtraction of tick counts still gives the elapsed time across a GetTickCount
    // wrap.
    while (!terminal.m_bDropped && GetTickCount() - dwStart < dwSeconds * 1000)
    {
        // A negative Poll result ends the run, just as being dropped does.
        if (pConf->Poll() < 0)
            break;
        Sleep(10);
    }
    Log("ends");
    pfnRelease(pConf);
    return 0;
}
