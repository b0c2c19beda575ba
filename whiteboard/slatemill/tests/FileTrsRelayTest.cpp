// Work handed to the user-interface thread, and the file-store replies of the command thread reaching the
// tree's sink on the thread that made the file transfer manager, copied, in order, NULLs kept.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MessagePump.h"
#include "RecordingTree.h"
#include "UiThreadRunner.h"
#include "WBFileTrsMgr.h"

namespace
{
const BYTE kId[16] = {'i', 'd', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd'};
const BYTE kP1[16] = {'p', 'a', 'r', 'e', 'n', 't', '-', '-', '-', '-', '-', '-', '-', '-', '-', '1'};
const BYTE kP2[16] = {'p', 'a', 'r', 'e', 'n', 't', '-', '-', '-', '-', '-', '-', '-', '-', '-', '2'};
} // namespace

// Three lambdas posted from a worker thread each record the thread they run on, and they run only
// when this thread pumps its messages. Every recorded id must therefore equal this thread's id.
TEST(UiThreadRunnerTest, PostsFromAnotherThreadRunOnTheMakersThreadAndDropsAfterDestroy)
{
    CUiThreadRunner runner;
    ASSERT_TRUE(runner.Create());
    std::vector<DWORD> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; i++)
            EXPECT_TRUE(runner.Post([&] { ran.push_back(::GetCurrentThreadId()); }));
    });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return ran.size() == 3; }, 5000));
    for (DWORD id : ran)
        EXPECT_EQ(::GetCurrentThreadId(), id);

    // Work queued when the window goes is released without running; later posts fail.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    EXPECT_TRUE(runner.Post([token, &ran] { ran.push_back(0); }));
    token.reset();
    runner.Destroy();
    EXPECT_TRUE(watch.expired());
    // Once the window is gone, Post reports failure, and the pump below shows that neither the
    // dropped nor the refused work ran.
    EXPECT_FALSE(runner.Post([&] { ran.push_back(0); }));
    PumpFor(50);
    EXPECT_EQ(3u, ran.size());
}

TEST(FileTrsRelayTest, RepliesReachTheTreeOnItsThreadCopiedAndInOrder)
{
    RecordingTree tree;
    CWBFileTrsMgr mgr;
    ASSERT_TRUE(mgr.Create());
    EXPECT_EQ(1, mgr.SetListSink(&tree));
    // Each relay call gets texts and ids that are then overwritten with X. If the manager kept the
    // pointers instead of copying them, the tree would see the X values rather than the expected
    // originals.
    std::thread commandThread([&] {
        // The texts and ids live for the call only, as the command channel's do.
        std::string title = "Plan", path = "/store/plan";
        BYTE id[16], parent[16];
        memcpy(id, kId, 16);
        memcpy(parent, kP1, 16);
        mgr.RelayItemAdded(id, 77, 2, parent, 0, 3, 800, 600, title.c_str(), path.c_str());
        title = "XXXX";
        path = "XXXXXXXXXXX";
        memset(id, 'X', 16);
        memset(parent, 'X', 16);
        // NULL arguments must come through as NULL, which the tree records as the text NULL, and
        // not be turned into empty strings.
        mgr.RelayItemAdded(NULL, 0, 1, NULL, 0, 0, 0, 0, NULL, NULL);
        mgr.RelayItemDeleted(kId);
        mgr.RelayItemDeleted(NULL);
        mgr.RelayItemRenamed(kId, "New name");
        mgr.RelayItemRenamed(NULL, NULL);
        mgr.RelayItemMoved(kId, kP1, kP2);
        mgr.RelayItemMoved(NULL, NULL, NULL);
        std::string list = "list bytes";
        mgr.RelayListData(list.data(), (int)list.size());
        // The second list call passes a live pointer with length zero, expected as an empty text.
        // The third passes NULL, expected as NULL.
        list.assign(list.size(), 'X');
        mgr.RelayListData(list.data(), 0);
        mgr.RelayListData(NULL, 0);
    });
    commandThread.join();
    // Nothing reaches the tree before its own thread runs its messages.
    EXPECT_TRUE(tree.calls.empty());
    // Eleven relay calls were made, so eleven sink calls are expected, in the same order.
    ASSERT_TRUE(PumpUntil([&] { return tree.calls.size() == 11; }, 5000));
    const std::string id(reinterpret_cast<const char*>(kId), 16), p1(reinterpret_cast<const char*>(kP1), 16),
        p2(reinterpret_cast<const char*>(kP2), 16);
    const std::vector<std::string> expected = {
        "added " + id + " 77 2 " + p1 + " 0 3 800 600 Plan /store/plan",
        "added NULL 0 1 NULL 0 0 0 0 NULL NULL",
        "deleted " + id,
        "deleted NULL",
        "renamed " + id + " New name",
        "renamed NULL NULL",
        "moved " + id + " " + p1 + " " + p2,
        "moved NULL NULL NULL",
        "list list bytes",
        "list ",
        "list NULL",
    };
    EXPECT_EQ(expected, tree.calls);
    for (DWORD dwThread : tree.threads)
        EXPECT_EQ(::GetCurrentThreadId(), dwThread);
}

