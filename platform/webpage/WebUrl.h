// Addresses: what the user typed made into an address, http addresses taken apart, relative links resolved.
#pragma once

#include <string>

struct WebUrl
{
    std::wstring strHost;
    unsigned short wPort = 80;
    std::wstring strPath; // from the first '/' on, the query included, the fragment left out
};

// The address as typed, trimmed; a bare host ("127.0.0.1:80/x", "www.example.com") gets "http://".
std::wstring NormalizeAddress(const std::wstring& strText);

// The scheme in lower case ("http", "about", "file", ...); empty when the address has none.
std::wstring SchemeOf(const std::wstring& strUrl);

// Takes an http address apart; false with the reason for anything else (other schemes, user names,
// bad ports, empty hosts).
bool ParseHttpUrl(const std::wstring& strUrl, WebUrl& url, std::wstring& strWhy);

// A link or a redirect target resolved against the address of the page it came from.
std::wstring ResolveUrl(const std::wstring& strBase, const std::wstring& strRef);

// The path of a request line: ASCII, anything else as %-escaped UTF-8.
std::string RequestTarget(const std::wstring& strPath);

// "http://host:port/" of a parsed address (the port left out when it is 80).
std::wstring OriginOf(const WebUrl& url);
