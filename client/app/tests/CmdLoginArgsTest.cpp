// The login command line: argument counts, the low byte of the kind, long texts, and the logged line.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "CmdLoginArgs.h"

namespace
{
// One row: the arguments after the program name, the expected return of Parse, and the room id,
// kind and event name it should leave.
struct ParseCase
{
    const char* pszName;
    std::vector<std::string> args; // after the program name
    int nResult;
    int nConfID;
    int nKind;
    const char* pszEvent;
};

int Parse(const std::vector<std::string>& args, CmdLoginArgs& parsed, CString& strLog)
{
    // A fixed program path goes first, as in a real argv, so argc counts it: three arguments give
    // an argc of 4.
    std::vector<std::string> all = {"C:\\Prog\\Quenlori.exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // &s[0] gives the writable char* that argv needs. The pointers stay valid because `all` lives
    // until Parse returns.
    for (std::string& s : all)
        argv.push_back(&s[0]);
    return parsed.Parse((int)argv.size(), argv.data(), strLog);
}
} // namespace

TEST(CmdLoginArgs, ArgumentCountsKindAndEvent)
{
    // Three arguments are refused with 0. In 258 (0x102) only the low byte 2 survives. A room id
    // that is no number reads as 0 but the line is still accepted.
    const ParseCase cases[] = {
        {"three arguments", {"10.0.0.1", "anna", "pw"}, 0, 0, 0, ""},
        {"four arguments", {"10.0.0.1", "anna", "pw", "7"}, 1, 7, 0, ""},
        {"five, kind 258 keeps its low byte", {"10.0.0.1", "anna", "pw", "7", "258"}, 1, 7, 2, ""},
        {"six with an event", {"10.0.0.1;10.0.0.2", "anna", "pw", "12", "1", "Local\\Ready"}, 1, 12, 1,
         "Local\\Ready"},
        {"a room id that is no number", {"10.0.0.1", "anna", "pw", "x"}, 1, 0, 0, ""},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CmdLoginArgs parsed;
        CString strLog;
        EXPECT_EQ(c.nResult, Parse(c.args, parsed, strLog));
        EXPECT_EQ(c.nConfID, parsed.nConfID);
        EXPECT_EQ(c.nKind, parsed.bLoginKind);
        EXPECT_STREQ(c.pszEvent, parsed.szEventName);
        // On success the three texts are copied unchanged. On refusal the log holds exactly the
        // error line and the server list stays empty.
        if (c.nResult == 1)
        {
            EXPECT_STREQ(c.args[0].c_str(), parsed.szServerList);
            EXPECT_STREQ(c.args[1].c_str(), parsed.szUser);
            EXPECT_STREQ(c.args[2].c_str(), parsed.szPassword);
        }
        else
        {
            EXPECT_STREQ("Bad command params\n", (LPCSTR)strLog);
            EXPECT_STREQ("", parsed.szServerList);
        }
    }
}

TEST(CmdLoginArgs, TextsOf259CharactersFitLongerOnesRefuseTheLine)
{
    // Each of the server list, user and password fields in turn gets the long text while the other
    // three arguments stay valid.
    for (int nField = 0; nField < 3; nField++)
    {
        SCOPED_TRACE(nField);
        std::vector<std::string> args = {"10.0.0.1", "anna", "pw", "7"};
        args[(size_t)nField] = std::string(259, 'a');
        CmdLoginArgs parsed;
        CString strLog;
        ASSERT_EQ(1, Parse(args, parsed, strLog));
        EXPECT_EQ(259u, strlen(nField == 0 ? parsed.szServerList : nField == 1 ? parsed.szUser : parsed.szPassword));

        // The same `parsed` is reused after a successful parse, so this also checks that a refusal
        // empties the fields filled by the earlier call.
        args[(size_t)nField] = std::string(300, 'b');
        EXPECT_EQ(0, Parse(args, parsed, strLog));
        EXPECT_STREQ("", parsed.szServerList);
        EXPECT_STREQ("", parsed.szPassword);
    }
    // A 300-character event name as the sixth argument refuses the line as well.
    std::vector<std::string> args = {"10.0.0.1", "anna", "pw", "7", "0", std::string(300, 'e')};
    CmdLoginArgs parsed;
    CString strLog;
    EXPECT_EQ(0, Parse(args, parsed, strLog));
}

TEST(CmdLoginArgs, TheLoggedLineNeverHoldsThePassword)
{
    CmdLoginArgs parsed;
    CString strLog;
    ASSERT_EQ(1, Parse({"10.0.0.1", "anna", "Geheim-42", "7", "0", "ev"}, parsed, strLog));
    // The count of 7 includes the program path. The password is replaced by "***" while every
    // other argument is logged in order.
    EXPECT_STREQ("Command Line Params Count = 7 C:\\Prog\\Quenlori.exe 10.0.0.1 anna *** 7 0 ev\n", (LPCSTR)strLog);
    EXPECT_EQ(-1, strLog.Find("Geheim"));
}
