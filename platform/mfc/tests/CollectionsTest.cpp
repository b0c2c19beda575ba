// Collections: arrays, lists and maps (templates and the named classes), iteration and growth.
#include <afxcoll.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Copies a list's elements from head to tail into a std::vector, so a whole list can be checked
// with one EXPECT_EQ. The element type is GetHead's return type with the reference removed, so any
// list class with GetHead, GetHeadPosition and GetNext fits.
template <class LIST>
std::vector<typename std::remove_reference<decltype(std::declval<LIST&>().GetHead())>::type> ToVector(
    LIST& list)
{
    std::vector<typename std::remove_reference<decltype(list.GetHead())>::type> v;
    // GetNext returns the element at pos and moves pos on; after the tail pos becomes NULL and the
    // loop ends. An empty list gives NULL at once and an empty vector.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        v.push_back(list.GetNext(pos));
    return v;
}
} // namespace

TEST(Array, GrowsInsertsAndRemoves)
{
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    // Add returns the index of the new element, so the i-th Add must return i. A thousand
    // additions make the array grow several times.
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(i, a.Add(i));
    EXPECT_EQ(1000, a.GetSize());
    EXPECT_EQ(999, a.GetUpperBound());
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(i, a[i]);

    // Inserts two copies of -1 at index 0, which shifts the values 0..999 to indices 2..1001.
    a.InsertAt(0, -1, 2);
    EXPECT_EQ(1002, a.GetSize());
    EXPECT_EQ(-1, a[0]);
    EXPECT_EQ(-1, a[1]);
    EXPECT_EQ(0, a[2]);
    // Removing three from index 0 drops both -1 values and the 0. That leaves 1..999: 999
    // elements, with 1 first.
    a.RemoveAt(0, 3);
    EXPECT_EQ(1, a[0]);
    EXPECT_EQ(999, a.GetSize());
    // Only index 998 (value 999) lies at or after 998, so one element goes and 998 remain, the
    // last being 998.
    a.RemoveAt(998, 10); // clipped to the end
    EXPECT_EQ(998, a.GetSize());
    EXPECT_EQ(998, a[997]);

    // New elements are zero, as MFC's are.
    a.SetSize(1200);
    EXPECT_EQ(0, a[1199]);
    // SetAtGrow past the end sets the size to index + 1, so 1500 gives 1501. The gap 1200..1499 is
    // zero-filled, as a[1400] shows.
    a.SetAtGrow(1500, 7);
    EXPECT_EQ(1501, a.GetSize());
    EXPECT_EQ(0, a[1400]);
    // FreeExtra only gives back spare capacity; the stored values stay, as the next check shows.
    a.FreeExtra();
    EXPECT_EQ(7, a[1500]);
    a.RemoveAll();
    EXPECT_EQ(0, a.GetSize());
}

TEST(Array, AddOfAnOwnElementSurvivesGrowth)
{
    CStringArray a;
    a.Add("first");
    // The argument of each Add is a reference into the array's own storage, and a hundred
    // additions make that storage grow. The check on a[100] shows the value was taken before the
    // old block went.
    for (int i = 0; i < 100; i++)
        a.Add(a[0]); // the argument refers into the array that reallocates
    EXPECT_EQ(101, a.GetSize());
    EXPECT_STREQ("first", (LPCSTR)a[100]);
}

