// CArchive against golden bytes written by hand from MFC's archive format: primitive values, counts, string
// length prefixes, object lists with class tags, object references, NULL entries and the index counter.
#include "TempDir.h"
#include "TestFiles.h"

#include <afxcoll.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

// Stores one byte then one little-endian DWORD, five bytes of data in all, which the golden images
// below spell out after each new object's tag.
class CArcItem : public CObject
{
    DECLARE_SERIAL(CArcItem)
public:
    CArcItem() {}
    CArcItem(BYTE type, DWORD id) : m_type(type), m_id(id) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_type << m_id;
        else
            ar >> m_type >> m_id;
    }
    BYTE m_type = 0;
    DWORD m_id = 0;
};
// Schema 0 shows up as the u16 0 after the new-class tag.
IMPLEMENT_SERIAL(CArcItem, CObject, 0)

class CArcMark : public CArcItem
{
    DECLARE_SERIAL(CArcMark)
public:
    CArcMark() {}
    CArcMark(BYTE type, DWORD id) : CArcItem(type, id) {}
};
// Schema 2 is written after CArcMark's new-class tag; the class is named on its own, not through
// its base.
IMPLEMENT_SERIAL(CArcMark, CArcItem, 2)

class CArcEmpty : public CObject
{
    // Has no Serialize override, so its objects write no data bytes and appear in an archive as
    // tags only.
    DECLARE_SERIAL(CArcEmpty)
};
IMPLEMENT_SERIAL(CArcEmpty, CObject, 0)

class CArcPlain : public CObject
{
    // Can be created by name but is not serializable, and the archive refuses it both when writing
    // and when reading.
    DECLARE_DYNCREATE(CArcPlain)
};
IMPLEMENT_DYNCREATE(CArcPlain, CObject)

namespace
{
// Little-endian byte image, written field by field.
struct Bytes
{
    // Bytes in the order they are appended.
    std::vector<BYTE> v;
    Bytes& u8(BYTE b)
    {
        v.push_back(b);
        return *this;
    }
    // Low byte first: u16(0x3456) appends 56 then 34.
    Bytes& u16(WORD w) { return u8((BYTE)w).u8((BYTE)(w >> 8)); }
    // u32(0x01020304) appends 04 03 02 01.
    Bytes& u32(DWORD d) { return u16((WORD)d).u16((WORD)(d >> 16)); }
    // Appends the characters without a length or a terminator, since the archive format writes
    // lengths separately.
    Bytes& str(const char* s)
    {
        while (*s)
            u8((BYTE)*s++);
        return *this;
    }
    Bytes& fill(size_t n, BYTE b)
    {
        v.insert(v.end(), n, b);
        return *this;
    }
};

// Both values are negative, so they cannot be confused with an archive exception cause.
const int kNoException = -1;
const int kOtherException = -2;

class ArchiveTest : public testing::Test
{
protected:
    TempDir m_dir;
    // One file per test, overwritten by each Store and Load call.
    std::string m_path = m_dir.File("archive.bin");

    // The inner scope ends the archive before the file closes, and the result is the bytes that
    // reached the disk.
    std::vector<BYTE> Store(const std::function<void(CArchive&)>& f)
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(ar.IsStoring());
            EXPECT_FALSE(ar.IsLoading());
            EXPECT_EQ(&file, ar.GetFile());
            f(ar);
            // Close writes the archive's buffered bytes out before the file is closed; without it
            // the file can miss its tail.
            ar.Close();
        }
        file.Close();
        return ReadFileBytes(m_path);
    }

    // Runs f on a loading archive over the bytes; returns the archive exception's cause, kNoException or
    // kOtherException.
    int Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& f)
    {
        // Replaces the file with the given bytes before opening it for reading.
        WriteWholeFile(m_path, std::string(bytes.begin(), bytes.end()));
        CFile file(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        try
        {
            f(ar);
        }
        catch (CArchiveException* e)
        {
            int cause = e->m_cause;
            // MFC exceptions are thrown as heap pointers and freed with Delete.
            e->Delete();
            return cause;
        }
        catch (CException* e)
        {
            e->Delete();
            return kOtherException;
        }
        // A test that expects endOfFile reads past the data on purpose so that an exception tells
        // it all bytes were consumed.
        return kNoException;
    }
};