TEST(FileTrsRelayTest, RepliesQueuedAtTearDownNeverReachTheTree)
{
    RecordingTree tree;
    {
        // The manager is destroyed with the posted reply still queued, since nothing pumped before
        // the scope ended. Pumping afterwards must not deliver it.
        CWBFileTrsMgr mgr;
        ASSERT_TRUE(mgr.Create());
        mgr.SetListSink(&tree);
        std::thread commandThread([&] { mgr.RelayItemDeleted(kId); });
        commandThread.join();
    }
    PumpFor(50);
    EXPECT_TRUE(tree.calls.empty());
}

TEST(FileTrsRelayTest, RequestsWithoutFrameOrChannelFailQuietly)
{
    // The manager is never created and has no frame or channel, so every request is expected to
    // report failure.
    CWBFileTrsMgr mgr;
    WBStoredFileItem item = {};
    item.wPageCount = 3;
    item.wAttribute1 = 640;
    item.wAttribute2 = 480;
    item.bAttribute = 1;
    item.pszName = "Deck";
    EXPECT_FALSE(mgr.BrowseAndShare());
    EXPECT_FALSE(mgr.ShareFile("C:\\x.jpg"));
    EXPECT_FALSE(mgr.OpenOrShareFile(kId, "C:\\x.jpg", 0, 1, 0));
    EXPECT_FALSE(mgr.CloseActiveDoc());
    EXPECT_EQ(0, mgr.RenameItem(kId, "n"));
    EXPECT_EQ(0, mgr.DeleteItem(kId));
    EXPECT_EQ(0, mgr.MoveItem(kId, kP1, kP2));
    EXPECT_EQ(0, mgr.NewFolder(kP1, "n"));
    EXPECT_FALSE(mgr.RefreshList());
    // OpenStoredDoc fails but keeps the item anyway; the following checks show how each field maps
    // into the stored record.
    EXPECT_FALSE(mgr.OpenStoredDoc(&item));
    // The record is kept with its attribute words as the page size and its byte as the compress flag.
    EXPECT_EQ(640, mgr.GetStoredItem().sizePage.cx);
    EXPECT_EQ(480, mgr.GetStoredItem().sizePage.cy);
    EXPECT_EQ(1, mgr.GetStoredItem().bCompress);
    EXPECT_EQ(3, mgr.GetStoredItem().nPageCount);
    EXPECT_STREQ("Deck", mgr.GetStoredItem().strTitle);
    CString strTitle("old");
    // The title is overwritten with an empty string, not left as "old".
    mgr.GetDocTitle(&strTitle);
    EXPECT_STREQ("", strTitle);
    // StopAll clears the stored record, so its page count returns to zero.
    mgr.StopAll();
    EXPECT_EQ(0, mgr.GetStoredItem().nPageCount);
}
