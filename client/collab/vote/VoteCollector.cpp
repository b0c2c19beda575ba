// CVoteCollector: the sponsor's bookkeeping of one vote over the result file.
#include "VoteCollector.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "VoteFiles.h"

namespace
{
// Clears the low three bits, so IDs that differ only there count as one user: 0x0013 and 0x0016
// both become 0x0010.
uint16_t UserOf(uint16_t wID)
{
    return (uint16_t)(wID & ~7u);
}

// The sponsor is never addressed in their own vote. Otherwise bVoter 0 addresses everyone, and any
// other value addresses only users of type 0 or lead state 2.
bool IsAddressed(uint8_t bVoter, uint16_t wSponsor, const ConfUserInfo& user)
{
    if (UserOf(user.wUserID) == UserOf(wSponsor))
        return false;
    return bVoter == 0 || user.bUserType == 0 || user.bLeadState == 2;
}

// Expects an ID that is already masked. Returns a pointer into the vector, which is valid only
// while the vector is unchanged.
const ConfUserInfo* FindIn(const std::vector<ConfUserInfo>& users, uint16_t wUserID)
{
    for (const ConfUserInfo& u : users)
        if (UserOf(u.wUserID) == wUserID)
            return &u;
    return nullptr;
}
} // namespace

// Opens the collector and resets the ballot counter and the voter set before the file is made. The
// collector stays open even when the file could not be started.
bool CVoteCollector::Start(const std::string& strFolder, const VoteInfo& info)
{
    m_info = info;
    m_bOpen = true;
    m_nBallot = 1;
    m_voted.clear();
    return StartVoteResultFile(strFolder, info, &m_strPath);
}

// Counts distinct masked IDs, so several connections of one user count once.
int CVoteCollector::ExpectedVoters(uint8_t bVoter, uint16_t wSponsor, const std::vector<ConfUserInfo>& users)
{
    std::set<uint16_t> ids;
    for (const ConfUserInfo& u : users)
        if (IsAddressed(bVoter, wSponsor, u))
            ids.insert(UserOf(u.wUserID));
    return (int)ids.size();
}

CVoteCollector::BallotResult CVoteCollector::Record(uint16_t wSender, const VoteReply& reply,
                                                     const std::vector<ConfUserInfo>& users)
{
    const uint16_t wUser = UserOf(wSender);
    const ConfUserInfo* pUser = FindIn(users, wUser);
    const uint16_t wSponsor = (uint16_t)m_info.dwSponsor;
    // A ballot is dropped when the collector is closed, the sender is unknown or not addressed, or
    // the sender has already voted.
    if (!m_bOpen || pUser == nullptr || !IsAddressed(m_info.bVoter, wSponsor, *pUser) || m_voted.count(wUser) != 0)
        return BALLOT_DROPPED;
    m_voted.insert(wUser);
    // Recomputed for each ballot from the current user list, so users joining or leaving move the
    // target.
    const int nExpected = ExpectedVoters(m_info.bVoter, wSponsor, users);
    char szKey[32];
    snprintf(szKey, sizeof(szKey), "name%d", m_nBallot);
    // With bVoteType 0 the names are "name1", "name2" and so on; otherwise the user's name is
    // used, up to 64 bytes.
    const std::string strName =
        m_info.bVoteType == 0 ? std::string(szKey) : std::string(pUser->szUserName, strnlen(pUser->szUserName, 64));
    // The write result is not checked, so the ballot counts as recorded either way.
    WriteVoteBallot(m_strPath, m_nBallot, strName, reply.choices, reply.strRemark, nExpected,
                    (int)m_info.options.size());
    m_nBallot++;
    // With 3 expected voters, the third distinct voter gets BALLOT_LAST.
    return (int)m_voted.size() >= nExpected ? BALLOT_LAST : BALLOT_RECORDED;
}

bool CVoteCollector::Finish(VoteResult* pOut)
{
    // Closing before counting means later replies are dropped. The file is deleted after counting
    // unless bSaveRlt is nonzero.
    m_bOpen = false;
    m_nBallot = 1;
    m_voted.clear();
    const bool bResult = CountVoteResultFile(m_strPath, m_info.strTitle, pOut);
    if (m_info.bSaveRlt == 0 && !m_strPath.empty())
        DeleteFileA(m_strPath.c_str());
    return bResult;
}
