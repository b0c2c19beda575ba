// What the stand-in DLLs share: the journal exports' copy into a caller's buffer, and the picture window.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>

#include "SharedTopWindow.h"
#include "StandInJournal.h"
#include "StandInPictureView.h"

TEST(CopyJournalTest, CutsToTheBufferAndReturnsTheWholeLength)
{
    struct Case
    {
        const char* pszJournal;
        int nCapacity;
        const char* pszCopied;
    };
    // Capacity 12 fits the 11-character journal and its terminator, 11 keeps 10 characters, 1
    // leaves only the terminator, and an empty journal copies nothing and returns 0.
    const Case cases[] = {
        {"Login\nStop\n", 64, "Login\nStop\n"},
        {"Login\nStop\n", 12, "Login\nStop\n"}, // the text and its terminator just fit
        {"Login\nStop\n", 11, "Login\nStop"},
        {"Login\nStop\n", 1, ""},
        {"", 8, ""},
    };
    for (const Case& c : cases)
    {
        char sz[80]; // room beyond every capacity, to see that nothing is written there
        memset(sz, 'x', sizeof sz);
        EXPECT_EQ((int)strlen(c.pszJournal), standin::CopyJournal(c.pszJournal, sz, c.nCapacity)) << c.nCapacity;
        EXPECT_STREQ(c.pszCopied, sz) << c.nCapacity;
        // The byte at index nCapacity is the first one outside the buffer, so it must keep its
        // 'x'.
        EXPECT_EQ('x', sz[c.nCapacity]) << "wrote past the buffer of " << c.nCapacity;
    }
}

TEST(CopyJournalTest, WithoutABufferOnlyTellsTheLength)
{
    char sz[4] = {'a', 'b', 'c', 0};
    // Neither a NULL buffer nor a capacity of 0 gets written, yet both calls return the journal's
    // full length of 5.
    EXPECT_EQ(5, standin::CopyJournal("Stop\n", NULL, 64));
    EXPECT_EQ(5, standin::CopyJournal("Stop\n", sz, 0));
    // sz still holds its earlier text, showing that the zero-capacity call wrote nothing, not even
    // a terminator.
    EXPECT_STREQ("abc", sz);
}

TEST(PictureViewTest, PassesClicksOnlyWhenAskedTo)
{
    const RECT rc = {0, 0, 40, 30};
    for (bool bClickThrough : {true, false})
    {
        standin::CPictureView view("StandInTestView", WS_CHILD | WS_VISIBLE, bClickThrough);
        ASSERT_TRUE(view.Create(SharedTopWindow(), rc));
        POINT pt = {10, 10};
        ClientToScreen(view.Handle(), &pt);
        // The hit test goes straight to the view with the point in screen coordinates, as
        // WM_NCHITTEST expects; without click-through a borderless child answers HTCLIENT.
        const LRESULT nHit = SendMessageA(view.Handle(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(bClickThrough ? HTTRANSPARENT : HTCLIENT, nHit);
        view.Destroy();
    }
}

TEST(PictureViewTest, ANewWindowOrDestroyForgetsThePicture)
{
    const RECT rc = {0, 0, 40, 30};
    const uint8_t rows[2 * 2 * 3] = {};
    standin::CPictureView view("StandInTestView", WS_CHILD | WS_VISIBLE, true);
    // A NULL parent fails without creating a window.
    EXPECT_FALSE(view.Create(NULL, rc));
    ASSERT_TRUE(view.Create(SharedTopWindow(), rc));
    view.SetPicture(rows, 2, 2);
    EXPECT_TRUE(view.HasPicture());
    const HWND hFirst = view.Handle();
    // Creating again on the same thread destroys the first window at once, so IsWindow already
    // fails on its handle.
    ASSERT_TRUE(view.Create(SharedTopWindow(), rc));
    EXPECT_FALSE(view.HasPicture());
    EXPECT_FALSE(IsWindow(hFirst));
    view.SetPicture(rows, 2, 2);
    // Destroy clears both the picture and the handle.
    view.Destroy();
    EXPECT_FALSE(view.HasPicture());
    EXPECT_EQ(NULL, view.Handle());
}