// Deletes each distinct object of a loaded list once.
void DeleteObjects(CObList& list)
{
    // References make one pointer appear several times in a loaded list; the set deletes each
    // object once. A NULL entry ends up as nullptr, whose delete does nothing.
    std::set<CObject*> owned;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        owned.insert(list.GetNext(pos));
    for (CObject* p : owned)
        delete p;
    list.RemoveAll();
}

std::vector<CObject*> Items(CObList& list)
{
    std::vector<CObject*> v;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        v.push_back(list.GetNext(pos));
    return v;
}
} // namespace

TEST_F(ArchiveTest, PrimitiveValues)
{
    Bytes golden;
    // -2 as a LONG is FFFFFFFE, -1 as a short is FFFF, a char takes one byte, and an unsigned
    // takes four.
    golden.u8(0x12).u16(0x3456).u32(0xFFFFFFFE).u32(0x89ABCDEF).u32(7).u16(0xFFFF).u8('A').u32(0x01020304);
    golden.u32(0x3FC00000);                 // 1.5f
    // A double is written low DWORD first: 2.25 is 0x4002000000000000.
    golden.u32(0).u32(0x40020000);          // 2.25
    golden.u32(0xFFFFFFFD).u32(0xFFFFFFFF); // -3 as 64 bits
    EXPECT_EQ(golden.v, Store([](CArchive& ar) {
                  ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << (int)7 << (short)-1
                     << 'A' << (unsigned)0x01020304 << 1.5f << 2.25 << (LONGLONG)-3;
              }));

    // The reads take exactly the golden bytes, so the extra read after them must throw endOfFile.
    EXPECT_EQ(CArchiveException::endOfFile, Load(golden.v, [](CArchive& ar) {
                  BYTE b;
                  WORD w;
                  LONG l;
                  DWORD dw;
                  int i;
                  short s;
                  char ch;
                  unsigned u;
                  float f;
                  double d;
                  LONGLONG ll;
                  ar >> b >> w >> l >> dw >> i >> s >> ch >> u >> f >> d >> ll;
                  EXPECT_EQ(0x12, b);
                  EXPECT_EQ(0x3456, w);
                  EXPECT_EQ(-2, l);
                  EXPECT_EQ(0x89ABCDEFu, dw);
                  EXPECT_EQ(7, i);
                  EXPECT_EQ(-1, s);
                  EXPECT_EQ('A', ch);
                  EXPECT_EQ(0x01020304u, u);
                  EXPECT_EQ(1.5f, f);
                  EXPECT_EQ(2.25, d);
                  EXPECT_EQ(-3, ll);
                  ar >> b; // past the end
              }));
}

TEST_F(ArchiveTest, CountsAtTheirBoundaries)
{
    // Counts below 0xFFFF take one u16. 0xFFFF is the escape, so 0xFFFF and above take FFFF then a
    // u32: 0x10000 becomes FF FF 00 00 01 00.
    const DWORD counts[] = {0, 1, 0xFFFE, 0xFFFF, 0x10000, 0xFFFFFFFF};
    Bytes golden;
    golden.u16(0).u16(1).u16(0xFFFE);
    golden.u16(0xFFFF).u32(0xFFFF);
    golden.u16(0xFFFF).u32(0x10000);
    golden.u16(0xFFFF).u32(0xFFFFFFFF);
    EXPECT_EQ(golden.v, Store([&](CArchive& ar) {
                  for (DWORD n : counts)
                      ar.WriteCount(n);
              }));
    EXPECT_EQ(kNoException, Load(golden.v, [&](CArchive& ar) {
                  for (DWORD n : counts)
                      EXPECT_EQ(n, ar.ReadCount());
              }));
}

