#pragma once

#include <QString>

#include <curl/curl.h>

// libcurl's few functions the channel uses. The program does not link libcurl: it is loaded on
// the first exchange, so that start-up does not pay for it and its TLS, HTTP/2, SSH and LDAP
// libraries.
struct TCurlLibrary
{
    CURLcode (*GlobalInit)(long flags) = nullptr;
    CURL *(*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL *handle) = nullptr;
    CURLcode (*EasySetopt)(CURL *handle, CURLoption option, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL *handle) = nullptr;
    CURLcode (*EasyGetinfo)(CURL *handle, CURLINFO info, ...) = nullptr;
    const char *(*EasyStrerror)(CURLcode code) = nullptr;
    curl_slist *(*SlistAppend)(curl_slist *list, const char *text) = nullptr;
    void (*SlistFreeAll)(curl_slist *list) = nullptr;
};

// Loads libcurl and sets it up, once; later calls give the same result. nullptr, with error
// saying why, when the library cannot be loaded or set up.
const TCurlLibrary *CurlLibrary(QString &error);
