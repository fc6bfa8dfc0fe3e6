/*
 * Builds, copies and logs conference invitations, and translates call states and end reasons
 * between numbers and their text names. The state names live in one switch, and the reverse lookup
 * searches through that switch, so the two directions cannot drift apart.
 */
#include "ZAZ/ConfInvite.h"

#include "Log/Log.h"

namespace ZAZ {

ConfInvite::ConfInvite()
{
    LOG_MA1("ZAZ::ConfInvite[%p]::ConfInvite()", static_cast<void*>(this));
}

// The base is built fresh and takes nothing from the source object. The fields are listed by hand,
// so a new field must be added here too or copies will silently hold its default.
ConfInvite::ConfInvite(const ConfInvite& o)
    : RefObj(),
      key(o.key),
      inviterId(o.inviterId),
      textOne(o.textOne),
      textTwo(o.textTwo),
      textThree(o.textThree),
      textFour(o.textFour),
      confValueOne(o.confValueOne),
      value(o.value),
      confValueTwo(o.confValueTwo),
      referencedChat(o.referencedChat),
      stateMark(o.stateMark),
      own(o.own),
      thirdMark(o.thirdMark),
      mark(o.mark)
{
    LOG_MA1("ZAZ::ConfInvite[%p]::ConfInvite()", static_cast<void*>(this));
}

ConfInvite::~ConfInvite()
{
    LOG_MA1("ZAZ::ConfInvite[%p]::~ConfInvite()", static_cast<void*>(this));
}

const char* ConfInvite::stateName(uint32_t state) noexcept
{
    switch (state) {
    case Declined: return "DECLINED";
    case Joined: return "JOINED";
    case Leave: return "LEAVE";
    case Missing: return "MISSING";
    default: return "UNKNOWN";
    }
}

uint32_t ConfInvite::stateFromName(Utils::StrSlice name) noexcept
{
    // Relies on the states from Declined to Missing being consecutive. "LEAVE" matches at 3;
    // "UNKNOWN" is not tried as a state and so gives 0.
    for (uint32_t s = Declined; s <= Missing; ++s)
        if (name == Utils::StrSlice(stateName(s))) return s;
    return 0;
}

uint32_t ConfInvite::endReasonFromName(Utils::StrSlice name) noexcept
{
    if (name == Utils::StrSlice("REJECTED")) return Rejected;
    if (name == Utils::StrSlice("UNANSWERED")) return Unanswered;
    return 0;
}

} // namespace ZAZ
