#include "CurlLibrary.h"

#include <dlfcn.h>

namespace {

// The library's name as the dynamic loader finds it; its interface version has been 4 since
// libcurl 7.16.
const char *const CurlFileName = "libcurl.so.4";

struct TLoaded
{
    TCurlLibrary Library;
    QString Error; // empty once the library is loaded and set up
};

template<typename Function>
bool Resolve(void *handle, const char *name, Function &function, QString &error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("The HTTP library has no function %1.").arg(QString::fromUtf8(name));
    return function != nullptr;
}

TLoaded Load()
{
    TLoaded loaded;
    // Never unloaded: handles and libcurl's global state live until the end of the program.
    void *handle = dlopen(CurlFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.Error = QStringLiteral("The HTTP library could not be loaded: %1")
                           .arg(QString::fromLocal8Bit(dlerror()));
        return loaded;
    }
    TCurlLibrary &library = loaded.Library;
    QString &error = loaded.Error;
    const bool resolved = Resolve(handle, "curl_global_init", library.GlobalInit, error) &&
                          Resolve(handle, "curl_easy_init", library.EasyInit, error) &&
                          Resolve(handle, "curl_easy_cleanup", library.EasyCleanup, error) &&
                          Resolve(handle, "curl_easy_setopt", library.EasySetopt, error) &&
                          Resolve(handle, "curl_easy_perform", library.EasyPerform, error) &&
                          Resolve(handle, "curl_easy_getinfo", library.EasyGetinfo, error) &&
                          Resolve(handle, "curl_easy_strerror", library.EasyStrerror, error) &&
                          Resolve(handle, "curl_slist_append", library.SlistAppend, error) &&
                          Resolve(handle, "curl_slist_free_all", library.SlistFreeAll, error);
    // libcurl wants its global set-up once, before the first handle; it is never undone.
    if (resolved && library.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        error = QStringLiteral("The HTTP library could not be set up.");
    return loaded;
}

} // namespace

const TCurlLibrary *CurlLibrary(QString &error)
{
    static const TLoaded loaded = Load();
    if (!loaded.Error.isEmpty()) {
        error = loaded.Error;
        return nullptr;
    }
    return &loaded.Library;
}
