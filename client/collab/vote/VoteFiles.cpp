// The vote's files: templates read with the profile functions, the result file written and counted with them.
#include "VoteFiles.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
const char kParameters[] = "parameters";
const char kVote[] = "Vote";

// Reads at most nMax bytes; a missing key gives an empty string. The extra zero byte keeps the
// buffer terminated.
std::string ReadText(const std::string& strPath, const char* pszSection, const char* pszKey, size_t nMax)
{
    std::vector<char> buf(nMax + 1, 0);
    GetPrivateProfileStringA(pszSection, pszKey, "", buf.data(), (DWORD)buf.size(), strPath.c_str());
    return std::string(buf.data());
}

// A missing or non-numeric key reads as 0.
UINT ReadUInt(const std::string& strPath, const char* pszSection, const char* pszKey)
{
    return GetPrivateProfileIntA(pszSection, pszKey, 0, strPath.c_str());
}

bool WriteText(const std::string& strPath, const char* pszSection, const std::string& strKey,
               const std::string& strValue)
{
    return WritePrivateProfileStringA(pszSection, strKey.c_str(), strValue.c_str(), strPath.c_str()) != FALSE;
}

// Puts one integer into a key name: ("option%d", 3) gives "option3".
std::string Key(const char* pszFormat, int n)
{
    char sz[32];
    snprintf(sz, sizeof(sz), pszFormat, n);
    return sz;
}

// Strips spaces, tabs, CR and LF from both ends; a string that is all blanks gives an empty one.
std::string Trim(const std::string& str)
{
    const size_t nFirst = str.find_first_not_of(" \t\r\n");
    if (nFirst == std::string::npos)
        return std::string();
    return str.substr(nFirst, str.find_last_not_of(" \t\r\n") - nFirst + 1);
}

// True only for an existing path that is not a directory.
bool FileExists(const std::string& strPath)
{
    const DWORD dw = GetFileAttributesA(strPath.c_str());
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
} // namespace

// A case-insensitive ".vot" suffix is removed: "Plan.VOT" gives "Plan". Any other name comes back
// unchanged.
std::string VoteTemplateSection(const std::string& strFileName)
{
    const size_t n = strFileName.size();
    if (n >= 4 && _stricmp(strFileName.c_str() + n - 4, ".vot") == 0)
        return strFileName.substr(0, n - 4);
    return strFileName;
}

// Missing numeric keys read as 0 and missing texts as empty. pOut is written only on success.
bool ReadVoteTemplateFile(const std::string& strPath, const std::string& strSection, uint32_t dwSponsor,
                          VoteInfo* pOut)
{
    const char* pszSection = strSection.c_str();
    const UINT nCount = ReadUInt(strPath, pszSection, "optionCount");
    // The result comes back to the voters in a record that holds fewer options than the definition.
    if (nCount > VOTE_NOTE_MAX_OPTIONS || pOut == nullptr)
        return false;
    VoteInfo info;
    info.dwSponsor = dwSponsor;
    info.strTitle = ReadText(strPath, pszSection, "voteTitle", VOTE_TITLE_BYTES - 1);
    info.strDesc = ReadText(strPath, pszSection, "voteDesp", VOTE_DESC_BYTES - 1);
    info.bSaveRlt = (uint8_t)ReadUInt(strPath, pszSection, "voteSaveRlt");
    info.bVoteType = (uint8_t)ReadUInt(strPath, pszSection, "voteType");
    info.bVoter = (uint8_t)ReadUInt(strPath, pszSection, "voter");
    info.bSelType = (uint8_t)ReadUInt(strPath, pszSection, "selType");
    info.bRltVisible = (uint8_t)ReadUInt(strPath, pszSection, "voteRltVisible");
    info.dwVoteTime = ReadUInt(strPath, pszSection, "voteTime");
    // The keys are option1..optionN, and each text is cut to VOTE_OPTION_TEXT_BYTES - 1 bytes.
    for (UINT i = 1; i <= nCount; i++)
        info.options.push_back(
            ReadText(strPath, pszSection, Key("option%d", (int)i).c_str(), VOTE_OPTION_TEXT_BYTES - 1));
    *pOut = info;
    return true;
}

// Replaces control characters, DEL and the characters Windows forbids in file names with '_';
// "a/b:c" gives "a_b_c". Both bytes of a double-byte character are skipped, so a trail byte is
// never replaced.
std::string VoteFileName(const std::string& strTitle)
{
    std::string str = strTitle;
    for (size_t i = 0; i < str.size(); i++)
    {
        const unsigned char c = (unsigned char)str[i];
        if (IsDBCSLeadByte(c) && i + 1 < str.size())
        {
            i++;
            continue;
        }
        if (c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c) != nullptr)
            str[i] = '_';
    }
    return str;
}

// The folder, a backslash, the cleaned title and ".vtr".
std::string VoteResultPath(const std::string& strFolder, const std::string& strTitle)
{
    return strFolder + "\\" + VoteFileName(strTitle) + ".vtr";
}

// Drops control characters, so a value cannot span INI lines. Copies at most nMaxBytes without
// splitting a double-byte character. A lead byte at the very end is kept as a single byte.
std::string CleanIniText(const std::string& str, size_t nMaxBytes)
{
    std::string out;
    for (size_t i = 0; i < str.size(); i++)
    {
        const unsigned char c = (unsigned char)str[i];
        if (IsDBCSLeadByte(c) && i + 1 < str.size())
        {
            if (out.size() + 2 > nMaxBytes)
                break;
            out += str.substr(i, 2);
            i++;
            continue;
        }
        if (c < 0x20 || c == 0x7F)
            continue;
        if (out.size() + 1 > nMaxBytes)
            break;
        out += (char)c;
    }
    return out;
}

