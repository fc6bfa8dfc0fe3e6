#include "ZAZ/UI/Attachments/StorageOrigins.h"

#include "ASIO/HTTPPeerPolicy.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace ZAZ::UI {

namespace {

std::mutex g_mutex;

std::map<const void*, std::string>& origins()
{
    static std::map<const void*, std::string> map;
    return map;
}

} // namespace

void StorageOrigins::set(const void* owner, const std::string& storageUrl)
{
    std::string origin = ASIO::HTTPPeerPolicy::originOf(storageUrl);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (origin.empty())
        origins().erase(owner);
    else
        origins()[owner] = std::move(origin);
}

void StorageOrigins::drop(const void* owner)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    origins().erase(owner);
}

std::vector<std::string> StorageOrigins::all()
{
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [owner, origin] : origins())
        if (std::find(out.begin(), out.end(), origin) == out.end()) out.push_back(origin);
    return out;
}

bool StorageOrigins::contains(const std::string& url)
{
    const std::string origin = ASIO::HTTPPeerPolicy::originOf(url);
    if (origin.empty()) return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [owner, o] : origins())
        if (o == origin) return true;
    return false;
}

} // namespace ZAZ::UI
