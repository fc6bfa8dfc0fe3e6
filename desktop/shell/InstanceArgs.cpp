/*
 * Prepares the command line for use inside the program and derives the queue name by which
 * instances find each other.
 */
#include "InstanceArgs.h"

#include "Utils/unicode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

std::vector<std::string> programArguments(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc && argv[i]; ++i) {
        const size_t n = std::strlen(argv[i]);
        if (i == 0 || Utils::isValidUtf8(argv[i], static_cast<int32_t>(n)))
            args.emplace_back(argv[i], n);
        else
            args.emplace_back();
    }
    return args;
}

bool separateInstanceRequested(const std::vector<std::string>& args)
{
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--separate-instance") return true;
    return false;
}

std::string commandLineText(const std::vector<std::string>& args)
{
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) {
        // Nothing is quoted: "a b" and "c" give "a b c".
        if (i > 1) text += ' ';
        text += args[i];
    }
    return text;
}

std::string handOverQueueKey(const std::string& uniqueName, const std::string& dataDir)
{
    // FNV-1a: stable across builds, so an older and a newer program agree on the name.
    uint64_t h = 1469598103934665603ull;
    // The bytes are hashed as given, so "/d" and "/d/" yield different keys.
    for (unsigned char c : dataDir) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // 16 hex digits and the NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return uniqueName + "_" + hex;
}
