// The vote's payloads: zero-filled builders and readers that check the length against the count first.
#include "VotePayloads.h"

#include <string.h>

namespace
{
// Copies the text into a zeroed field of nField bytes, keeping the last byte zero.
void PutText(char* pField, size_t nField, const std::string& str)
{
    // Only n bytes are written, so each caller zeroes the field first. For example, with nField 8,
    // "abcdefghij" is stored as "abcdefg" followed by the zero the memset left.
    const size_t n = str.size() < nField - 1 ? str.size() : nField - 1;
    memcpy(pField, str.data(), n);
}

std::string FieldText(const char* pField, size_t nField)
{
    // Reads back to the first zero or the end of the field, whichever comes first.
    return ReadBoundedText((const uint8_t*)pField, nField, nField);
}

uint32_t CountAt(const uint8_t* p, size_t nAt)
{
    uint32_t v;
    // Copied rather than cast, so an unaligned count offset can still be read.
    memcpy(&v, p + nAt, 4);
    return v;
}
} // namespace

std::vector<uint8_t> BuildVoteInfo(const VoteInfo& info)
{
    const size_t n = info.options.size();
    // More options than CheckVoteStart accepts gives an empty vector, which the caller must treat
    // as failure.
    if (n > VOTE_START_MAX_OPTIONS)
        return std::vector<uint8_t>();
    // The buffer is sized exactly as CheckVoteStart expects, so ReadVoteInfo accepts what is built
    // here.
    std::vector<uint8_t> out(VOTE_START_BASE + VOTE_START_OPTION * n, 0);
    VoteInfoHead head;
    memset(&head, 0, sizeof(head));
    head.dwSponsor = info.dwSponsor;
    PutText(head.szTitle, sizeof(head.szTitle), info.strTitle);
    PutText(head.szDesc, sizeof(head.szDesc), info.strDesc);
    head.bSelType = info.bSelType;
    head.bVoter = info.bVoter;
    head.bRltVisible = info.bRltVisible;
    head.bVoteType = info.bVoteType;
    head.bSaveRlt = info.bSaveRlt;
    head.dwVoteTime = info.dwVoteTime;
    head.dwCount = (uint32_t)n;
    memcpy(out.data(), &head, sizeof(head));
    for (size_t i = 0; i < n; i++)
    {
        VoteOptionRecord rec;
        memset(&rec, 0, sizeof(rec));
        // Options are numbered from 1. The reader ignores the numbers and keeps only the order.
        rec.dwNumber = (uint32_t)(i + 1);
        PutText(rec.szText, sizeof(rec.szText), info.options[i]);
        memcpy(out.data() + VOTE_START_BASE + VOTE_START_OPTION * i, &rec, sizeof(rec));
    }
    return out;
}

bool ReadVoteInfo(const uint8_t* p, size_t nLen, VoteInfo* pOut)
{
    // CheckVoteStart has tied the length to the count, so every record read below lies within
    // nLen.
    if (!CheckVoteStart(p, nLen) || pOut == nullptr)
        return false;
    VoteInfoHead head;
    memcpy(&head, p, sizeof(head));
    VoteInfo info;
    info.dwSponsor = head.dwSponsor;
    info.strTitle = FieldText(head.szTitle, sizeof(head.szTitle));
    info.strDesc = FieldText(head.szDesc, sizeof(head.szDesc));
    info.bSelType = head.bSelType;
    info.bVoter = head.bVoter;
    info.bRltVisible = head.bRltVisible;
    info.bVoteType = head.bVoteType;
    info.bSaveRlt = head.bSaveRlt;
    info.dwVoteTime = head.dwVoteTime;
    for (uint32_t i = 0; i < head.dwCount; i++)
    {
        VoteOptionRecord rec;
        memcpy(&rec, p + VOTE_START_BASE + VOTE_START_OPTION * i, sizeof(rec));
        info.options.push_back(FieldText(rec.szText, sizeof(rec.szText)));
    }
    *pOut = info;
    return true;
}

