#include "ZAZ/UI/MRXCallInfo.h"

namespace ZAZ::UI {

MRXCallInfo::MRXCallInfo(const ZAZ::ConfInvite& invite) : inviteId(invite.confValueOne)
{
    callId = invite.value;
    name = invite.textOne;
}

bool MRXCallInfo::isSameCall(const ZAZ::ConfInvite& invite) const
{
    if (invite.confValueOne == inviteId) return true;
    return m_matchByName && invite.textOne == name;
}

} // namespace ZAZ::UI
