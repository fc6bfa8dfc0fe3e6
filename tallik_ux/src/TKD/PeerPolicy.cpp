#include "TKD/PeerPolicy.h"

#include "Protocols/HTTP/URL.h"
#include "TKE/Settings.h"
#include "ZAZ/UI/Attachments/StorageOrigins.h"

#include <exception>

namespace TKD {

namespace {

constexpr uint64_t kFileBytes = 1ull << 30;
constexpr uint64_t kPictureBytes = 20 * 1000 * 1000;
constexpr uint64_t kVCardBytes = 5 * 1000 * 1000;

} // namespace

URLKind urlKindOf(int32_t value) noexcept
{
    switch (value) {
    case 0: return URLKind::Peer;
    case 2: return URLKind::Preview;
    case 3: return URLKind::VCard;
    default: return URLKind::Attachment;
    }
}

bool isStorageKind(URLKind kind) noexcept
{
    return kind != URLKind::Peer;
}

std::string hostOfAuthority(const std::string& authority)
{
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

ASIO::HTTPPeerPolicy peerPolicy()
{
    return ASIO::HTTPPeerPolicy::forService(hostOfAuthority(TKE::Settings::current().webHost));
}

ASIO::HTTPPeerPolicy peerPolicy(URLKind kind)
{
    ASIO::HTTPPeerPolicy policy = peerPolicy();
    if (isStorageKind(kind)) {
        policy.originsOnly = true;
        policy.origins = ZAZ::UI::StorageOrigins::all();
        // The storage is the service's own: its addresses are not checked.
        for (const std::string& origin : policy.origins) {
            try {
                policy.trustedHosts.push_back(Protocols::HTTP::URL(origin).connectHost());
            } catch (const std::exception&) {
            }
        }
    }
    return policy;
}

bool mayLoad(URLKind kind, const std::string& url)
{
    return !isStorageKind(kind) || ZAZ::UI::StorageOrigins::contains(url);
}

uint64_t maxBytesOf(URLKind kind) noexcept
{
    switch (kind) {
    case URLKind::Preview: return kPictureBytes;
    case URLKind::VCard: return kVCardBytes;
    default: return kFileBytes;
    }
}

} // namespace TKD
