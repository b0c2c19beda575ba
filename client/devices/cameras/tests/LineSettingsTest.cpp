// Reading serial line settings from their text form.
#include "LineSettings.h"

#include <gtest/gtest.h>

namespace
{
TEST(LineSettings, Table)
{
    const struct
    {
        const char* pszText;
        BOOL bValid;
        DWORD dwRate;
        BYTE byParity, byData, byStop;
    } cases[] = {
        {"9600,n,8,1", TRUE, 9600, NOPARITY, 8, ONESTOPBIT},
        {"2400,n,8,1", TRUE, 2400, NOPARITY, 8, ONESTOPBIT},
        {"9600, n , 8, 1", TRUE, 9600, NOPARITY, 8, ONESTOPBIT},
        {"115200,E,7,2", TRUE, 115200, EVENPARITY, 7, TWOSTOPBITS},
        {"19200,o,8,1.5", TRUE, 19200, ODDPARITY, 8, ONE5STOPBITS},
        {"300,m,5,1", TRUE, 300, MARKPARITY, 5, ONESTOPBIT},
        {"300,s,6,1", TRUE, 300, SPACEPARITY, 6, ONESTOPBIT},
        {"", FALSE, 0, 0, 0, 0},
        {"9600", FALSE, 0, 0, 0, 0},
        {"9600,n,8", FALSE, 0, 0, 0, 0},
        {"9600,n,8,1,", FALSE, 0, 0, 0, 0},
        {"9600,n,8,1,1", FALSE, 0, 0, 0, 0},
        {"0,n,8,1", FALSE, 0, 0, 0, 0},
        {"-9600,n,8,1", FALSE, 0, 0, 0, 0},
        {"96x0,n,8,1", FALSE, 0, 0, 0, 0},
        {"9600,x,8,1", FALSE, 0, 0, 0, 0},
        {"9600,no,8,1", FALSE, 0, 0, 0, 0},
        {"9600,n,9,1", FALSE, 0, 0, 0, 0},
        {"9600,n,3,1", FALSE, 0, 0, 0, 0},
        {"9600,n,8,3", FALSE, 0, 0, 0, 0},
        {"9600,,8,1", FALSE, 0, 0, 0, 0},
        {"99999999,n,8,1", FALSE, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Every field is pre-filled with a sentinel, so a rejected text can be shown to leave the
        // settings untouched; only the rate is checked below.
        LineSettings s = {1, 2, 3, 4};
        EXPECT_EQ(c.bValid, ParseLineSettings(c.pszText, &s)) << '"' << c.pszText << '"';
        if (c.bValid)
        {
            EXPECT_EQ(c.dwRate, s.dwBaudRate) << c.pszText;
            EXPECT_EQ(c.byParity, s.byParity) << c.pszText;
            EXPECT_EQ(c.byData, s.byDataBits) << c.pszText;
            EXPECT_EQ(c.byStop, s.byStopBits) << c.pszText;
        }
        else
        {
            EXPECT_EQ(1u, s.dwBaudRate) << "untouched: " << c.pszText;
        }
    }
    LineSettings s;
    // A NULL text is rejected outright.
    EXPECT_FALSE(ParseLineSettings(NULL, &s));
}
} // namespace
