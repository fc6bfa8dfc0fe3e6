// Loads the probe module and lets it look every export up by name in this executable.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <module> <names file>\n", argv[0]);
        return 2;
    }
    void* module = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
        return 2;
    }
    using Probe = int (*)(const char*);
    auto probe = reinterpret_cast<Probe>(::dlsym(module, "tkdProbe"));
    if (!probe) {
        std::fprintf(stderr, "no tkdProbe in the module\n");
        return 2;
    }
    int failures = probe(argv[2]);
    ::dlclose(module);
    return failures == 0 ? 0 : 1;
}