TEST_F(ArchiveTest, StringLengthPrefixes)
{
    struct Case
    {
        UINT nLen;
        std::vector<BYTE> prefix;
    };
    // Up to 254 fits the one-byte prefix. A byte of 0xFF escapes to a u16, and a u16 of 0xFFFF
    // escapes to a u32. 256 is FF then 00 01, and 70000 is 0x11170 in the u32.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE in the u16 field is the Unicode marker, so 65534 takes the u32 form.
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLen);
        // nLen copies of 'a', so the bytes after the prefix are known.
        CString s('a', (int)c.nLen);
        if (c.nLen > 2)
        {
            s.SetAt(0, '\xD6'); // a double-byte character travels as its two bytes
            s.SetAt(1, '\xD0');
        }
        std::vector<BYTE> golden = c.prefix;
        // The characters follow the prefix with no terminator.
        golden.insert(golden.end(), (LPCSTR)s, (LPCSTR)s + c.nLen);
        EXPECT_EQ(golden, Store([&](CArchive& ar) { ar << s; }));
        EXPECT_EQ(kNoException, Load(golden, [&](CArchive& ar) {
                      // Starts non-empty, so the load must replace the old contents rather than
                      // append to them.
                      CString loaded("old");
                      ar >> loaded;
                      EXPECT_EQ(s.GetLength(), loaded.GetLength());
                      EXPECT_TRUE(s == loaded);
                  }));
    }
}

TEST_F(ArchiveTest, UnicodeStringsAreConvertedOnReading)
{
    Bytes golden;
    // The bytes FF FE FF mark a Unicode string, followed by its length in characters as a one-byte
    // prefix, then one u16 per character. Reading it into a narrow CString turns the second unit
    // into the two bytes the test expects.
    golden.u8(0xFF).u16(0xFFFE).u8(2).u16('A').u16(0x4E2D); // "A中" as UTF-16
    // b starts as "x", so an empty Unicode string must clear it.
    golden.u8(0xFF).u16(0xFFFE).u8(0);                      // an empty one
    // A plain prefix after the Unicode ones must read as before, so the marker does not carry over
    // to the next string.
    golden.u8(3).str("abc");                                // an ANSI one after them
    EXPECT_EQ(kNoException, Load(golden.v, [](CArchive& ar) {
                  CString a, b("x"), c;
                  ar >> a >> b >> c;
                  EXPECT_STREQ("A\xD6\xD0", (LPCSTR)a);
                  EXPECT_TRUE(b.IsEmpty());
                  EXPECT_STREQ("abc", (LPCSTR)c);
              }));
}

TEST_F(ArchiveTest, TruncatedAndOversizedStrings)
{
    // A length of 5 with only two bytes behind it runs out of data.
    EXPECT_EQ(CArchiveException::endOfFile, Load(Bytes().u8(5).str("ab").v, [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }));
    // A length of 2 GB with nothing behind it ends with endOfFile, not with an allocation of that size.
    EXPECT_EQ(CArchiveException::endOfFile,
              Load(Bytes().u8(0xFF).u16(0xFFFF).u32(0x7FFFFFF0).str("xy").v, [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }));
    // A length no CString can hold is refused at once.
    EXPECT_EQ(CArchiveException::generic,
              Load(Bytes().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0).str("xy").v, [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }));
}

