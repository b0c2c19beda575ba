// Synchronisation objects over Win32 critical sections, events, mutexes and semaphores.
#include <afxmt.h>

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) : m_hObject(NULL) {}

// A handle is closed only if a derived constructor stored one; CCriticalSection leaves m_hObject
// NULL, so nothing is closed for it here.
CSyncObject::~CSyncObject()
{
    if (m_hObject != NULL)
        ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    // Waits up to dwTimeout milliseconds on m_hObject; WAIT_TIMEOUT and WAIT_FAILED both give
    // FALSE.
    DWORD dwRet = ::WaitForSingleObject(m_hObject, dwTimeout);
    // An abandoned mutex is still acquired by this wait.
    return dwRet == WAIT_OBJECT_0 || dwRet == WAIT_ABANDONED;
}

// No kernel handle is made, so m_hObject stays NULL and all locking goes through m_sect.
CCriticalSection::CCriticalSection() : CSyncObject(NULL)
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

// Blocks until this thread owns the section, so it cannot fail; a thread that already owns it
// enters again and must leave as many times.
BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    // INFINITE takes the blocking path instead of polling.
    if (dwTimeout == INFINITE)
        return Lock();
    // A critical section has no timed wait: try until the time-out has passed.
    ULONGLONG ullStart = ::GetTickCount64();
    // The first 16 failed tries only yield the time slice (Sleep(0)), later ones sleep 1 ms, so
    // short waits stay responsive and long ones stop spinning.
    for (DWORD dwTry = 0;; dwTry++)
    {
        if (::TryEnterCriticalSection(&m_sect))
            return TRUE;
        // The 64-bit tick count does not wrap, so the subtraction is valid; with dwTimeout 0 one
        // failed try returns FALSE at once, and the coarse tick can let a wait run past dwTimeout.
        if (::GetTickCount64() - ullStart >= dwTimeout)
            return FALSE;
        ::Sleep(dwTry < 16 ? 0 : 1);
    }
}

// Must be called by the thread that entered, once per successful Lock.
BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // The arguments swap order here: bManualReset comes before bInitiallyOwn, which sets the
    // initial signalled state.
    m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    // Failure throws, so a constructed CEvent always holds a valid handle.
    if (m_hObject == NULL)
        AfxThrowResourceException();
}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}

// An event has nothing to release; TRUE lets CSingleLock::Unlock mark it as not held.
BOOL CEvent::Unlock()
{
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // With bInitiallyOwn the creating thread owns the mutex and must call Unlock before others can
    // acquire it.
    m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}

BOOL CMutex::Unlock()
{
    // Fails unless the calling thread owns the mutex.
    return ::ReleaseMutex(m_hObject);
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName,
                       LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
    // Creation fails, and so throws, when lInitialCount is outside 0..lMaxCount or lMaxCount is
    // not positive.
    m_hObject = ::CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
    if (m_hObject == NULL)
        AfxThrowResourceException();
}

BOOL CSemaphore::Unlock()
{
    return Unlock(1, NULL);
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount)
{
    // Fails if adding lCount would pass the maximum; lpPrevCount, when given, receives the count
    // before the release.
    return ::ReleaseSemaphore(m_hObject, lCount, lpPrevCount);
}

// The handle is read once here, so pObject must be non-null and must outlive this lock.
CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject->m_hObject), m_bAcquired(FALSE)
{
    if (bInitialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // An acquired lock is not waited on again, so repeated Lock calls do not nest.
    if (!m_bAcquired)
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // m_bAcquired clears only when the object's Unlock succeeds; the result is TRUE whenever the
    // lock is no longer held, including when it never was.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    // Same as the plain Unlock, but forwards the count and previous-count pointer to the object.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}
