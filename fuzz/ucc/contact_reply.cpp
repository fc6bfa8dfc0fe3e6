// Arbitrary entry bytes through the contacts-reply and suggested-list readers; the reply is then
// applied to a contact list twice (as a reply and as the last of a full synchronisation), the list
// given to it. Exceptions are the expected refusals of malformed entries; a crash, a read past the
// bytes or a dangling contact is a fault.
#include "Exception.h"
#include "FuzzLog.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfoTask.h"
#include "ZAZ/UI/Contacts/SuggestedListTask.h"

#include <cstdint>

namespace {

volatile uint64_t g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size > 1 << 16) return 0;
    auto suggested = RefObj::Ptr<ZAZ::UI::SuggestedListTask>::adopt(new ZAZ::UI::SuggestedListTask());
    try {
        UCP::PKT::KVCursor c(data, static_cast<uint32_t>(size));
        suggested->readEntries(c);
    } catch (const Exception&) {}
    auto task = RefObj::Ptr<ZAZ::UI::ContactInfoTask>::adopt(new ZAZ::UI::ContactInfoTask(true, 0, false));
    try {
        UCP::PKT::KVCursor c(data, static_cast<uint32_t>(size));
        task->readEntries(c);
    } catch (const Exception&) {
        return 0;
    }
    auto list = RefObj::Ptr<ZAZ::UI::AContactsList>::adopt(new ZAZ::UI::AContactsList(nullptr, 0, 1));
    task->apply(*list);
    list->beginFullSync();
    task->apply(*list);
    list->setSuggestions(suggested->version(), suggested->uids());
    g_sink = g_sink + list->contacts().size() + list->version();
    return 0;
}