TEST_F(ArchiveTest, ObjectListsWithClassTagsReferencesAndNulls)
{
    // a1 and a2 go into list1 twice each, so the second writes become references.
    CArcItem a1(1, 0x11223344), a2(2, 0x55), a3(5, 0x88);
    CArcMark b1(3, 0x66), b2(4, 0x77);
    CObList list1, list2;
    list1.AddTail(&a1);
    list1.AddTail(&a2);
    list1.AddTail((CObject*)NULL);
    list1.AddTail(&a1);
    list1.AddTail(&b1);
    list1.AddTail(&a2);
    list2.AddTail(&b2);
    list2.AddTail(&a3);

    Bytes golden;
    // Six entries fit a u16 count.
    golden.u16(6);                                    // first list: 6 entries
    // A new class is 0xFFFF, the schema, the name length and the name. The class takes index 1 and
    // its first object takes 2; classes and objects share one counter.
    golden.u16(0xFFFF).u16(0).u16(8).str("CArcItem"); // new class: index 1
    golden.u8(1).u32(0x11223344);                     //   a1: index 2
    // A known class is 0x8000 plus its index, followed by the new object's data.
    golden.u16(0x8000 | 1).u8(2).u32(0x55);           // class 1 again; a2: index 3
    // NULL is written as the tag 0 with no data.
    golden.u16(0);                                    // NULL
    // A repeated object is its index without the high bit and with no data.
    golden.u16(2);                                    // a1 again
    golden.u16(0xFFFF).u16(2).u16(8).str("CArcMark"); // new class, schema 2: index 4
    golden.u8(3).u32(0x66);                           //   b1: index 5
    golden.u16(3);                                    // a2 again
    // The counter belongs to the archive, so list2's objects go on from index 6.
    golden.u16(2);                                    // second list: the counter goes on
    golden.u16(0x8000 | 4).u8(4).u32(0x77);           // b2: index 6
    golden.u16(0x8000 | 1).u8(5).u32(0x88);           // a3: index 7
    // b2 was already written in list2, so on its own it is just the reference 6.
    golden.u16(6).u16(0);                             // b2 and NULL written alone

    EXPECT_EQ(golden.v, Store([&](CArchive& ar) {
                  list1.Serialize(ar);
                  list2.Serialize(ar);
                  ar << (const CObject*)&b2 << (const CObject*)NULL;
              }));

    CObList loaded1, loaded2;
    CObject* pSingle = NULL;
    // Starts non-NULL to prove that loading a NULL tag overwrites it.
    CObject* pNull = &a1;
    EXPECT_EQ(kNoException, Load(golden.v, [&](CArchive& ar) {
                  loaded1.Serialize(ar);
                  loaded2.Serialize(ar);
                  ar >> pSingle >> pNull;
              }));
    std::vector<CObject*> v1 = Items(loaded1), v2 = Items(loaded2);
    ASSERT_EQ(6u, v1.size());
    ASSERT_EQ(2u, v2.size());
    ASSERT_NE(nullptr, v1[0]);
    EXPECT_EQ(RUNTIME_CLASS(CArcItem), v1[0]->GetRuntimeClass());
    EXPECT_EQ(0x11223344u, static_cast<CArcItem*>(v1[0])->m_id);
    EXPECT_EQ(2, static_cast<CArcItem*>(v1[1])->m_type);
    EXPECT_EQ(nullptr, v1[2]);
    EXPECT_EQ(v1[0], v1[3]); // references give the same object
    EXPECT_EQ(RUNTIME_CLASS(CArcMark), v1[4]->GetRuntimeClass());
    EXPECT_EQ(0x66u, static_cast<CArcItem*>(v1[4])->m_id);
    EXPECT_EQ(v1[1], v1[5]);
    EXPECT_EQ(RUNTIME_CLASS(CArcMark), v2[0]->GetRuntimeClass());
    EXPECT_EQ(0x77u, static_cast<CArcItem*>(v2[0])->m_id);
    EXPECT_EQ(0x88u, static_cast<CArcItem*>(v2[1])->m_id);
    // The object read on its own is the very one loaded into list2.
    EXPECT_EQ(v2[0], pSingle);
    EXPECT_EQ(nullptr, pNull);
    // Loaded objects are new heap objects owned by the test.
    DeleteObjects(loaded1);
    DeleteObjects(loaded2);
}

