// The toolbar tests' environment (skin 0, English texts, a scratch configuration INI) and a host that
// records what the toolbar asks of it.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>
#include "ConfCommand.h"
#include "ToolbarHost.h"

// Sets the skin (configuration INI [Skins] Skin) and loads it.
void UseTestSkin(int nSkin);

class CFakeConfCommand : public IConfCommand
{
public:
    std::vector<std::string> m_calls;
    BOOL m_bHasOwnInfo = TRUE;
    uint8_t m_bOwnLeadState = 0;

    int RequestSpeek() override { return Log("RequestSpeek"); }
    int AwardSpeek(uint16_t, uint8_t) override { return Log("AwardSpeek"); }
    int ObtainLeading() override { return Log("ObtainLeading"); }
    int AbandonLeading() override { return Log("AbandonLeading"); }
    int AwardLeading(uint16_t, uint8_t) override { return Log("AwardLeading"); }
    int BroadcastVideo(uint16_t, uint8_t) override { return Log("BroadcastVideo"); }
    int RecvVideo(uint16_t, uint8_t) override { return Log("RecvVideo"); }
    int UpdateDevice(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return Log("UpdateDevice"); }
    int ObtainChair(const char*) override { return Log("ObtainChair"); }
    int AbandonChair() override { return Log("AbandonChair"); }
    int KickUser(uint16_t, uint16_t, const char*) override { return Log("KickUser"); }
    int LockConf() override { return Log("LockConf"); }
    int UnlockConf() override { return Log("UnlockConf"); }
    int SendData(uint16_t, uint16_t, const void*, uint16_t) override { return Log("SendData"); }
    // Not recorded in m_calls; returns 0 without touching the pointer.
    int CopyUserList(ConfUserInfo**) override { return 0; }
    int GetOwnUserInfo(ConfUserInfo* pInfo) override
    {
        // With m_bHasOwnInfo false it returns 0 and leaves *pInfo untouched, so a test can have
        // the own user's info be unavailable.
        if (!m_bHasOwnInfo)
            return 0;
        // Otherwise the whole struct is zeroed, only bLeadState is filled from m_bOwnLeadState,
        // and 1 is returned.
        memset(pInfo, 0, sizeof(*pInfo));
        pInfo->bLeadState = m_bOwnLeadState;
        return 1;
    }

private:
    int Log(const char* psz)
    {
        m_calls.push_back(psz);
        return 0;
    }
};

class CFakeToolbarHost : public IToolbarHost
{
public:
    std::vector<std::string> m_calls;
    CWnd* m_pMain = NULL;
    // Keeps its own call log, separate from m_calls.
    CFakeConfCommand m_command;
    ToolbarMenuState m_state;
    ConfOptions m_options = {};
    BOOL m_bHasOptions = TRUE;
    BOOL m_bInPrivateSpeak = FALSE;
    int m_nGroupSize = 0;
    BOOL m_bRecording = FALSE;
    BOOL m_bRecordAllowed = FALSE;
    uint8_t m_bLoginConfMode = 0, m_bLoginLead = 0;
    // Returned by ResetDocumentShare after the call is logged.
    int m_nResetDocumentShare = 1;
    BOOL m_bHasDocOpen = TRUE;
    BOOL m_bHasCmdPanel = TRUE;
    // Returned as is by GetSecondDisplayWallMode.
    int m_nWallMode = -1;
    // -1 means the Enable call has not happened yet, since a test passes TRUE or FALSE.
    BOOL m_bChatButton = -1, m_bAddressBar = -1;
    BOOL m_bFullWorkArea = TRUE, m_bFirstMaximize = TRUE;

    // Counts logged calls whose text starts with strPrefix. "ShowChatArea" matches both
    // "ShowChatArea 0" and "ShowChatArea 1", while "ShowChatArea 1" matches only the second.
    // compare(0, size, prefix) stops at the end of the entry, so an entry shorter than the prefix
    // never matches.
    int Count(const std::string& strPrefix) const
    {
        int n = 0;
        for (const std::string& s : m_calls)
            n += s.compare(0, strPrefix.size(), strPrefix) == 0;
        return n;
    }

    CWnd* GetMainWindow() override { return m_pMain; }
    IConfCommand* GetConfCommand() override { return &m_command; }
    void GetMenuState(ToolbarMenuState& state) override { state = m_state; }
    // Always reports a main frame; no field controls it.
    BOOL HasMainFrame() override { return TRUE; }
    BOOL IsInPrivateSpeak() override { return m_bInPrivateSpeak; }
    int GetOwnGroupSize() override { return m_nGroupSize; }
    void ExitPrivateSpeak() override { m_calls.push_back("ExitPrivateSpeak"); }
    BOOL IsRecording() override { return m_bRecording; }
    BOOL IsRecordAllowed() override { return m_bRecordAllowed; }
    const ConfOptions* GetConfOptions() override { return m_bHasOptions ? &m_options : NULL; }
    void GetLoginState(uint8_t& bConfMode, uint8_t& bLead) override
    {
        bConfMode = m_bLoginConfMode;
        bLead = m_bLoginLead;
    }
    void StartConfRecordCmd() override { m_calls.push_back("StartConfRecordCmd"); }
    void StopConfRecordCmd() override { m_calls.push_back("StopConfRecordCmd"); }
    int ResetDocumentShare() override
    {
        m_calls.push_back("ResetDocumentShare");
        return m_nResetDocumentShare;
    }
    BOOL ShowDocumentOpen(BOOL bWhiteboard) override
    {
        // The BOOL is printed as an integer, so TRUE is logged as "ShowDocumentOpen 1".
        m_calls.push_back("ShowDocumentOpen " + std::to_string(bWhiteboard));
        return m_bHasDocOpen;
    }
    BOOL ShowCmdPanel(int nMode, int nSeconds) override
    {
        m_calls.push_back("ShowCmdPanel " + std::to_string(nMode) + " " + std::to_string(nSeconds));
        return m_bHasCmdPanel;
    }
    int GetSecondDisplayWallMode() override { return m_nWallMode; }
    void EnableChatButton(BOOL b) override { m_bChatButton = b; }
    void EnableWebAddressBar(BOOL b) override { m_bAddressBar = b; }
    void HideConvertDlg() override { m_calls.push_back("HideConvertDlg"); }
    void ShowChatArea(int n) override { m_calls.push_back("ShowChatArea " + std::to_string(n)); }
    void LayoutTraining(int n) override { m_calls.push_back("LayoutTraining " + std::to_string(n)); }
    void SetDefaultUI() override { m_calls.push_back("SetDefaultUI"); }
    void ToggleThickFrame() override { m_calls.push_back("ToggleThickFrame"); }
    BOOL IsFullWorkArea() override { return m_bFullWorkArea; }
    void SetFullWorkArea(BOOL b) override { m_bFullWorkArea = b; }
    BOOL IsFirstMaximize() override { return m_bFirstMaximize; }
    void SetFirstMaximize(BOOL b) override { m_bFirstMaximize = b; }
};
