// The end of a pass against the records of that pass: the play thread's look at the end is held while the
// read thread queues the whole pass and marks its end, the widest form of the race between the two threads.
#include "VReader.h"
#include "RecFixture.h"
#include "TapeLibs.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// A reader whose play thread, once armed, finds the end not reached yet and answers so only after the read
// thread has marked it (bounded wait).
class HeldLookReader : public VReader
{
public:
    explicit HeldLookReader(Collector* pCollector) : VReader(Collector::Callback, pCollector) {}
    ~HeldLookReader() override { Close(); }

    std::atomic<bool> bArmed{false};
    std::atomic<bool> bHolding{false};
    std::atomic<int> nHeld{0};

protected:
    BOOL IsEndOfFile() override
    {
        BOOL bEnd = VReader::IsEndOfFile();
        if (bEnd || !bArmed.exchange(false))
            return bEnd;
        bHolding = true;
        for (int i = 0; i < 2000 && !VReader::IsEndOfFile(); i++)
            Sleep(5);
        nHeld++;
        bHolding = false;
        return bEnd;
    }
};
} // namespace

TEST(ReaderEndTest, ThePassMarkedEndedWhileThePlayThreadLooksComesBeforeItsEnd)
{
    Fixture f;
    f.streams = {{3, "v"}};
    const size_t kRecords = 6;
    for (size_t i = 0; i < kRecords; i++)
        f.records.push_back({3, 1, 0, std::string(100 + i, (char)('a' + i))});
    TempDir dir;
    const std::string strPath = dir.File("held.vrf");
    ASSERT_TRUE(WriteWholeFile(strPath, f.Build()));

    Collector collector;
    HeldLookReader reader(&collector);
    ASSERT_TRUE(reader.Open(strPath.c_str()));
    for (int nPass = 1; nPass <= 3; nPass++)
    {
        // From the second pass on, the play thread's look at the end is held from before the Play on.
        if (nPass > 1)
        {
            reader.bArmed = true;
            for (int i = 0; i < 2000 && !reader.bHolding; i++)
                Sleep(5);
            ASSERT_TRUE(reader.bHolding) << "pass " << nPass;
        }
        reader.Play();
        ASSERT_TRUE(collector.WaitForEnd(nPass)) << "pass " << nPass;
        EXPECT_EQ(nPass - 1, reader.nHeld.load()) << "pass " << nPass;
        ASSERT_EQ(kRecords * nPass, collector.Count()) << "the end came ahead of the records of pass " << nPass;
    }
    EXPECT_TRUE(reader.Close());
}
