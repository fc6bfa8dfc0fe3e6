#pragma once
// A virtual-background plug-in installed as its loader leaves it: the test plug-in copied into
// <tmp>/plugins/virtual_background/bin, its SHA-256 recorded as verified. Waits are bounded.
#include "TKE/Conf/VBPlugin.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/WaitFor.h"

#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace VideoTest {

inline std::string sha256Hex(const std::string& bytes)
{
    unsigned char d[32];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls cond up to 5 s (a worker thread answers).
inline bool eventually(const std::function<bool()>& cond)
{
    return TestSupport::waitFor(cond, std::chrono::seconds(5));
}

struct InstalledPlugin {
    TestSupport::TempDir dir{"vb"};
    std::string pluginDir = dir.path + "/plugins/virtual_background";
    std::string library = TKE::Conf::VBPlugin::libraryPath(pluginDir);

    // Installs the library built at from and records digest (its own when empty).
    void install(const std::string& from, std::string digest = {})
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(library).parent_path());
        fs::copy_file(from, library, fs::copy_options::overwrite_existing);
        fs::permissions(fs::path(library).parent_path(), fs::perms(0755));
        fs::permissions(library, fs::perms(0755));
        if (digest.empty()) digest = sha256Hex(readAll(library));
        TKE::Conf::VBPlugin::record({library, digest, TKE::Conf::VBPlugin::modelPath(pluginDir)});
    }
    ~InstalledPlugin() { TKE::Conf::VBPlugin::clear(); }
};

} // namespace VideoTest
