/*
 * Collects a member's entries as text slices, then copies them into the counted object; unknown
 * keys are logged and skipped.
 */
#include "ZAZ/UI/Calls/PCMemberInfo.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"

namespace ZAZ::UI {

void PCMemberInfo::Fields::read(UCP::PKT::KVCursor c)
{
    for (; c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::UserId: userId = c.getU64(); break;
        case UCP::Key::PhoneNumber: number = c.getString(); break;
        case 3: name = c.getString(); break;
        default: LOG_PNC("ZAZ::UI unsuported key %08X in member call info", c.key()); break;
        }
    }
}

// Slices do not own their text, so the strings copy it to outlast the packet.
PCMemberInfo::PCMemberInfo(uint64_t member, const Fields& f)
    : memberId(member), userId(f.userId), number(f.number.view()), name(f.name.view())
{}

} // namespace ZAZ::UI
