// Finds every name of the export list in the loading executable, the way the UI module does, and
// passes a text through the native string functions found that way.
#include "tkd_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

extern "C" __attribute__((visibility("default"))) int tkdProbe(const char* namesFile)
{
    std::ifstream in(namesFile);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", namesFile);
        return 1;
    }
    int failures = 0;
    int found = 0;
    std::string name;
    while (std::getline(in, name)) {
        if (name.empty()) continue;
        if (::dlsym(RTLD_DEFAULT, name.c_str())) {
            ++found;
        } else {
            std::fprintf(stderr, "not found: %s\n", name.c_str());
            ++failures;
        }
    }
    auto create = reinterpret_cast<decltype(&tkd_createStdString)>(::dlsym(RTLD_DEFAULT, "tkd_createStdString"));
    auto setSize = reinterpret_cast<decltype(&tkd_stdStringSetSize)>(::dlsym(RTLD_DEFAULT, "tkd_stdStringSetSize"));
    auto val = reinterpret_cast<decltype(&tkd_stdStringVal)>(::dlsym(RTLD_DEFAULT, "tkd_stdStringVal"));
    auto destroy = reinterpret_cast<decltype(&tkd_destroyStdString)>(::dlsym(RTLD_DEFAULT, "tkd_destroyStdString"));
    if (!create || !setSize || !val || !destroy) return failures + 1;
    tkd_stdString s = create(0);
    char* bytes = setSize(s.handle, 5);
    std::memcpy(bytes, "probe", 5);
    tkd_EString v = val(s.handle);
    if (v.len != 5 || std::memcmp(v.ptr, "probe", 5) != 0) {
        std::fprintf(stderr, "text did not pass through the native string\n");
        ++failures;
    }
    destroy(s.handle);
    std::printf("%d exports found by name\n", found);
    return failures;
}
