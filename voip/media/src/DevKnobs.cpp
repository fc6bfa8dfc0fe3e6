/*
 * Answers from environment variables, read on each call, but only when built with TK_VOIP_DEVELOP;
 * otherwise both switches stay false.
 */
#include "DevKnobs.h"

#include <cstdlib>
#include <cstring>

namespace qv::DevKnobs {

namespace {

bool envIs(const char* name, const char* value)
{
    const char* v = std::getenv(name);
    // Unset never matches, and case counts: "no" is not "NO".
    return v && std::strcmp(v, value) == 0;
}

} // namespace

bool built() noexcept
{
#ifdef TK_VOIP_DEVELOP
    return true;
#else
    return false;
#endif
}

bool develop()
{
    return built() && envIs("ZN_IS_DEVELOP", "YES");
}

bool insecureMedia()
{
    return built() && envIs("ZN_SECURE_MEDIA", "NO");
}

} // namespace qv::DevKnobs
