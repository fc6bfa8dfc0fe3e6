/*
 * Passes a message info through a general progress item as a bare address with a tag beside it.
 */
#include "ZAZ/UI/MessageInfo.h"

#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

MessageInfo::MessageInfo(AChat* chat, uint32_t type, uint32_t flags, uint64_t ts)
    : chat(chat), type(type), flags(flags), ts(ts)
{
}

namespace {

// Marks an item that carries a message info.
constexpr uintptr_t kInfoTag = 0x4D534749; // "MSGI"

} // namespace

// The item takes no ownership: this object must outlive every use of the pointer that fromItem
// gives back.
void MessageInfo::toItem(ZAZ::ProgressStatus& item) const noexcept
{
    item.code = ZAZ::ProgressStatus::Item;
    item.timeStamp = ts;
    item.further[0] = reinterpret_cast<uintptr_t>(this);
    item.further[1] = kInfoTag;
}

// Code and tag must both match before the address is cast.
const MessageInfo* MessageInfo::fromItem(const ZAZ::ProgressStatus& item) noexcept
{
    if (item.code != ZAZ::ProgressStatus::Item || item.further[1] != kInfoTag) return nullptr;
    return reinterpret_cast<const MessageInfo*>(item.further[0]);
}

} // namespace ZAZ::UI
