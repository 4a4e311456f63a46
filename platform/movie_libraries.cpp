/*
 * Opens each FFmpeg shared library whose major version matches the headers, then resolves every
 * function named in TAK_MOVIE_FUNCTIONS from whichever open library exports it. movieLibraries
 * runs this load once and keeps the resulting table and reason for the life of the program. Any
 * library that fails to open, or any function not found, leaves the table unavailable, with the
 * reason reported.
 */
#include "movie_libraries.h"

#include <dlfcn.h>

#include <string>

namespace {

// The libraries the headers were built for: their major versions name them.
const char* const kLibraries[] = {
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
};

struct Loaded {
    MovieLibraries functions{};
    bool ok = false;
    std::string why;
};

// The function `name` from whichever library holds it, into `pointer`.
template <typename F>
bool bind(void* (&handles)[std::size(kLibraries)], const char* name, F& pointer, std::string& why)
{
    // Handles are searched in kLibraries order, and the first library exporting the name wins.
    for (void* handle : handles)
        if (void* p = dlsym(handle, name)) {
            pointer = reinterpret_cast<F>(p);
            return true;
        }
    why = std::string("no function ") + name;
    return false;
}

Loaded load()
{
    Loaded loaded;
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i)
        if (!(handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL))) {
            const char* error = dlerror();
            // dlerror may return null, in which case the library's name becomes the reason.
            loaded.why = error ? error : kLibraries[i];
            return loaded;
        }
    MovieLibraries& f = loaded.functions;
#define TAK_BIND_MOVIE_FUNCTION(name) &&bind(handles, #name, f.name, loaded.why)
    // Expands to true && bind(...) && bind(...) and so on, so binding stops at the first missing
    // function, leaving `why` naming it.
    loaded.ok = true TAK_MOVIE_FUNCTIONS(TAK_BIND_MOVIE_FUNCTION);
#undef TAK_BIND_MOVIE_FUNCTION
    return loaded;
}

}  // namespace

const MovieLibraries* movieLibraries(const char** why)
{
    // A function-local static runs load once, thread-safely, so a failed load is never retried.
    static const Loaded loaded = load();
    if (why)
        *why = loaded.why.c_str();
    // `why` points into the static string, which lives as long as the program.
    return loaded.ok ? &loaded.functions : nullptr;
}
