// The server list the login connects to.
#include "ServerList.h"

namespace
{
void Append(CString& strList, const CString& strServer)
{
    if (strServer.IsEmpty())
        return;
    if (!strList.IsEmpty())
        strList += ";";
    strList += strServer;
}
} // namespace

// Joins the non-empty names with ';'. Server 3 moves to the front only when it is set and server 1
// or 2 is empty. For example ("a","","c") gives "c;a", while ("a","b","c") gives "a;b;c".
CString ComposeServerList(const CString& strServer1, const CString& strServer2, const CString& strServer3)
{
    CString strList;
    if (strServer3.IsEmpty() || (!strServer1.IsEmpty() && !strServer2.IsEmpty()))
    {
        Append(strList, strServer1);
        Append(strList, strServer2);
        Append(strList, strServer3);
        return strList;
    }
    Append(strList, strServer3);
    Append(strList, strServer1);
    Append(strList, strServer2);
    return strList;
}
