// What the reconnection tests share: the rooms of a presenter, the waits for a relogin under way and for the
// way back, and the rows and votes given to the windows opened before a loss.
#pragma once

#include <windows.h>

#include <string>
#include "DlgReconnect.h"
#include "FileTransferTypes.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "VotePayloads.h"

// The script's own user (16) is the presenter, so that it may broadcast its screen.
inline std::string PresenterScript()
{
    std::string s = kRoomScript;
    s.replace(s.find("member 16 me type=1"), 19, "member 16 me type=1 lead=2");
    return s;
}

// The presenter of a chair-controlled room (an operator whose layout goes to the others).
inline std::string ControlledPresenterScript()
{
    std::string s = PresenterScript();
    s.replace(s.find("login mode 0"), 12, "login mode 1");
    return s;
}

// A room of the controlled presenter with two more members, so that a chat group can be made.
inline std::string ThreeMemberScript()
{
    return ControlledPresenterScript() + "member 32 carol type=1\n";
}

// Waits until the frame lost its connection, tried again and is back (the notice gone).
inline bool Reconnected(VMainFrame& frame, DWORD dwMs = 20000)
{
    return PumpUntil([&] { return frame.m_pReconnect == nullptr && !frame.IsRelogging(); }, dwMs);
}

// The connection is lost with the server refusing the logins until the test runs "result Login 0": true once
// the relogin thread has tried twice (the relogin is under way).
inline bool LoseConnection(FrameRoom& room, VMainFrame& frame)
{
    frame.m_dwReloginRetryMs = 20;
    room.Events("result Login 0x1002\non_disconnect\n");
    return frame.m_pReconnect != nullptr && PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; });
}

inline void ClickIn(CWnd& parent, int nID)
{
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(parent.m_hWnd, nID));
}

inline FileTransferEntry SendRowTo(uint16_t wPeer, const char* pszPeer)
{
    FileTransferEntry e = {};
    lstrcpynA(e.szFileId, "{0A1B2C3D-0000-4000-8000-000000000001}", sizeof(e.szFileId));
    lstrcpynA(e.szPeerName, pszPeer, sizeof(e.szPeerName));
    lstrcpynA(e.szFile, "C:\\files\\report.txt", sizeof(e.szFile));
    e.dwSize = 100;
    e.wPeerId = wPeer;
    return e;
}

inline VoteInfo LunchVote(uint32_t dwSponsor)
{
    VoteInfo vote;
    vote.dwSponsor = dwSponsor;
    vote.strTitle = "Lunch";
    vote.bRltVisible = 0;
    vote.bVoteType = 1;
    vote.dwVoteTime = 30;
    vote.options = {"Rice", "Noodles"};
    return vote;
}
