// CScriptLink: the in-process scripted back end: queued events, recorded commands, scripted answers.
#pragma once

#include <windows.h>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "ConfLink.h"
#include "Moothub.h"

struct ScriptWords;

class CScriptLink : public CConfLink, public IConfScript
{
public:
    CScriptLink();
    ~CScriptLink() override;

    // CConfLink
    int Open(const char* pszAddress, int nPort) override;
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    void Record(const char* pszLine) override;
    void NoteCall(const char* pszName) override;
    bool Send(const std::vector<uint8_t>&) override { return m_bOpen; }
    bool Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                 std::vector<uint8_t>& reply, MessageQueue& queue) override;
    bool Pump(MessageQueue& queue) override;

    // IConfScript
    int RunScript(const char* pszScript) override;
    int GetCommandCount() override { return int(m_commands.size()); }
    const char* GetCommand(int nIndex) override;
    void ClearCommands() override { m_commands.clear(); }
    int GetPendingEvents() override { return int(m_events.size()); }
    int GetCallCount() override;
    int GetCall(int nIndex, char* pszName, int nNameSize, unsigned long* pdwThread) override;

private:
    struct Event
    {
        bool bDisconnect;
        std::vector<uint8_t> msg;
    };
    bool RunLine(const std::string& line);
    // The kinds of script lines; each sets bKnown when the line's first word is one of its commands and
    // returns whether the line was understood.
    bool RunDataLine(const ScriptWords& words, bool& bKnown);
    bool RunUserLine(const ScriptWords& words, bool& bKnown);
    bool RunEventLine(const ScriptWords& words, bool& bKnown);
    void Queue(const std::vector<uint8_t>& msg) { m_events.push_back(Event{false, msg}); }
    // The scripted answer of that reply type to a request.
    std::vector<uint8_t> Answer(uint16_t wReplyType, const std::vector<uint8_t>& request, int nResult) const;
    int Result(const char* pszOperation) const;
    // Applies "key=value" fields to a user record; false on an unknown key.
    static bool SetUserField(ConfUserInfo& user, const std::string& field);
    bool SetLoginField(const std::string& key, const std::string& value);

    struct Call
    {
        std::string strName;
        unsigned long dwThread;
    };
    bool m_bOpen = true;
    std::vector<std::string> m_commands;
    // Every command's name and Poll, with the calling thread, in order (under m_csCalls: any thread).
    std::vector<Call> m_calls;
    CRITICAL_SECTION m_csCalls;
    std::deque<Event> m_events; // delivered front first
    std::map<std::string, int> m_results;
    // The operations whose requests wait until the script lets them go (under m_csCalls: any thread).
    std::set<std::string> m_held;
    CONDITION_VARIABLE m_cvLet;
    uint16_t m_wKickTime = 0;
    std::string m_strVersion;
    std::vector<RoomInfo> m_rooms;
    std::vector<RoomServerInfo> m_servers;
    std::vector<OrgNode> m_orgs;
    std::vector<ConfUserInfo> m_members;
    std::map<uint16_t, ConfUserInfo> m_known; // last record the script gave for each user id
    std::vector<AttendanceRecord> m_attendance;
    ConfLoginInfo m_login;
    ConfOptions m_options;
};