TEST(Array, StringArrayAndCopies)
{
    CStringArray a;
    // Keeps the array empty and sets the grow-by step to 8.
    a.SetSize(0, 8);
    a.Add("one");
    a.Add(CString("two"));
    // A single value with no count inserts one element, so the order becomes one, one-and-a-half,
    // two.
    a.InsertAt(1, "one-and-a-half");
    ASSERT_EQ(3, a.GetSize());
    EXPECT_STREQ("one-and-a-half", (LPCSTR)a.GetAt(1));
    a.SetAt(2, "deux");
    // ElementAt returns a reference, so += changes the stored string in place to "one!".
    a.ElementAt(0) += "!";

    CStringArray b;
    // Copy replaces b's contents with a's three strings and Append adds them again, giving six.
    // Clearing a afterwards leaves b's strings as they were.
    b.Copy(a);
    b.Append(a);
    a.RemoveAll();
    ASSERT_EQ(6, b.GetSize());
    EXPECT_STREQ("one!", (LPCSTR)b[0]);
    EXPECT_STREQ("deux", (LPCSTR)b[5]);

    CStringArray c;
    c.Add("x");
    // Inserting an array at index 0 puts all six of b's elements before "x", which moves to index
    // 6.
    c.InsertAt(0, &b);
    EXPECT_EQ(7, c.GetSize());
    EXPECT_STREQ("one!", (LPCSTR)c[0]);
    EXPECT_STREQ("x", (LPCSTR)c[6]);
}

TEST(Array, NamedPointerAndNumberArrays)
{
    int values[3] = {};
    CPtrArray p;
    for (int& v : values)
        p.Add(&v);
    EXPECT_EQ(&values[2], p[2]);
    // RemoveAt shifts the later elements down, so the pointer to values[2] moves from index 2 to
    // index 1.
    p.RemoveAt(1);
    EXPECT_EQ(&values[2], p.GetAt(1));

    CDWordArray d;
    d.Add(0xFFFFFFFF);
    CWordArray w;
    w.Add(0xFFFF);
    CByteArray b;
    b.Add(0xFF);
    CUIntArray u;
    u.Add(5);
    // Each named array keeps its element width: the all-ones value of each width comes back
    // unchanged.
    EXPECT_EQ(0xFFFFFFFFu, d[0]);
    EXPECT_EQ(0xFFFF, w[0]);
    EXPECT_EQ(0xFF, b[0]);
    EXPECT_EQ(5u, u[0]);
}

// Find on lists whose argument type is the default reference (CList<WORD>, CStringList, lists of
// pointers): the search value is compared with the elements, from the head or after a position.
TEST(List, FindWithReferenceArgumentTypes)
{
    CList<WORD> words;
    words.AddTail(7);
    POSITION posFirst = words.AddTail(9);
    POSITION posSecond = words.AddTail(9);
    // With two equal values, Find from the head stops at the first one. Given a position, Find
    // starts after it, so a search after the second 9 finds nothing.
    EXPECT_EQ(posFirst, words.Find(9));
    EXPECT_EQ(posSecond, words.Find(9, posFirst));
    EXPECT_EQ(nullptr, words.Find(9, posSecond));

    CStringList strings;
    strings.AddTail(CString("\xD6\xD0"));
    POSITION posB = strings.AddTail(CString("b"));
    EXPECT_EQ(posB, strings.Find(CString("b")));
    // A string of bytes above 0x7F is matched too, at the head position.
    EXPECT_EQ(strings.GetHeadPosition(), strings.Find(CString("\xD6\xD0")));
    EXPECT_EQ(nullptr, strings.Find(CString("c")));

    struct Item
    {
    };
    Item a, b;
    CList<Item*> items;
    items.AddTail(&a);
    POSITION posItem = items.AddTail(&b);
    // Pointer elements are compared by address, so Find returns the node holding &b even though
    // Item has no members.
    EXPECT_EQ(posItem, items.Find(&b));
}

