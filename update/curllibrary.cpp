#include "update/curllibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace tavik {

namespace {

template <typename Function> bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

const CurlLibrary *curlLibrary()
{
    static CurlLibrary calls;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        // The library stays loaded for the rest of the process.
        void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        CURLcode (*globalInit)(long) = nullptr;
        loaded =
            resolve(library, "curl_global_init", globalInit) && resolve(library, "curl_easy_init", calls.easyInit) &&
            resolve(library, "curl_easy_cleanup", calls.easyCleanup) &&
            resolve(library, "curl_easy_setopt", calls.easySetopt) &&
            resolve(library, "curl_easy_perform", calls.easyPerform) &&
            resolve(library, "curl_easy_getinfo", calls.easyGetinfo) && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return loaded ? &calls : nullptr;
}

} // namespace tavik
