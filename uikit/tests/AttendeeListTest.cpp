// Tests of the attendance list: rows sorted by presence and role through the list control itself.
#include "AttendeeListCtrl.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each test gets a 300 by 200 host window holding a report-style attendance list with one
// 200-pixel name column; TearDown destroys the host and with it the list.
class AttendeeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(300, 200));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &m_host, 500));
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    }
    void TearDown() override { m_host.DestroyWindow(); }

    // Each row's item data is the address of records[i], so the vector must not grow or move after
    // Fill; a field changed in place, such as a presence flag, is seen by the next sort without
    // refilling.
    void Fill(std::vector<AttendeeRecord>& records)
    {
        for (size_t i = 0; i < records.size(); i++)
        {
            CString str;
            str.Format("User %u", records[i].nUserId);
            int nItem = m_list.InsertItem((int)i, str);
            m_list.SetItemData(nItem, (DWORD_PTR)&records[i]);
        }
    }

    // Reads the rows back in their current order and returns each row's user id by following its
    // item-data pointer to the record.
    std::vector<UINT32> Order()
    {
        std::vector<UINT32> ids;
        for (int i = 0; i < m_list.GetItemCount(); i++)
            ids.push_back(reinterpret_cast<const AttendeeRecord*>(m_list.GetItemData(i))->nUserId);
        return ids;
    }

    static AttendeeRecord Attendee(UINT32 nId, BYTE byRole, BYTE byPresent)
    {
        AttendeeRecord r = {};
        r.nUserId = nId;
        r.byRole = byRole;
        r.byPresent = byPresent;
        return r;
    }

    CHostWnd m_host;
    CAttendeeListCtrl m_list;
};

TEST_F(AttendeeListTest, PresentUsersFirstEachGroupByRole)
{
    std::vector<AttendeeRecord> records = {
        Attendee(1, 2, 0), Attendee(2, 1, 1), Attendee(3, 0, 0), Attendee(4, 2, 1),
        Attendee(5, 0, 1), Attendee(6, 1, 0), Attendee(7, 1, 1),
    };
    Fill(records);
    m_list.SortByAttendance();
    std::vector<UINT32> order = Order();
    ASSERT_EQ(order.size(), 7u);
    // Present: chair 5, normal 2 and 7 (either order), listener 4; absent: chair 3, normal 6, listener 1.
    EXPECT_EQ(order[0], 5u);
    // Users 2 and 7 are both present with role 1, so nothing separates them and either order
    // passes.
    EXPECT_TRUE((order[1] == 2 && order[2] == 7) || (order[1] == 7 && order[2] == 2));
    EXPECT_EQ(order[3], 4u);
    EXPECT_EQ(order[4], 3u);
    EXPECT_EQ(order[5], 6u);
    EXPECT_EQ(order[6], 1u);

    // A change of presence and a new sort move the row.
    records[0].byPresent = 1; // listener 1 arrives
    // With user 1 now present, the present group is 5, 2/7, 4, 1 in rows 0 to 4, which pushes the
    // absent chair 3 to row 5 and the absent user 6 to row 6.
    m_list.SortByAttendance();
    order = Order();
    EXPECT_EQ(order[4], 1u);
    EXPECT_EQ(order[5], 3u);
}

TEST_F(AttendeeListTest, EveryoneAbsentSortsByRoleAlone)
{
    std::vector<AttendeeRecord> records = {Attendee(1, 2, 0), Attendee(2, 1, 0), Attendee(3, 0, 0),
                                           Attendee(4, 2, 0), Attendee(5, 0, 0)};
    Fill(records);
    m_list.SortByAttendance();
    std::vector<UINT32> order = Order();
    ASSERT_EQ(order.size(), 5u);
    std::vector<BYTE> roles;
    for (UINT32 id : order)
        roles.push_back(records[id - 1].byRole);
    EXPECT_EQ(roles, (std::vector<BYTE>{0, 0, 1, 2, 2}));
}

} // namespace
