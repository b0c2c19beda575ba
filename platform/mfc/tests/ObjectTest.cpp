// Run-time classes (derivation, creation by name) and the TRY/CATCH exception macros.
#include <afx.h>
#include <afxcoll.h>

#include <gtest/gtest.h>

namespace
{
// Raised by CShape's constructor and lowered by its destructor, so a test can see that creating by
// name constructs and that delete destroys.
int g_nLiveShapes = 0;
} // namespace

class CShape : public CObject
{
    // DYNAMIC gives a run-time class with no creation function, which is why CreateObject on
    // CShape returns nullptr.
    DECLARE_DYNAMIC(CShape)
public:
    CShape() { g_nLiveShapes++; }
    ~CShape() override { g_nLiveShapes--; }
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    // DYNCREATE adds a creation function that uses the default constructor, so the class can be
    // made from its name.
    DECLARE_DYNCREATE(CCircle)
public:
    // -1 shows that a created object went through the default constructor and its member
    // initializers.
    int m_nRadius = -1;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape
{
    // SERIAL makes the class creatable and serializable, and gives it the schema number 3 from
    // IMPLEMENT_SERIAL.
    DECLARE_SERIAL(CSquare)
};
IMPLEMENT_SERIAL(CSquare, CShape, 3)

TEST(RuntimeClass, NamesSizesAndSchemas)
{
    EXPECT_STREQ("CCircle", RUNTIME_CLASS(CCircle)->m_lpszClassName);
    EXPECT_EQ((int)sizeof(CCircle), RUNTIME_CLASS(CCircle)->m_nObjectSize);
    // Classes declared without SERIAL carry 0xFFFF as their schema; only CSquare carries a number
    // of its own.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CShape)->m_wSchema);
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCircle)->m_wSchema);
    EXPECT_EQ(3u, RUNTIME_CLASS(CSquare)->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(CShape), RUNTIME_CLASS(CSquare)->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CObject), RUNTIME_CLASS(CShape)->m_pBaseClass);
}

// IsKindOf walks m_pBaseClass upward from the object's class: a CCircle matches CShape and
// CObject, but not its sibling CSquare.
TEST(RuntimeClass, IsKindOfFollowsTheBaseChain)
{
    CCircle circle;
    CSquare square;
    const CObject* pOb = &circle;
    EXPECT_EQ(RUNTIME_CLASS(CCircle), pOb->GetRuntimeClass());
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(pOb->IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(circle.IsSerializable());
    EXPECT_TRUE(square.IsSerializable());

    CObList list;
    // CObList and CPtrList are separate classes, neither derived from the other.
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObList)));
    EXPECT_FALSE(list.IsKindOf(RUNTIME_CLASS(CPtrList)));
}

TEST(RuntimeClass, CreatesObjectsByName)
{
    // The lookup matches m_lpszClassName exactly: a name in another case, an unknown name and a
    // null pointer all give nullptr.
    EXPECT_EQ(RUNTIME_CLASS(CCircle), CRuntimeClass::FromName("CCircle"));
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CObList), CRuntimeClass::FromName("CObList"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("ccircle"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
    // A class without a creation function cannot be made, even though it has a run-time class.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());

    int nBefore = g_nLiveShapes;
    CObject* pOb = CRuntimeClass::CreateObject("CCircle");
    ASSERT_NE(nullptr, pOb);
    EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(-1, static_cast<CCircle*>(pOb)->m_nRadius);
    EXPECT_EQ(nBefore + 1, g_nLiveShapes);
    delete pOb;
    EXPECT_EQ(nBefore, g_nLiveShapes);

    CObject* pSquare = RUNTIME_CLASS(CSquare)->CreateObject();
    ASSERT_NE(nullptr, pSquare);
    EXPECT_EQ(RUNTIME_CLASS(CSquare), pSquare->GetRuntimeClass());
    delete pSquare;
}

// An exception that counts its instances, to see who deletes it.
class CCountedException : public CException
{
public:
    // Instances are made with new and thrown by pointer, so the count shows exactly when the
    // object is deleted.
    static int s_nLive;
    CCountedException() { s_nLive++; }
    ~CCountedException() override { s_nLive--; }
};
int CCountedException::s_nLive = 0;

TEST(Exceptions, CatchDeletesTheExceptionOnce)
{
    int nCaught = 0;
    // The object stays alive inside the handler, and END_CATCH deletes it once the handler is
    // done.
    TRY
    {
        THROW(new CCountedException);
    }
    CATCH(CCountedException, e)
    {
        EXPECT_EQ(1, CCountedException::s_nLive);
        nCaught++;
    }
    END_CATCH
    EXPECT_EQ(1, nCaught);
    EXPECT_EQ(0, CCountedException::s_nLive);

    // Deleting it inside the handler, as code written for C++ try/catch does, is not a double delete.
    TRY
    {
        THROW(new CCountedException);
    }
    // Delete() inside the handler releases the object, and END_CATCH_ALL must not delete it a
    // second time; the count stays 0.
    CATCH_ALL(e)
    {
        e->Delete();
        EXPECT_EQ(0, CCountedException::s_nLive);
    }
    END_CATCH_ALL
    EXPECT_EQ(0, CCountedException::s_nLive);
}

TEST(Exceptions, ThrowLastPassesTheExceptionOn)
{
    int nOuter = 0;
    // The inner handlers are tried in order: CFileException does not match,
    // AND_CATCH(CArchiveException) does, and THROW_LAST passes that same object to the outer CATCH
    // instead of deleting it.
    TRY{TRY{AfxThrowArchiveException(CArchiveException::badClass, "a.vwb");
}
CATCH(CFileException, e)
{
    ADD_FAILURE() << "wrong handler";
}
AND_CATCH(CArchiveException, e)
{
    EXPECT_EQ(CArchiveException::badClass, e->m_cause);
    THROW_LAST();
}
END_CATCH
}
CATCH(CException, e)
{
    nOuter++;
    // The outer handler catches by base class, yet receives the inner object, with its file name
    // still set.
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
    EXPECT_STREQ("a.vwb", static_cast<CArchiveException*>(e)->m_strFileName);
    char sz[256];
    // The message is built from the cause and includes the file name.
    EXPECT_TRUE(e->GetErrorMessage(sz, sizeof sz));
    EXPECT_NE(nullptr, strstr(sz, "a.vwb"));
}
END_CATCH
EXPECT_EQ(1, nOuter);
}
