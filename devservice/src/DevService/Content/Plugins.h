#pragma once
// DevService::Content::Plugins: the virtual-background plug-in package "/desktopApp/app/plugins_win.zip"
// (a zip with virtual_background/_info.json, the library bin/bg_separator.so (the repository's test
// plug-in when the build has it), models/model_i420.xml and two images) and its detached Ed25519
// signature at the same path + ".sig". The signing key is devservice's own, made at the first start
// in "<data dir>/plugins" (0600); its public key (64 hex digits) is written beside the package copy
// there. The package holds virtual_background/manifest.json (name, version, each file's SHA-256)
// and its signature manifest.json.sig by the same key. Knobs: a bad signature, a truncated (but
// signed) zip, a package of version 0.0.1, one of 0.0.2 (below what devservice serves), a manifest
// with a wrong hash for the library.
// Thread: handlers on the server's I/O thread; the knob and readers from any thread.
#include "DevService/Content/Host.h"

#include <atomic>
#include <memory>
#include <string>

namespace DevService::Content {

class Plugins {
public:
    enum class Fault { None, BadSignature, TruncatedZip, OldVersion, LowerVersion, WrongHash };
    static constexpr const char* kPackagePath = "/desktopApp/app/plugins_win.zip";
    static constexpr const char* kVersion = "0.0.3";
    static constexpr const char* kLibraryEntry = "virtual_background/bin/bg_separator.so";

    // Loads or makes the key in dataDir + "/plugins"; throws when it cannot.
    Plugins(Host& host, const std::string& dataDir);

    void setFault(Fault fault) { m_fault = fault; }
    const std::string& publicKeyHex() const { return m_publicKeyHex; }
    // The file holding publicKeyHex().
    std::string publicKeyPath() const { return m_folder + "/plugins_win.pub"; }
    // The package as served under the fault, and its signature.
    std::string package(Fault fault) const;
    std::string signature(const std::string& data) const;
    static std::string sha256Hex(const std::string& data);

private:
    void loadOrMakeKey();

    std::string m_folder;
    std::string m_privateKey; // 32 raw bytes
    std::string m_publicKeyHex;
    std::atomic<Fault> m_fault{Fault::None};
};

std::shared_ptr<Plugins> installPlugins(Host& host, const std::string& dataDir);

} // namespace DevService::Content
