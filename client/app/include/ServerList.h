// The server list the login connects to, made of the three configured server addresses.
#pragma once

#include <afx.h>

// All three set: "1;2;3". The third empty: the non-empty ones of the first two joined by ";". Otherwise the
// third first, then each non-empty one of the first two, joined by ";".
CString ComposeServerList(const CString& strServer1, const CString& strServer2, const CString& strServer3);
