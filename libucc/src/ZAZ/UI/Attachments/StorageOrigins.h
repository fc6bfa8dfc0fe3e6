#pragma once
// ZAZ::UI::StorageOrigins: the origins of the file storages the process's clients were given at
// login, one per client. Attachment, preview and contact-card bytes that a URL names are loaded
// from these origins only. Any thread.
#include <string>
#include <vector>

namespace ZAZ::UI {

class StorageOrigins {
public:
    // owner's storage is at storageUrl (empty or not an http(s) URL: owner has none).
    static void set(const void* owner, const std::string& storageUrl);
    static void drop(const void* owner);
    // The origins (ASIO::HTTPPeerPolicy::originOf), each once.
    static std::vector<std::string> all();
    static bool contains(const std::string& url);
};

} // namespace ZAZ::UI