TEST(List, AddInsertRemoveAndIterate)
{
    // The second template argument is WORD, so values are passed by value rather than by the
    // default reference.
    CList<WORD, WORD> list;
    list.AddTail(2);
    list.AddTail(3);
    list.AddHead(1);
    EXPECT_EQ((std::vector<WORD>{1, 2, 3}), ToVector(list));

    POSITION pos2 = list.Find(2);
    ASSERT_NE(nullptr, pos2);
    // InsertAfter and then InsertBefore on the same node put 20 after 2 and 10 before it.
    // Inserting before the head or after the tail makes the new node the head or tail, giving
    // 0,1,10,2,20,3,4.
    list.InsertAfter(pos2, 20);
    list.InsertBefore(pos2, 10);
    list.InsertBefore(list.GetHeadPosition(), 0);
    list.InsertAfter(list.GetTailPosition(), 4);
    EXPECT_EQ((std::vector<WORD>{0, 1, 10, 2, 20, 3, 4}), ToVector(list));
    EXPECT_EQ(7, list.GetCount());
    EXPECT_EQ(0, list.GetHead());
    EXPECT_EQ(4, list.GetTail());

    // Removing while iterating: GetNext moves on before the node goes.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        POSITION posCur = pos;
        // Values divisible by 10 (0, 10 and 20) are removed, which leaves 1, 2, 3, 4.
        if (list.GetNext(pos) % 10 == 0)
            list.RemoveAt(posCur);
    }
    EXPECT_EQ((std::vector<WORD>{1, 2, 3, 4}), ToVector(list));

    EXPECT_EQ(1, list.RemoveHead());
    EXPECT_EQ(4, list.RemoveTail());
    // After the head 1 and the tail 4 are removed, the list is 2,3. FindIndex is zero-based, so
    // index 1 holds 3 and index 2 is past the end, giving NULL.
    EXPECT_EQ(3, list.GetAt(list.FindIndex(1)));
    EXPECT_EQ(nullptr, list.FindIndex(2));
    EXPECT_EQ(nullptr, list.Find(99));

    // Backwards
    std::vector<WORD> back;
    // GetPrev returns the element at pos and moves pos toward the head; it becomes NULL after the
    // head.
    for (POSITION pos = list.GetTailPosition(); pos != NULL;)
        back.push_back(list.GetPrev(pos));
    EXPECT_EQ((std::vector<WORD>{3, 2}), back);

    list.RemoveHead();
    list.RemoveHead();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    EXPECT_EQ(nullptr, list.GetTailPosition());
    list.AddTail(9);
    // With one element, the head and tail positions are the same node.
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
}

TEST(List, NamedListsAndListAppends)
{
    CObList obs(10);
    CPtrList ptrs;
    CStringList strs;
    int x = 0, y = 0;
    ptrs.AddTail(&x);
    ptrs.AddHead(&y);
    EXPECT_EQ(&y, ptrs.GetHead());
    // A NULL object pointer is stored and counted like any other element.
    obs.AddTail((CObject*)NULL);
    EXPECT_EQ(1, obs.GetCount());

    strs.AddTail("b");
    strs.AddHead("a");
    CStringList more;
    more.AddTail("c");
    more.AddTail("d");
    // Adding a list copies all of its elements: appending gives a,b,c,d, and prepending then gives
    // c,d,a,b,c,d.
    strs.AddTail(&more);
    strs.AddHead(&more);
    // The six elements are repeated once, in order, giving twelve, as the expected vector below
    // shows.
    strs.AddTail(&strs); // a list appended to itself doubles once
    std::vector<std::string> v;
    for (POSITION pos = strs.GetHeadPosition(); pos != NULL;)
        v.push_back((LPCSTR)strs.GetNext(pos));
    EXPECT_EQ((std::vector<std::string>{"c", "d", "a", "b", "c", "d", "c", "d", "a", "b", "c", "d"}), v);
    // SetAt replaces the value at a position and leaves the list's order and count unchanged.
    strs.SetAt(strs.GetHeadPosition(), "first");
    EXPECT_STREQ("first", (LPCSTR)strs.GetHead());
}

TEST(Map, StringKeysLookupReplaceRemove)
{
    CMapStringToPtr map;
    int a = 1, b = 2;
    map.SetAt("alpha", &a);
    // operator[] adds the key when it is absent and returns a reference to its value slot.
    map["beta"] = &b;
    map.SetAt("alpha", &b); // replaces
    // Replacing the value for "alpha" adds no entry, so the count stays at two.
    EXPECT_EQ(2, map.GetCount());
    void* p = NULL;
    ASSERT_TRUE(map.Lookup("alpha", p));
    EXPECT_EQ(&b, p);
    // Key comparison is case-sensitive, so "ALPHA" is not found.
    EXPECT_FALSE(map.Lookup("ALPHA", p));
    CString key("beta");
    ASSERT_TRUE(map.Lookup(key, p));
    EXPECT_EQ(&b, p);
    // RemoveKey returns TRUE only when the key was present, so the second call fails.
    EXPECT_TRUE(map.RemoveKey("alpha"));
    EXPECT_FALSE(map.RemoveKey("alpha"));
    EXPECT_FALSE(map.Lookup("alpha", p));
    EXPECT_EQ(1, map.GetCount());
}

