// Tests of the scoped guards: the lock is held for the guard's scope, the owners free exactly once.
#include "ScopedGuards.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Whether another thread can take the critical section now.
bool FreeForOtherThread(CRITICAL_SECTION& cs)
{
    // The probe lives on this stack and reaches the thread through its parameter; it stays valid
    // because the function waits for the thread to end before it returns.
    struct Probe
    {
        CRITICAL_SECTION* pcs;
        bool bTook;
    } probe = {&cs, false};
    // A separate thread is needed because the thread that owns the section may enter it again, so
    // TryEnterCriticalSection from the owner would always succeed.
    HANDLE h = CreateThread(
        NULL, 0,
        [](LPVOID p) -> DWORD {
            Probe* pProbe = static_cast<Probe*>(p);
            // A successful try is undone at once, so the probe leaves the section as it found it.
            pProbe->bTook = TryEnterCriticalSection(pProbe->pcs) != FALSE;
            if (pProbe->bTook)
                LeaveCriticalSection(pProbe->pcs);
            return 0;
        },
        &probe, 0, NULL);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    return probe.bTook;
}

// What the typed tests need of each owner: a fresh resource and whether a raw value is still open.
struct HandleKind
{
    typedef CScopedHandle Owner;
    static HANDLE Open() { return CreateEventA(NULL, TRUE, FALSE, NULL); }
    // GetHandleInformation fails on a closed handle, which is how an open handle is told from a
    // closed one.
    static bool IsOpen(HANDLE h)
    {
        DWORD dwFlags = 0;
        return GetHandleInformation(h, &dwFlags) != FALSE;
    }
    static void Close(HANDLE h) { CloseHandle(h); }
};

struct SocketKind
{
    typedef CScopedSocket Owner;
    static SOCKET Open() { return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }
    static bool IsOpen(SOCKET s)
    {
        int nType = 0;
        int nLen = sizeof(nType);
        // getsockopt fails on a closed socket, so reading SO_TYPE shows whether the socket is
        // still open.
        return getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&nType), &nLen) == 0;
    }
    static void Close(SOCKET s) { closesocket(s); }
};

template <class Kind> class ScopedOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA wsa;
        // Winsock must be started before socket() is called in the socket cases; each typed test
        // starts it and cleans it up on its own.
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
    }
    void TearDown() override { WSACleanup(); }
};
typedef ::testing::Types<HandleKind, SocketKind> OwnerKinds;
TYPED_TEST_SUITE(ScopedOwnerTest, OwnerKinds);
} // namespace

TEST(ScopedLock, HoldsTheSectionForItsScopeOnly)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    {
        CScopedLock lock(cs);
        EXPECT_FALSE(FreeForOtherThread(cs));
        {
            CScopedLock again(cs); // the owning thread may enter again
            EXPECT_FALSE(FreeForOtherThread(cs));
        }
        EXPECT_FALSE(FreeForOtherThread(cs)) << "the inner guard left only its own entry";
    }
    // Another thread can enter the section only after both guards have gone.
    EXPECT_TRUE(FreeForOtherThread(cs));
    DeleteCriticalSection(&cs);
}

TEST(ScopedHandle, NullAndInvalidHandleValueAreEmpty)
{
    const HANDLE empties[] = {NULL, INVALID_HANDLE_VALUE};
    for (HANDLE h : empties)
    {
        CScopedHandle owner(h);
        EXPECT_FALSE(owner.IsValid());
        EXPECT_FALSE(bool(owner));
        EXPECT_EQ(h, owner.Get()) << "an empty value is kept as given, so callers can compare it";
    }
    // A default-constructed handle owner holds NULL.
    EXPECT_EQ(NULL, CScopedHandle().Get());
}

TEST(ScopedSocket, InvalidSocketIsEmpty)
{
    CScopedSocket owner;
    EXPECT_FALSE(owner.IsValid());
    EXPECT_EQ(INVALID_SOCKET, owner.Get());
    // Releasing an empty owner returns INVALID_SOCKET and leaves it empty.
    EXPECT_EQ(INVALID_SOCKET, owner.Release());
}

TYPED_TEST(ScopedOwnerTest, ClosesWhatItHoldsWhenItGoes)
{
    auto raw = TypeParam::Open();
    ASSERT_TRUE(TypeParam::IsOpen(raw));
    {
        typename TypeParam::Owner owner(raw);
        EXPECT_TRUE(owner.IsValid());
        EXPECT_EQ(raw, owner.Get());
        EXPECT_TRUE(TypeParam::IsOpen(raw));
    }
    // The owner closed the resource when it left its scope.
    EXPECT_FALSE(TypeParam::IsOpen(raw));
}

TYPED_TEST(ScopedOwnerTest, ReleaseGivesTheResourceUpWithoutClosingIt)
{
    auto raw = TypeParam::Open();
    {
        typename TypeParam::Owner owner(raw);
        EXPECT_EQ(raw, owner.Release());
        EXPECT_FALSE(owner.IsValid());
    }
    // After Release the owner closes nothing, so the test closes the resource itself.
    EXPECT_TRUE(TypeParam::IsOpen(raw));
    TypeParam::Close(raw);
}

TYPED_TEST(ScopedOwnerTest, ResetClosesTheOldAndHoldsTheNew)
{
    auto first = TypeParam::Open();
    auto second = TypeParam::Open();
    typename TypeParam::Owner owner(first);
    owner.Reset(second);
    EXPECT_FALSE(TypeParam::IsOpen(first));
    EXPECT_TRUE(TypeParam::IsOpen(second));
    EXPECT_EQ(second, owner.Get());
    owner.Reset(second); // the same value again: kept, not closed
    EXPECT_TRUE(TypeParam::IsOpen(second));
    // Reset with no argument closes what the owner holds and leaves it empty.
    owner.Reset();
    EXPECT_FALSE(TypeParam::IsOpen(second));
    EXPECT_FALSE(owner.IsValid());
}

TYPED_TEST(ScopedOwnerTest, MovingHandsOverWithoutClosing)
{
    auto raw = TypeParam::Open();
    typename TypeParam::Owner from(raw);
    typename TypeParam::Owner to(std::move(from));
    // The moved-from owner is left empty, so only one owner holds raw and it is not closed by the
    // move.
    EXPECT_FALSE(from.IsValid());
    EXPECT_EQ(raw, to.Get());
    EXPECT_TRUE(TypeParam::IsOpen(raw));

    // Move assignment closes what the target held before.
    auto other = TypeParam::Open();
    typename TypeParam::Owner target(other);
    target = std::move(to);
    EXPECT_FALSE(TypeParam::IsOpen(other));
    EXPECT_TRUE(TypeParam::IsOpen(raw));
    EXPECT_FALSE(to.IsValid());
    target.Reset();
    // target received raw through the move, so its Reset closes raw, once.
    EXPECT_FALSE(TypeParam::IsOpen(raw));
}
