// Two main frames in one room of the stand-in conference server: its INIs, the server, the prompt answers
// and the logins that the two-client frame tests share.
#pragma once

#include <winsock2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "TestConfServer.h"
#include "UserNode.h"

// The server hosts admin (password adminpw, the chair, group 1), alice (alicepw, group 2), bob (bobpw,
// group 2) and carol (carolpw, group 2) in room 1 ("Main room", chair-controlled, at most 2 speakers); the client INI holds no sound
// prompt. Every modal dialog but the main one is answered with OK: a prompt's text (or "dialog") is recorded
// first.
class TwoClientRoom
{
public:
    // strConference: more lines of the server's [Conference] section ("FileServer=127.0.0.1:9000\n").
    explicit TwoClientRoom(const char* pszDirPrefix, int nVideoDevices = 1,
                           const std::string& strConference = "");
    ~TwoClientRoom();
    TwoClientRoom(const TwoClientRoom&) = delete;
    TwoClientRoom& operator=(const TwoClientRoom&) = delete;

    // Whether the server runs; Error() says why not.
    bool Started() const { return m_bStarted; }
    const std::string& Error() const { return m_strError; }
    uint16_t Port() const { return m_server.GetPort(); }
    // A main frame connected to the server, logged in to room 1 and its window made (failures are test
    // failures); the room destroys it, the last joined first.
    // pszClientIni: a client INI of the frame's own (null: the room's).
    CTestFrame* Join(const char* pszUser, const char* pszPassword, const char* pszClientIni = nullptr);
    // The server (to drop a client or stop it), and a start again on the port it had.
    CTestConfServer& Server() { return m_server; }
    bool RestartServer();

    std::vector<std::string> m_prompts;
    // Runs on each answered modal dialog before it is answered (a test may fill the dialog in).
    std::function<void(CWnd* pDialog)> m_onModal;

private:
    TempDir m_dir;
    CTestConfServer m_server;
    bool m_bStarted = false;
    std::string m_strError;
    FakeMediaEngine m_media;
    ScopedModalHook m_hook;
    std::vector<std::unique_ptr<CTestFrame>> m_frames;
};

// The user's node in the frame's user list, or null.
UserNode* Node(VMainFrame& frame, uint16_t wUserID);
