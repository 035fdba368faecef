#pragma once

#include <curl/curl.h>

namespace tavik {

// The few libcurl calls the program makes, reached through the shared library
// loaded when the first transfer starts. libcurl brings some thirty further
// libraries (TLS, SSH, LDAP, Kerberos ...) whose loading would otherwise cost
// every start a noticeable part of its time, even the offline ones and those
// without an update server that never fetch anything.
struct CurlLibrary
{
    CURL *(*easyInit)() = nullptr;
    void (*easyCleanup)(CURL *) = nullptr;
    CURLcode (*easySetopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL *) = nullptr;
    CURLcode (*easyGetinfo)(CURL *, CURLINFO, ...) = nullptr;
};

// libcurl loaded and globally set up, once per process; nullptr when the
// library or one of its calls cannot be found, which makes every fetch fail.
const CurlLibrary *curlLibrary();

} // namespace tavik
