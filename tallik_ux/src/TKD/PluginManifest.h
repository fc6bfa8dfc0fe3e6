#pragma once
// TKD::PluginManifest: the signed list of a plug-in package, "manifest.json" in the plug-in's
// folder with its detached Ed25519 signature "manifest.json.sig" (PackageSignature) by the package
// key: {"name": ..., "version": "major.minor.build", "files": {"<path in the package>": "<SHA-256
// in hex>", ...}}. It travels inside the signed package and stays with the installed plug-in, so
// the installed files can be checked against it again before they are loaded. Reentrant.
#include <map>
#include <string>

namespace TKD {

class PluginManifest {
public:
    static constexpr const char* kFileName = "manifest.json";
    static constexpr const char* kSignatureName = "manifest.json.sig";

    std::string name;
    std::string version;
    // Path in the package ("virtual_background/img/a.jpg") -> SHA-256, lower-case hex.
    std::map<std::string, std::string> files;

    // The manifest of folder (its manifest.json and .sig) when its signature holds under the key
    // and it parses; otherwise false with the reason in error.
    static bool read(const std::string& folder, const std::string& publicKeyHex, PluginManifest& out,
                     std::string& error);
    // Every listed file below root has its hash and every file below root is listed (the
    // manifest and its signature aside); renamed maps a package path to the installed one.
    bool filesMatch(const std::string& root, const std::map<std::string, std::string>& renamed,
                    std::string& error) const;

    static std::string sha256Hex(const std::string& bytes);
};

} // namespace TKD
