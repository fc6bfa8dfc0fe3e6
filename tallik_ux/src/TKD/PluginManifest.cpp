#include "TKD/PluginManifest.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "NCrypt/SHA256Hash.h"
#include "TKD/PackageSignature.h"
#include "Utils/functions.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace TKD {

namespace fs = std::filesystem;

std::string PluginManifest::sha256Hex(const std::string& bytes)
{
    NCrypt::SHA256Hash hash;
    hash.update(bytes.data(), bytes.size());
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    if (!hash.final(digest)) return {};
    return Utils::bytesToHex(digest, sizeof(digest));
}

bool PluginManifest::read(const std::string& folder, const std::string& publicKeyHex, PluginManifest& out,
                          std::string& error)
{
    std::string text, signature;
    if (!readFile(folder + "/" + kFileName, text) || !readFile(folder + "/" + kSignatureName, signature)) {
        error = "no signed manifest";
        return false;
    }
    if (!PackageSignature::verify(text, signature, publicKeyHex, error)) {
        error = "manifest: " + error;
        return false;
    }
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        out.name = root.getString("name", JSON::Text()).str();
        out.version = root.getString("version", JSON::Text()).str();
        out.files.clear();
        if (const JSON::Object* files = root.findObject("files")) {
            for (const JSON::Object::Member& m : *files) {
                const std::string path = m.key().str();
                out.files[path] = files->getString(m.key(), JSON::Text()).str();
            }
        }
    } catch (const std::exception& e) {
        error = std::string("manifest: ") + e.what();
        return false;
    }
    if (out.name.empty() || out.version.empty() || out.files.empty()) {
        error = "manifest without name, version or files";
        return false;
    }
    return true;
}

bool PluginManifest::filesMatch(const std::string& root, const std::map<std::string, std::string>& renamed,
                                std::string& error) const
{
    std::set<std::string> listed;
    for (const auto& [packagePath, hash] : files) {
        const auto r = renamed.find(packagePath);
        const std::string path = r == renamed.end() ? packagePath : r->second;
        std::string bytes;
        if (!readFile(root + "/" + path, bytes)) {
            error = "missing " + path;
            return false;
        }
        if (sha256Hex(bytes) != hash) {
            error = "the hash of " + path + " differs";
            return false;
        }
        listed.insert(path);
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        const std::string path = fs::relative(it->path(), root, ec).generic_string();
        const std::string base = it->path().filename().string();
        if (base == kFileName || base == kSignatureName) continue;
        if (!listed.count(path)) {
            error = "unlisted " + path;
            return false;
        }
    }
    if (ec) {
        error = "cannot list " + root;
        return false;
    }
    return true;
}

bool PluginManifest::readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

} // namespace TKD