bool StartVoteResultFile(const std::string& strFolder, const VoteInfo& info, std::string* pstrPath)
{
    // The result is ignored, for instance when the folder already exists.
    CreateDirectoryA(strFolder.c_str(), NULL);
    const std::string strPath = VoteResultPath(strFolder, info.strTitle);
    if (pstrPath != nullptr)
        *pstrPath = strPath;
    if (FileExists(strPath))
    {
        // An earlier vote of the same title: its ballots must not count in this one.
        SYSTEMTIME st;
        GetLocalTime(&st);
        char szSuffix[32];
        snprintf(szSuffix, sizeof(szSuffix), "-%04u%02u%02u-%02u%02u%02u.vtr", st.wYear, st.wMonth, st.wDay,
                 st.wHour, st.wMinute, st.wSecond);
        // The old file is renamed with a suffix of the local date and time; if the rename fails it
        // is deleted.
        const std::string strAside = strPath.substr(0, strPath.size() - 4) + szSuffix;
        if (!MoveFileA(strPath.c_str(), strAside.c_str()))
            DeleteFileA(strPath.c_str());
    }
    // Writes VoteCount and "options 1".."options N" to [parameters], stopping at the first failed
    // write.
    bool bOk = WriteText(strPath, kParameters, "VoteCount", Key("%d", (int)info.options.size()));
    for (size_t i = 0; i < info.options.size() && bOk; i++)
        bOk = WriteText(strPath, kParameters, Key("options %d", (int)i + 1),
                        CleanIniText(info.options[i], VOTE_OPTION_TEXT_BYTES - 1));
    return bOk;
}

// Joins the choices with commas, stopping before 255 characters: {1, 3} gives "1,3". VoterCount
// and VoteCount are rewritten on every ballot, so the latest expected count is the one kept. The
// [Vote] keys are numbered by ballot.
bool WriteVoteBallot(const std::string& strPath, int nBallot, const std::string& strName,
                     const std::vector<uint8_t>& choices, const std::string& strRemark, int nVoterCount,
                     int nOptionCount)
{
    std::string strResult;
    for (uint8_t c : choices)
    {
        const std::string strOne = Key(strResult.empty() ? "%d" : ",%d", c);
        if (strResult.size() + strOne.size() > 255)
            break;
        strResult += strOne;
    }
    bool bOk = WriteText(strPath, kParameters, "VoterCount", Key("%d", nVoterCount));
    bOk = bOk && WriteText(strPath, kParameters, "VoteCount", Key("%d", nOptionCount));
    bOk = bOk && WriteText(strPath, kVote, Key("name%d", nBallot), CleanIniText(strName, VOTE_NAME_BYTES - 1));
    bOk = bOk && WriteText(strPath, kVote, Key("result%d", nBallot), strResult);
    bOk = bOk && WriteText(strPath, kVote, Key("addition%d", nBallot),
                           CleanIniText(strRemark, VOTE_REMARK_BYTES - 1));
    return bOk;
}

// Reads the option texts, then ballots 1..VoterCount. A ballot with a non-empty result adds one
// support to each listed option that is in range. A missing or empty ballot counts as an
// abstention.
bool CountVoteResultFile(const std::string& strPath, const std::string& strTitle, VoteResult* pOut)
{
    const std::string strFile = Trim(strPath);
    if (strFile.empty() || pOut == nullptr || !FileExists(strFile))
        return false;
    const UINT nVoters = ReadUInt(strFile, kParameters, "VoterCount");
    UINT nOptions = ReadUInt(strFile, kParameters, "VoteCount");
    // A hand-edited file cannot make the count walk without end.
    if (nVoters == 0 || nVoters > 0xFFFF)
        return false;
    // A larger count is cut to VOTE_START_MAX_OPTIONS instead of failing.
    if (nOptions > VOTE_START_MAX_OPTIONS)
        nOptions = VOTE_START_MAX_OPTIONS;
    VoteResult result;
    result.strTitle = strTitle;
    result.dwVoters = nVoters;
    for (UINT i = 1; i <= nOptions; i++)
    {
        VoteResultOption opt;
        opt.strText = ReadText(strFile, kParameters, Key("options %d", (int)i).c_str(), 255);
        result.options.push_back(opt);
    }
    UINT nWithChoices = 0;
    // Only ballots numbered up to VoterCount are read; any with higher numbers are ignored.
    for (UINT k = 1; k <= nVoters; k++)
    {
        const std::string strValue = Trim(ReadText(strFile, kVote, Key("result%d", (int)k).c_str(), 255));
        if (strValue.empty())
            continue;
        nWithChoices++;
        size_t nAt = 0;
        // The <= lets the last field after the final comma be parsed. With 3 options, "2,5" counts
        // option 2 and ignores 5. "1,1" counts option 1 twice. Text that is not a number parses to
        // 0 and is ignored.
        while (nAt <= strValue.size())
        {
            size_t nComma = strValue.find(',', nAt);
            if (nComma == std::string::npos)
                nComma = strValue.size();
            const long n = strtol(strValue.substr(nAt, nComma - nAt).c_str(), nullptr, 10);
            if (n >= 1 && (UINT)n <= nOptions)
                result.options[n - 1].dwSupport++;
            nAt = nComma + 1;
        }
    }
    // nWithChoices never exceeds nVoters, so this cannot wrap. With VoterCount 5 and 3 non-empty
    // results, there are 2 abstentions.
    result.dwAbstentions = nVoters - nWithChoices;
    *pOut = result;
    return true;
}
