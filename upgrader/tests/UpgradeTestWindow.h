// The progress window as the tests drive it: timers recorded and fired by hand, the end of the program
// counted; a scripted stand-in for the transfer library; the language and font set up as at start-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FerrymoorLink.h"
#include "UpgradeDlg.h"

// Answers the three download calls from a script of progress results.
class CScriptedTransfer : public CFerrymoorLink
{
public:
    struct Step
    {
        DWORD dwStatus;
        int nPercent; // -1: the outputs are not written (a task the library does not hold)
        int nDone;
    };
    std::vector<Step> steps; // the last step repeats
    size_t nNext = 0;
    int nTaskId = -3;
    int nRecFiles = 0;
    std::vector<int> stops;
    // The arguments of the last RecFile.
    int ConfiD = 0;
    std::string fileId, path, server;
    DWORD dwFilepWd = 0;
    WORD wPort = 0;
    int nCount = 0, cmpFlag = -1;
    WORD wExtra = 0xFFFF;

    int RecFile(int nConf, const char* szFileId, DWORD dwAccess, const char** paths, const char* szServerIp,
                WORD wServerPort, int nFiles, int nCmp, WORD wExtraValue) override;
    DWORD GetRecProgress(int nId, int* pnCurrent, int* pnPercent, int* pnDone) override;
    int StopRec(int nId) override;
};

class CDrivenUpgradeDlg : public CUpgradeDlg
{
public:
    CDrivenUpgradeDlg(const UpgradeArgs& args, CFerrymoorLink* pTransfer, CInstallerCheck* pCheck);
    BOOL Open() { return Create(IDD, NULL); }

    std::map<UINT_PTR, UINT> timers; // running timers and their periods
    int nQuits = 0;

    void Tick(UINT_PTR nIDEvent) { SendMessage(WM_TIMER, nIDEvent, 0); }
    CString Text(UINT nID);
    int BarPos();
    bool Shown(UINT nID);

protected:
    void StartTimer(UINT_PTR nIDEvent, UINT nElapse) override { timers[nIDEvent] = nElapse; }
    void StopTimer(UINT_PTR nIDEvent) override { timers.erase(nIDEvent); }
    void QuitProgram() override { ++nQuits; }
};

// The language file of that name, the dialog font and the upgrader's pictures, as the program starts;
// false when no language file has that name.
bool SetUpUpgraderUi(const std::string& configIni, const char* pszLanguage);
void TearDownUpgraderUi();

// A request for the upgrade file with the given target path (server 127.0.0.1 and the given port).
UpgradeArgs MakeUpgradeArgs(const std::string& target, WORD wPort, int bHideCancel = 0);
extern const char kTestFileGuid[];
const DWORD kTestConfId = 4711;
const DWORD kTestAccess = 0x5EC12E7u;
