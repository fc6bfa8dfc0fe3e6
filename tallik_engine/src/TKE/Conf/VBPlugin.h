#pragma once
// TKE::Conf::VBPlugin: the virtual-background plug-in as its loader last verified it: the
// library's absolute path, the SHA-256 the signed manifest gives for it, and the model file. The
// loader records it after each check that held and clears it while the plug-in is not usable;
// VirtualBackground loads nothing else. Any thread.
#include <string>

namespace TKE::Conf {

class VBPlugin {
public:
    struct Verified {
        std::string library;
        std::string sha256; // lower-case hex
        std::string model;
    };

    static void record(Verified verified);
    static void clear();
    // False while nothing verified is recorded.
    static bool get(Verified& out);

    // The library and model below a plug-in folder (appDir + "/plugins/virtual_background").
    static std::string libraryPath(const std::string& pluginDir);
    static std::string modelPath(const std::string& pluginDir);
    // Their paths inside the plug-in package (the manifest's keys).
    static std::string libraryEntry();
};

} // namespace TKE::Conf