TEST(Map, IteratesEveryEntryAndGrowsPastItsBuckets)
{
    // Keys are stored as CString but passed to calls as LPCSTR.
    CMap<CString, LPCSTR, int, int> map;
    std::map<std::string, int> expected;
    for (int i = 0; i < 500; i++)
    {
        CString key;
        key.Format("key%d\xD6\xD0", i);
        map[key] = i;
        expected[(LPCSTR)key] = i;
    }
    // The map still reports 17 buckets after 500 insertions, so entries share buckets instead of
    // the table resizing.
    EXPECT_EQ(17u, map.GetHashTableSize());
    EXPECT_EQ(500, map.GetCount());
    std::map<std::string, int> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        CString key;
        int value;
        map.GetNextAssoc(pos, key, value);
        // emplace reports false for a key already seen, so each entry must be visited exactly
        // once. The comparison with expected afterwards checks that none was missed.
        EXPECT_TRUE(seen.emplace((LPCSTR)key, value).second);
    }
    EXPECT_EQ(expected, seen);

    map.RemoveAll();
    EXPECT_EQ(nullptr, map.GetStartPosition());
    // On the now empty map, InitHashTable sets the bucket count, and the insertion that follows
    // keeps it at 101.
    map.InitHashTable(101);
    map["x"] = 1;
    EXPECT_EQ(101u, map.GetHashTableSize());
}

TEST(Map, IterationOrderIsBucketThenNewestFirst)
{
    // Word keys hash to key >> 4: 0x10 and 0x120 share bucket 1 of 17, 0x20 is in bucket 2.
    CMap<WORD, WORD, BYTE, BYTE> map(10);
    map[0x20] = 3;
    map[0x10] = 1;
    map[0x120] = 2;
    std::vector<WORD> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL)
    {
        WORD k;
        BYTE v;
        map.GetNextAssoc(pos, k, v);
        keys.push_back(k);
    }
    // Bucket 1 is visited before bucket 2, and within bucket 1 the later-added 0x120 comes before
    // 0x10.
    EXPECT_EQ((std::vector<WORD>{0x120, 0x10, 0x20}), keys);
}

TEST(Map, NamedMaps)
{
    CMapPtrToPtr pp;
    int a = 0, b = 0;
    pp[&a] = &b;
    void* p = NULL;
    EXPECT_TRUE(pp.Lookup(&a, p));
    EXPECT_EQ(&b, p);
    // Keys are compared by address; &b was only ever a value, so looking it up as a key fails.
    EXPECT_FALSE(pp.Lookup(&b, p));

    CMapWordToPtr wp;
    wp.SetAt(7, &a);
    EXPECT_TRUE(wp.Lookup(7, p));
    EXPECT_EQ(&a, p);

    CMapPtrToWord pw;
    pw[&a] = 9;
    WORD w = 0;
    EXPECT_TRUE(pw.Lookup(&a, w));
    EXPECT_EQ(9, w);

    CMapStringToString ss;
    // Keys and values with bytes above 0x7F come back byte for byte.
    ss["\xD6\xD0"] = "\xCE\xC4";
    CString s;
    EXPECT_TRUE(ss.Lookup("\xD6\xD0", s));
    EXPECT_STREQ("\xCE\xC4", (LPCSTR)s);

    CMapStringToOb so;
    CMapWordToOb wo;
    // A NULL object value still creates an entry, so each map counts one.
    so["k"] = NULL;
    wo[1] = NULL;
    EXPECT_EQ(1, so.GetCount());
    EXPECT_EQ(1, wo.GetCount());
}
