// CurlApi: libcurl's entry points, loaded on first use.
//
// Linking libcurl maps it and a few dozen libraries it depends on (TLS, Kerberos, LDAP, ...) at start-up
// and runs their initialisers: several MiB resident in every run, though most runs never fetch
// anything. The first request loads it instead (and runs curl_global_init once).
#pragma once

#include <curl/curl.h>

namespace ke
{

struct CurlApi
{
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURLcode (*easy_perform)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLU* (*url)();
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*url_cleanup)(CURLU*);
    void (*free)(void*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

/// libcurl, loaded and initialised on the first call (any thread); null when it cannot be loaded.
const CurlApi* Curl();

} // namespace ke