TEST_F(ArchiveTest, BigIndexesUseTheLongTags)
{
    // 0x7FFE objects without data take indexes 2..0x7FFF after their class (1).
    const int nEmpty = 0x7FFE;
    // 0x7FFE objects sit in one heap array rather than as separate locals.
    std::unique_ptr<CArcEmpty[]> empties(new CArcEmpty[nEmpty]);
    CArcMark m1(6, 0x600), m2(7, 0x700);
    CArcEmpty last;
    CObList list;
    for (int i = 0; i < nEmpty; i++)
        list.AddTail(&empties[i]);
    list.AddTail(&m1);                  // class index 0x8000, object 0x8001
    list.AddTail(&m2);                  // class reference 0x8000 in the long form; object 0x8002
    list.AddTail(&empties[nEmpty - 1]); // object 0x7FFF: long form
    list.AddTail(&empties[nEmpty - 2]); // object 0x7FFE: still a u16
    list.AddTail(&m1);                  // object 0x8001: long form
    list.AddTail(&last);                // class 1 again (u16); object 0x8003

    Bytes golden;
    // 0x7FFE + 6 is 0x8004, below 0xFFFF, so the count still fits a u16.
    golden.u16(nEmpty + 6);
    golden.u16(0xFFFF).u16(0).u16(9).str("CArcEmpty");
    // The first CArcEmpty came with its new-class tag; each later one is class reference 0x8001
    // with no data.
    for (int i = 1; i < nEmpty; i++)
        golden.u16(0x8001);
    // CArcMark takes class index 0x8000 and m1 takes 0x8001.
    golden.u16(0xFFFF).u16(2).u16(8).str("CArcMark").u8(6).u32(0x600);
    // A class index of 0x8000 cannot fit the short form, so the tag is 0x7FFF followed by a u32
    // with 0x80000000 set to mark a class: 0x80000000 | 0x8000.
    golden.u16(0x7FFF).u32(0x80008000).u8(7).u32(0x700);
    // Index 0x7FFF is itself the escape value, so an object reference to it takes the long form.
    golden.u16(0x7FFF).u32(0x7FFF);
    golden.u16(0x7FFE);
    golden.u16(0x7FFF).u32(0x8001);
    // Class 1 fits the short form; the new object takes index 0x8003, which appears nowhere in the
    // bytes.
    golden.u16(0x8001);
    EXPECT_EQ(golden.v, Store([&](CArchive& ar) { list.Serialize(ar); }));

    CObList loaded;
    EXPECT_EQ(kNoException, Load(golden.v, [&](CArchive& ar) { loaded.Serialize(ar); }));
    std::vector<CObject*> v = Items(loaded);
    ASSERT_EQ((size_t)nEmpty + 6, v.size());
    EXPECT_EQ(RUNTIME_CLASS(CArcMark), v[nEmpty]->GetRuntimeClass());
    EXPECT_EQ(0x700u, static_cast<CArcItem*>(v[nEmpty + 1])->m_id);
    EXPECT_EQ(RUNTIME_CLASS(CArcMark), v[nEmpty + 1]->GetRuntimeClass());
    EXPECT_EQ(v[nEmpty - 1], v[nEmpty + 2]);
    EXPECT_EQ(v[nEmpty - 2], v[nEmpty + 3]);
    EXPECT_EQ(v[nEmpty], v[nEmpty + 4]);
    EXPECT_EQ(RUNTIME_CLASS(CArcEmpty), v[nEmpty + 5]->GetRuntimeClass());
    DeleteObjects(loaded);
}

TEST_F(ArchiveTest, ListCountsAtTheLongFormBoundary)
{
    for (DWORD n : {0xFFFEu, 0xFFFFu})
    {
        SCOPED_TRACE(n);
        CObList list;
        for (DWORD i = 0; i < n; i++)
            list.AddTail((CObject*)NULL);
        Bytes golden;
        // 0xFFFE fits a u16, while 0xFFFF is the escape and needs FFFF plus a u32.
        if (n < 0xFFFF)
            golden.u16((WORD)n);
        else
            golden.u16(0xFFFF).u32(n);
        // Each NULL entry is a u16 tag of 0, two zero bytes per entry.
        golden.fill(2 * n, 0);
        EXPECT_EQ(golden.v, Store([&](CArchive& ar) { list.Serialize(ar); }));
        CObList loaded;
        EXPECT_EQ(kNoException, Load(golden.v, [&](CArchive& ar) { loaded.Serialize(ar); }));
        EXPECT_EQ((INT_PTR)n, loaded.GetCount());
        EXPECT_EQ(nullptr, loaded.GetTail());
    }
}

