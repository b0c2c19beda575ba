// The pages' script error handler: a bare IDispatch that answers only for IUnknown and IDispatch, ends at its
// last Release, has no type information, and runs its target's callback for member 0 only when it has both.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <objidl.h>

#include <utility>
#include <vector>

#include "WebEventSink.h"

namespace
{
// A sink whose end is seen: its storage is noted when it is deleted.
class CWatchedSink : public CWebEventSink
{
public:
    // No target, no callback and a zero value, like the sinks the pages make, which the invoke
    // test shows never call back.
    CWatchedSink() : CWebEventSink(NULL, NULL, 0) {}
    // Class-level new and delete, so deleting a CWatchedSink at its last Release passes through
    // the operator delete below and is recorded.
    static void* operator new(size_t n) { return ::operator new(n); }
    static void operator delete(void* p)
    {
        s_deleted.push_back(p);
        ::operator delete(p);
    }
    // Shared by every CWatchedSink, so a test that reads it clears it first.
    static std::vector<void*> s_deleted;
};
std::vector<void*> CWatchedSink::s_deleted;

// What the callback received, call by call.
class CErrorTarget : public CWebEventSinkTarget
{
public:
    void OnError(DWORD dwValue, VARIANT* pResult) { m_calls.push_back(std::make_pair(dwValue, pResult)); }
    std::vector<std::pair<DWORD, VARIANT*>> m_calls;
};
// The target's member is cast to the sink's callback type; CreateWebEventSink receives it together
// with the target and calls it for member 0.
const CWebEventSink::Callback kOnError = static_cast<CWebEventSink::Callback>(&CErrorTarget::OnError);

// Calls a member with no arguments, no exception info and no argument-error index.
HRESULT InvokeMember(IDispatch* pDisp, DISPID id, VARIANT* pResult)
{
    DISPPARAMS params = {NULL, NULL, 0, 0};
    return pDisp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, pResult, NULL, NULL);
}
} // namespace

TEST(WebEventSinkTest, AnswersOnlyForIUnknownAndIDispatch)
{
    CWebEventSink* pSink = CreateWebEventSink(NULL, NULL, 0);
    ASSERT_TRUE(pSink != NULL);
    // The first AddRef returns 1, so creation leaves the count at zero and the caller takes the
    // first reference.
    EXPECT_EQ(1u, pSink->AddRef()) << "a new sink holds no reference";
    struct Case
    {
        const char* pszName;
        const IID* pIid;
        HRESULT hr;
    } cases[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"IClassFactory", &IID_IClassFactory, E_NOINTERFACE},
        {"IStream", &IID_IStream, E_NOINTERFACE},
        {"IConnectionPointContainer", &IID_IConnectionPointContainer, E_NOINTERFACE},
        {"IPersist", &IID_IPersist, E_NOINTERFACE},
    };
    for (const Case& c : cases)
    {
        // Seeded with a non-null value so the test can see that a refusal writes NULL instead of
        // leaving the pointer alone.
        void* pv = (void*)&c; // anything but NULL
        EXPECT_EQ(c.hr, pSink->QueryInterface(*c.pIid, &pv)) << c.pszName;
        if (c.hr == S_OK)
        {
            // IUnknown and IDispatch both come back as the same IDispatch pointer.
            EXPECT_EQ((void*)static_cast<IDispatch*>(pSink), pv) << c.pszName;
            EXPECT_EQ(1u, ((IUnknown*)pv)->Release()) << c.pszName << ": the answer took one reference";
        }
        else
        {
            EXPECT_EQ(nullptr, pv) << c.pszName;
            // AddRef reaching 2 shows the count was still 1 after the refusal.
            EXPECT_EQ(2u, pSink->AddRef()) << c.pszName << ": a refusal takes no reference";
            EXPECT_EQ(1u, pSink->Release());
        }
    }
    // A NULL out pointer is refused before any interface check.
    EXPECT_EQ(E_POINTER, pSink->QueryInterface(IID_IDispatch, NULL));
    // The count returns to zero and the sink ends.
    EXPECT_EQ(0u, pSink->Release());
}

TEST(WebEventSinkTest, TheLastReleaseDeletesTheSink)
{
    CWatchedSink::s_deleted.clear();
    CWatchedSink* pSink = new CWatchedSink;
    EXPECT_EQ(1u, pSink->AddRef());
    EXPECT_EQ(2u, pSink->AddRef());
    EXPECT_EQ(1u, pSink->Release());
    EXPECT_TRUE(CWatchedSink::s_deleted.empty()) << "still held";
    EXPECT_EQ(0u, pSink->Release());
    // The sink is deleted exactly once, at its own address.
    EXPECT_EQ(std::vector<void*>{(void*)pSink}, CWatchedSink::s_deleted);
}

TEST(WebEventSinkTest, HasNoTypeInformationAndFillsNoNames)
{
    CWebEventSink* pSink = CreateWebEventSink(NULL, NULL, 0);
    ASSERT_TRUE(pSink != NULL);
    pSink->AddRef();
    // A sentinel that is not checked afterwards; only the E_NOTIMPL result is.
    UINT nCount = 7;
    EXPECT_EQ(E_NOTIMPL, pSink->GetTypeInfoCount(&nCount));
    ITypeInfo* pInfo = NULL;
    EXPECT_EQ(E_NOTIMPL, pSink->GetTypeInfo(0, LOCALE_USER_DEFAULT, &pInfo));
    EXPECT_EQ(nullptr, pInfo);
    wchar_t szName[] = L"onerror";
    LPOLESTR names[] = {szName};
    DISPID id = 1234;
    // The call returns S_OK but assigns no ID, so id keeps the 1234 it had.
    EXPECT_EQ(S_OK, pSink->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    EXPECT_EQ(1234, id);
    pSink->Release();
}

TEST(WebEventSinkTest, MemberZeroCallsBackOnlyWithATargetAndACallback)
{
    CErrorTarget target;
    struct Case
    {
        const char* pszCase;
        bool bTarget;
        bool bCallback;
        DISPID id;
        bool bCalled;
    } cases[] = {
        {"member 0 with both", true, true, 0, true},
        {"member 1", true, true, 1, false},
        {"an unknown member", true, true, DISPID_UNKNOWN, false},
        {"no target", false, true, 0, false},
        {"no callback", true, false, 0, false},
        {"neither, as the pages make it", false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        target.m_calls.clear();
        // The value 77 is passed through to the callback as its DWORD argument.
        CWebEventSink* pSink = CreateWebEventSink(c.bTarget ? &target : NULL, c.bCallback ? kOnError : NULL, 77);
        ASSERT_TRUE(pSink != NULL) << c.pszCase;
        pSink->AddRef();
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(S_OK, InvokeMember(pSink, c.id, &result)) << c.pszCase;
        if (c.bCalled)
            EXPECT_EQ((std::vector<std::pair<DWORD, VARIANT*>>{std::make_pair(77ul, &result)}), target.m_calls)
                << c.pszCase;
        else
            EXPECT_TRUE(target.m_calls.empty()) << c.pszCase;
        // Each sink ends within its case when its only reference is released.
        EXPECT_EQ(0u, pSink->Release()) << c.pszCase;
    }
}
