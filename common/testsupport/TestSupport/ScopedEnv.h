#pragma once
// TestSupport::ScopedEnv: an environment variable set for the life of the object, then unset.
#include <stdlib.h>

namespace TestSupport {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) { ::setenv(name, value, 1); }
    ~ScopedEnv() { ::unsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
};

} // namespace TestSupport