TEST_F(ArchiveTest, StringArrayAndTypedExtraction)
{
    CStringArray a;
    a.Add("abc");
    a.Add("");
    Bytes golden;
    // Count 2, then "abc" with a one-byte prefix, then the empty string as a lone 0.
    golden.u16(2).u8(3).str("abc").u8(0);
    EXPECT_EQ(golden.v, Store([&](CArchive& ar) { a.Serialize(ar); }));
    CStringArray b;
    EXPECT_EQ(kNoException, Load(golden.v, [&](CArchive& ar) { b.Serialize(ar); }));
    ASSERT_EQ(2, b.GetSize());
    EXPECT_STREQ("abc", (LPCSTR)b[0]);

    // A typed extraction accepts the class and its derived classes, and refuses others.
    Bytes objects;
    // CArcMark derives from CArcItem and is accepted; CArcEmpty is not, so the second extraction
    // throws badClass.
    objects.u16(0xFFFF).u16(2).u16(8).str("CArcMark").u8(9).u32(9);
    objects.u16(0xFFFF).u16(0).u16(9).str("CArcEmpty");
    CArcItem* pItem = NULL;
    CArcItem* pWrong = NULL;
    EXPECT_EQ(CArchiveException::badClass, Load(objects.v, [&](CArchive& ar) {
                  ar >> pItem;
                  ar >> pWrong;
              }));
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(RUNTIME_CLASS(CArcMark), pItem->GetRuntimeClass());
    // The refused extraction leaves the pointer NULL.
    EXPECT_EQ(nullptr, pWrong);
    delete pItem;
}

