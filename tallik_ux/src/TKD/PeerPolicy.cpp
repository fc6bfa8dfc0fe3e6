#include "TKD/PeerPolicy.h"

#include "TKE/Settings.h"
#include "ZAZ/UI/Attachments/StorageOrigins.h"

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

ASIO::HTTPPeerPolicy peerPolicy()
{
    return ASIO::HTTPPeerPolicy::forService(TKE::Settings::current().webOrigin());
}

ASIO::HTTPPeerPolicy peerPolicy(URLKind kind)
{
    ASIO::HTTPPeerPolicy policy = peerPolicy();
    if (isStorageKind(kind)) {
        policy.originsOnly = true;
        policy.origins = ZAZ::UI::StorageOrigins::all();
        // The storage is the service's own: its addresses are not checked.
        policy.trustedOrigins.insert(policy.trustedOrigins.end(), policy.origins.begin(), policy.origins.end());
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
