// Scoped guards for Win32 resources: a critical-section lock, a kernel handle owner and a socket owner.
#pragma once

// The socket owner needs the Winsock declarations; winsock2.h must come before windows.h, so it is only
// included here when no Winsock header was seen yet (windows.h brings winsock.h along, which suffices).
#ifndef _WINSOCKAPI_
#include <winsock2.h>
#endif
#include <windows.h>

// Holds a critical section for the lifetime of the guard.
class CScopedLock
{
public:
    explicit CScopedLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CScopedLock() { LeaveCriticalSection(&m_cs); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

// Holds a slim reader/writer lock shared (readers) for the lifetime of the guard.
class CScopedSharedLock
{
public:
    explicit CScopedSharedLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockShared(&m_lock); }
    ~CScopedSharedLock() { ReleaseSRWLockShared(&m_lock); }
    CScopedSharedLock(const CScopedSharedLock&) = delete;
    CScopedSharedLock& operator=(const CScopedSharedLock&) = delete;
private:
    SRWLOCK& m_lock;
};

// Holds a slim reader/writer lock exclusively (the writer) for the lifetime of the guard.
class CScopedExclusiveLock
{
public:
    explicit CScopedExclusiveLock(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~CScopedExclusiveLock() { ReleaseSRWLockExclusive(&m_lock); }
    CScopedExclusiveLock(const CScopedExclusiveLock&) = delete;
    CScopedExclusiveLock& operator=(const CScopedExclusiveLock&) = delete;
private:
    SRWLOCK& m_lock;
};

// Owns one resource and frees it when the owner goes: movable, not copyable.  Traits give the type,
// whether a value is empty, and how to free it.
template <class Traits> class TScopedOwner
{
public:
    typedef typename Traits::Type Type;

    TScopedOwner() : m_value(Traits::Empty()) {}
    explicit TScopedOwner(Type value) : m_value(value) {}
    ~TScopedOwner() { Reset(); }
    TScopedOwner(TScopedOwner&& other) noexcept : m_value(other.Release()) {}
    TScopedOwner& operator=(TScopedOwner&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    TScopedOwner(const TScopedOwner&) = delete;
    TScopedOwner& operator=(const TScopedOwner&) = delete;

    Type Get() const { return m_value; }
    bool IsValid() const { return !Traits::IsEmpty(m_value); }
    explicit operator bool() const { return IsValid(); }
    // Gives the resource up without freeing it; the owner is empty afterwards.
    Type Release()
    {
        Type value = m_value;
        m_value = Traits::Empty();
        return value;
    }
    // Frees the resource held (unless it is the one given) and holds the one given.
    void Reset(Type value = Traits::Empty())
    {
        if (!Traits::IsEmpty(m_value) && m_value != value)
            Traits::Free(m_value);
        m_value = value;
    }

private:
    Type m_value;
};

// A kernel handle: NULL and INVALID_HANDLE_VALUE both mean none.
struct ScopedHandleTraits
{
    typedef HANDLE Type;
    static Type Empty() { return NULL; }
    static bool IsEmpty(Type h) { return h == NULL || h == INVALID_HANDLE_VALUE; }
    static void Free(Type h) { CloseHandle(h); }
};

// A socket: INVALID_SOCKET means none.
struct ScopedSocketTraits
{
    typedef SOCKET Type;
    static Type Empty() { return INVALID_SOCKET; }
    static bool IsEmpty(Type s) { return s == INVALID_SOCKET; }
    static void Free(Type s) { closesocket(s); }
};

// Closes its kernel handle with CloseHandle.
typedef TScopedOwner<ScopedHandleTraits> CScopedHandle;
// Closes its socket with closesocket.
typedef TScopedOwner<ScopedSocketTraits> CScopedSocket;