TEST_F(ArchiveTest, CorruptArchivesGiveArchiveExceptions)
{
    // A valid first entry: class 1 and object 2, used by the cases whose names say "naming".
    Bytes item;
    item.u16(0xFFFF).u16(0).u16(8).str("CArcItem").u8(1).u32(0x11223344);
    std::string longName(64, 'A');
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    // 0x8001 asks for class 1 and 5 for object 5, neither written yet. After the item, 0x8002 uses
    // object 2 as a class and 1 uses class 1 as an object. The long tags do the same past the
    // escape, and 0xFFFF as a schema stands for a class without serialization.
    const Case cases[] = {
        {"unknown class", Bytes().u16(1).u16(0xFFFF).u16(0).u16(5).str("CNope").v,
         CArchiveException::badClass},
        {"other schema", Bytes().u16(1).u16(0xFFFF).u16(7).u16(8).str("CArcItem").v,
         CArchiveException::badSchema},
        {"class index never written", Bytes().u16(1).u16(0x8001).v, CArchiveException::badIndex},
        {"object index never written", Bytes().u16(1).u16(5).v, CArchiveException::badIndex},
        {"class tag naming an object", Bytes{item}.u16(0x8002).v, CArchiveException::badIndex},
        {"object reference naming a class", Bytes{item}.u16(1).v, CArchiveException::badIndex},
        {"long class tag never written", Bytes().u16(1).u16(0x7FFF).u32(0x80000005).v,
         CArchiveException::badIndex},
        {"long object tag never written", Bytes().u16(1).u16(0x7FFF).u32(0x100).v,
         CArchiveException::badIndex},
        {"class name cut short", Bytes().u16(1).u16(0xFFFF).u16(0).u16(8).str("CArc").v,
         CArchiveException::badClass},
        {"object data cut short", Bytes().u16(1).u16(0xFFFF).u16(0).u16(8).str("CArcItem").u8(1).u16(0).v,
         CArchiveException::endOfFile},
        {"class name of 64 characters", Bytes().u16(1).u16(0xFFFF).u16(0).u16(64).str(longName.c_str()).v,
         CArchiveException::badClass},
        {"class that is not serializable", Bytes().u16(1).u16(0xFFFF).u16(0xFFFF).u16(9).str("CArcPlain").v,
         CArchiveException::badClass},
        {"no count", {}, CArchiveException::endOfFile},
        {"count beyond the entries", Bytes().u16(3).u16(0).v, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObList list;
        std::vector<BYTE> bytes = c.bytes;
        // The cases are picked by the word "naming" in their names, so renaming such a case
        // changes its bytes.
        if (std::string(c.name).find("naming") != std::string::npos)
            bytes.insert(bytes.begin(), {2, 0}); // a list of two: the good item, then the bad tag
        EXPECT_EQ(c.cause, Load(bytes, [&](CArchive& ar) { list.Serialize(ar); }));
        // Objects read before the failure stay in the list and are freed here.
        DeleteObjects(list);
    }
}

TEST_F(ArchiveTest, WritingAClassThatIsNotSerializableIsRefused)
{
    CArcPlain plain;
    bool bThrown = false;
    Store([&](CArchive& ar) {
        try
        {
            // The exception is caught inside the lambda, so Store still closes the archive and the
            // file.
            ar << (const CObject*)&plain;
        }
        catch (CNotSupportedException* e)
        {
            bThrown = true;
            e->Delete();
        }
    });
    EXPECT_TRUE(bThrown);
}

TEST_F(ArchiveTest, BufferedReadsAndWritesAcrossTheBuffer)
{
    // The pattern i * 7 wraps every 256 bytes, so bytes that land in the wrong place change the
    // comparison.
    std::vector<BYTE> block(10000);
    for (size_t i = 0; i < block.size(); i++)
        block[i] = (BYTE)(i * 7);
    std::vector<BYTE> stored = Store([&](CArchive& ar) {
        ar << (BYTE)1;
        ar.Write(block.data(), (UINT)block.size());
        for (WORD w = 0; w < 3000; w++)
            ar << w;
        ar.Write(block.data(), 5000);
    });
    // 1 byte, then 10000 bytes, then 3000 WORDs of 2 bytes, then 5000 bytes.
    ASSERT_EQ(1 + 10000 + 6000 + 5000u, stored.size());

    EXPECT_EQ(kNoException, Load(stored, [&](CArchive& ar) {
                  BYTE b;
                  ar >> b;
                  std::vector<BYTE> got(10000);
                  EXPECT_EQ(10000u, ar.Read(got.data(), 10000));
                  EXPECT_EQ(block, got);
                  for (WORD w = 0; w < 3000; w++)
                  {
                      WORD r;
                      ar >> r;
                      ASSERT_EQ(w, r);
                  }
                  // A read at the end returns what there is.
                  EXPECT_EQ(5000u, ar.Read(got.data(), 10000));
                  // Once the data is used up, a read returns 0 instead of throwing.
                  EXPECT_EQ(0u, ar.Read(got.data(), 1));
              }));

    // Flushing a loading archive gives the bytes read ahead back to the file.
    WriteWholeFile(m_path, std::string(stored.begin(), stored.end()));
    CFile file(m_path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    BYTE b;
    WORD w;
    ar >> b >> w;
    // Three bytes were taken although the archive read ahead; after Flush the file position must
    // be exactly 3.
    ar.Flush();
    EXPECT_EQ(3u, file.GetPosition());
}

TEST_F(ArchiveTest, WrongDirectionIsRefused)
{
    EXPECT_EQ(CArchiveException::writeOnly, Load({}, [](CArchive& ar) {
                  (void)ar;
                  CFile file;
                  // A storing archive on an unopened file, with bNoFlushOnDelete so its
                  // destruction writes nothing. Reading from it throws writeOnly, which reaches
                  // Load's catch because it is thrown inside f.
                  CArchive store(&file, CArchive::store | CArchive::bNoFlushOnDelete);
                  BYTE b;
                  store.Read(&b, 1);
              }));
    // Writing to a loading archive throws readOnly.
    EXPECT_EQ(CArchiveException::readOnly, Load({1}, [](CArchive& ar) { ar << (BYTE)1; }));
}

// Counts its live instances; its data is a u32 that may be cut short in the archive.
class CArcCounted : public CObject
{
    DECLARE_SERIAL(CArcCounted)
public:
    // s_nLive rises on each construction and falls on each destruction, so a count that stays up
    // shows an object that was never freed.
    CArcCounted() { s_nLive++; }
    ~CArcCounted() override { s_nLive--; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_dw;
        else
            ar >> m_dw;
    }
    DWORD m_dw = 0;
    static int s_nLive;
};
int CArcCounted::s_nLive = 0;
IMPLEMENT_SERIAL(CArcCounted, CObject, 0)

TEST_F(ArchiveTest, AnObjectWhoseDataIsCutShortIsFreed)
{
    Bytes cut;
    // The class name is 11 characters, and only two of the object's four data bytes follow.
    cut.u16(0xFFFF).u16(0).u16(11).str("CArcCounted").u16(7); // 2 of the object's 4 bytes
    ASSERT_EQ(0, CArcCounted::s_nLive);
    CObject* pOb = NULL;
    EXPECT_EQ(CArchiveException::endOfFile, Load(cut.v, [&](CArchive& ar) { ar >> pOb; }));
    // The failed read leaves the pointer NULL and the partly read object destroyed.
    EXPECT_EQ(nullptr, pOb);
    EXPECT_EQ(0, CArcCounted::s_nLive);

    // Inside a list, the objects read before the failing one stay in the list; the failing one is freed.
    Bytes list;
    // Count 3. The first entry is a new class with four data bytes, value 1. The second is class
    // reference 0x8001 with only one byte, and the third is never reached.
    list.u16(3).u16(0xFFFF).u16(0).u16(11).str("CArcCounted").u32(1).u16(0x8001).u8(2);
    CObList loaded;
    EXPECT_EQ(CArchiveException::endOfFile, Load(list.v, [&](CArchive& ar) { loaded.Serialize(ar); }));
    // Only the fully read first object stays in the list.
    EXPECT_EQ(1, loaded.GetCount());
    EXPECT_EQ(1, CArcCounted::s_nLive);
    DeleteObjects(loaded);
    EXPECT_EQ(0, CArcCounted::s_nLive);
}

TEST_F(ArchiveTest, ACallersBufferBelowTheMinimumIsNotWrittenPast)
{
    // The caller's 16 bytes sit in front of guard bytes that must stay as they are.
    struct Guarded
    {
        BYTE buf[16];
        BYTE guard[256];
    } mem;
    // 0xA5 fills the buffer and the guard, so any byte written past the buffer shows in the guard.
    memset(&mem, 0xA5, sizeof mem);
    std::vector<BYTE> data(200);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = (BYTE)i;
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The archive is given the caller's 16-byte buffer and must keep its writes inside it
        // while storing 200 bytes.
        CArchive ar(&file, CArchive::store, (int)sizeof mem.buf, mem.buf);
        for (BYTE b : data)
            ar << b;
        ar.Close();
    }
    for (BYTE g : mem.guard)
        ASSERT_EQ(0xA5, g);
    // All 200 bytes still reach the file through the small buffer.
    EXPECT_EQ(data, ReadFileBytes(m_path));

    // Refills the guard pattern before the load so that the check after it covers only the reads.
    memset(&mem, 0xA5, sizeof mem);
    {
        CFile file(m_path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, (int)sizeof mem.buf, mem.buf);
        std::vector<BYTE> got(data.size());
        for (BYTE& b : got)
            ar >> b;
        EXPECT_EQ(data, got);
    }
    for (BYTE g : mem.guard)
        ASSERT_EQ(0xA5, g);
}
