// CVoteCollector: the sponsor's side of the vote in progress: its settings, the ballots recorded in the result
// file (one per addressed user), the end and the count.
#pragma once

#include <stdint.h>
#include <set>
#include <string>
#include <vector>
#include "Moothub.h"
#include "VotePayloads.h"

class CVoteCollector
{
public:
    enum BallotResult
    {
        BALLOT_DROPPED,  // no vote open, a user the vote did not address, or a second ballot of a user
        BALLOT_RECORDED, // written; more are expected
        BALLOT_LAST,     // written, and every expected voter has answered
    };

    // Starts a vote (a running one is replaced): its result file in the folder, the counter at 1. False when the
    // result file could not be written: the vote still runs, its ballots are counted but not stored.
    bool Start(const std::string& strFolder, const VoteInfo& info);

    // A ballot from the user the conference delivered it from. The user must be in the list and addressed by the
    // vote (scope 0: anyone but the sponsor; scope 1: a chair or the presenter, not the sponsor), and may answer
    // once. The name stored is the list's, not the ballot's (an anonymous vote stores the key's own text).
    BallotResult Record(uint16_t wSender, const VoteReply& reply, const std::vector<ConfUserInfo>& users);

    // Ends the vote: closed, the counter back at 1, the file counted into *pOut, and deleted unless the vote
    // keeps it. False when there is nothing to show (no ballot stored, or no file).
    bool Finish(VoteResult* pOut);

    // The users the vote addresses among the list: each once, never the sponsor.
    static int ExpectedVoters(uint8_t bVoter, uint16_t wSponsor, const std::vector<ConfUserInfo>& users);

    bool IsOpen() const { return m_bOpen; }
    const VoteInfo& Info() const { return m_info; }
    const std::string& Path() const { return m_strPath; }
    int NextBallot() const { return m_nBallot; }

private:
    VoteInfo m_info;
    std::string m_strPath;
    bool m_bOpen = false;
    int m_nBallot = 1;
    std::set<uint16_t> m_voted;
};