std::vector<uint8_t> BuildVoteReply(const VoteReply& reply)
{
    const size_t n = reply.choices.size();
    // The total must fit a 16-bit message length, at one byte per choice.
    if (VOTE_CAST_BASE + n > 0xFFFF)
        return std::vector<uint8_t>();
    std::vector<uint8_t> out(VOTE_CAST_BASE + n, 0);
    VoteReplyHead head;
    memset(&head, 0, sizeof(head));
    head.dwVoter = reply.dwVoter;
    PutText(head.szName, sizeof(head.szName), reply.strName);
    PutText(head.szRemark, sizeof(head.szRemark), reply.strRemark);
    head.dwCount = (uint32_t)n;
    memcpy(out.data(), &head, sizeof(head));
    if (n != 0)
        memcpy(out.data() + VOTE_CAST_BASE, reply.choices.data(), n);
    return out;
}

bool ReadVoteReply(const uint8_t* p, size_t nLen, VoteReply* pOut)
{
    if (!CheckVoteCast(p, nLen) || pOut == nullptr)
        return false;
    VoteReplyHead head;
    memcpy(&head, p, sizeof(head));
    VoteReply reply;
    reply.dwVoter = head.dwVoter;
    reply.strName = FieldText(head.szName, sizeof(head.szName));
    reply.strRemark = FieldText(head.szRemark, sizeof(head.szRemark));
    // CheckVoteCast made dwCount equal to nLen minus the base, so this copy ends exactly at the
    // payload's end.
    reply.choices.assign(p + VOTE_CAST_BASE, p + VOTE_CAST_BASE + head.dwCount);
    *pOut = reply;
    return true;
}

std::vector<uint8_t> BuildVoteResult(const VoteResult& result)
{
    const size_t n = result.options.size();
    // More options than IsVoteResult accepts gives an empty vector.
    if (n > VOTE_NOTE_MAX_OPTIONS)
        return std::vector<uint8_t>();
    std::vector<uint8_t> out(VOTE_NOTE_BASE + VOTE_NOTE_OPTION * n, 0);
    VoteResultHead head;
    memset(&head, 0, sizeof(head));
    PutText(head.szTitle, sizeof(head.szTitle), result.strTitle);
    head.dwCount = (uint32_t)n;
    head.dwVoters = result.dwVoters;
    head.dwAbstentions = result.dwAbstentions;
    memcpy(out.data(), &head, sizeof(head));
    for (size_t i = 0; i < n; i++)
    {
        VoteResultOptionRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.dwNumber = (uint32_t)(i + 1);
        PutText(rec.szText, sizeof(rec.szText), result.options[i].strText);
        rec.dwSupport = result.options[i].dwSupport;
        memcpy(out.data() + VOTE_NOTE_BASE + VOTE_NOTE_OPTION * i, &rec, sizeof(rec));
    }
    return out;
}

bool ReadVoteResult(const uint8_t* p, size_t nLen, VoteResult* pOut)
{
    // The same check the router uses to tell a result from a text note.
    if (!IsVoteResult(p, nLen) || pOut == nullptr)
        return false;
    VoteResultHead head;
    memcpy(&head, p, sizeof(head));
    VoteResult result;
    result.strTitle = FieldText(head.szTitle, sizeof(head.szTitle));
    result.dwVoters = head.dwVoters;
    result.dwAbstentions = head.dwAbstentions;
    // The count is re-read from its offset on each pass. It is the same value IsVoteResult checked
    // against the length.
    for (uint32_t i = 0; i < CountAt(p, VOTE_NOTE_COUNT_AT); i++)
    {
        VoteResultOptionRecord rec;
        memcpy(&rec, p + VOTE_NOTE_BASE + VOTE_NOTE_OPTION * i, sizeof(rec));
        VoteResultOption opt;
        opt.strText = FieldText(rec.szText, sizeof(rec.szText));
        opt.dwSupport = rec.dwSupport;
        result.options.push_back(opt);
    }
    *pOut = result;
    return true;
}
