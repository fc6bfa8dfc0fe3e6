#include "ZAZ/UxCallHistoryGroup.h"

#include "TKD/Text.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"

namespace ZAZ {

namespace {

constexpr uint32_t kRealUser = 1;
constexpr uint32_t kAlert = 8;
enum EntryKind : uint32_t { Answered = 1, Outgoing = 2, Missed = 3 };

const std::string& firstNonEmpty(const std::string& a, const std::string& b) noexcept
{
    return a.empty() ? b : a;
}

} // namespace

tkd_zaz_PHItemInfo UxCallHistoryGroup::itemInfo() const noexcept
{
    tkd_zaz_PHItemInfo out{};
    out.peerId = info.peerId;
    out.time = static_cast<uint32_t>(info.time);
    out.groupKind = info.peerKind2 ? 2 : 1;
    if (info.peerId != 0 && !UI::CallPeerInfo::isPhoneId(info.peerId)) out.flags |= kRealUser;
    if (hasAlert()) out.flags |= kAlert;
    out.entriesCount = static_cast<uint32_t>(size());
    out.name = TKD::view(info.peerName);
    const bool home = info.peerCountry == kDefaultRegion && !info.peerLocal.empty();
    out.displayNumber = TKD::view(home ? info.peerLocal : firstNonEmpty(info.peerInternational, info.peerRaw));
    out.callNumber = TKD::view(firstNonEmpty(info.peerInternational, info.peerRaw));
    out.localNumber = TKD::view(info.localNumber);
    return out;
}

tkd_zaz_PHGroupEntryInfo UxCallHistoryGroup::entryInfo(uint32_t index) const noexcept
{
    tkd_zaz_PHGroupEntryInfo out{};
    const UI::ACallHistoryItem* call = index < size() ? item(index) : nullptr;
    if (!call) return out;
    const UI::CallPeerInfo& c = call->info;
    out.time = static_cast<uint32_t>(c.time);
    out.duration = c.duration;
    out.extraValue = c.flags;
    if (c.isOutgoing())
        out.kind = Outgoing;
    else
        out.kind = c.status == 2 || c.status == 3 ? Missed : Answered;
    out.cost = c.cost;
    return out;
}

} // namespace ZAZ
