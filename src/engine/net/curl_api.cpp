/*
 * Opens the shared libcurl library at run time and fills a table of function pointers from it, so
 * callers reach curl through that table and not through linked symbols. Binding stops at the first
 * missing symbol, and curl's global initialisation runs only once the whole table is bound. The
 * outcome, good or bad, is kept for the process.
 */
#include "engine/net/curl_api.h"

#include <dlfcn.h>

namespace ke
{

namespace
{

// Fn is deduced from the pointer passed in, so the signature declared for that pointer must match
// the library's function.
template <class Fn>
bool Bind(void* lib, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

bool Load(CurlApi& api)
{
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    CURLcode (*globalInit)(long) = nullptr;
    bool ok =
        Bind(lib, "curl_global_init", globalInit) && Bind(lib, "curl_easy_init", api.easy_init) &&
        Bind(lib, "curl_easy_setopt", api.easy_setopt) && Bind(lib, "curl_easy_getinfo", api.easy_getinfo) &&
        Bind(lib, "curl_easy_perform", api.easy_perform) &&
        Bind(lib, "curl_easy_cleanup", api.easy_cleanup) &&
        Bind(lib, "curl_easy_strerror", api.easy_strerror) && Bind(lib, "curl_multi_init", api.multi_init) &&
        Bind(lib, "curl_multi_add_handle", api.multi_add_handle) &&
        Bind(lib, "curl_multi_remove_handle", api.multi_remove_handle) &&
        Bind(lib, "curl_multi_perform", api.multi_perform) &&
        Bind(lib, "curl_multi_info_read", api.multi_info_read) &&
        Bind(lib, "curl_multi_cleanup", api.multi_cleanup) && Bind(lib, "curl_url", api.url) &&
        Bind(lib, "curl_url_set", api.url_set) && Bind(lib, "curl_url_get", api.url_get) &&
        Bind(lib, "curl_url_cleanup", api.url_cleanup) && Bind(lib, "curl_free", api.free) &&
        Bind(lib, "curl_slist_append", api.slist_append) &&
        Bind(lib, "curl_slist_free_all", api.slist_free_all);
    // The library stays loaded for the process: handles made from it may live until exit.
    return ok && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlApi* Curl()
{
    // The static is initialised once, and other threads arriving meanwhile wait for it. A failed
    // load is stored as null too, so later calls do not try again.
    static const CurlApi* api = []() -> const CurlApi*
    {
        static CurlApi loaded{};
        return Load(loaded) ? &loaded : nullptr;
    }();
    return api;
}

} // namespace ke
