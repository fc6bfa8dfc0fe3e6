#pragma once
// Tallik::Notifications::NMMeeting: the from-user entries' sentences, status tags and meeting
// answers under one name; NMMeetingInvite, NMMeetingRemove and NMMention hold them.
#include "Tallik/Notifications/NMMeetingInvite.h"
#include "Tallik/Notifications/NMMeetingRemove.h"
#include "Tallik/Notifications/NMMention.h"

namespace Tallik::Notifications {

struct NMMeeting {
    using Tag = NMMeetingInvite::Tag;
    using Done = NMMeetingInvite::Done;
    using Failed = NMMeetingInvite::Failed;
    using Send = NMMeetingInvite::Send;
    using Answers = NMMeetingInvite::Answers;

    static constexpr auto& answers = NMMeetingInvite::answers;
    static constexpr auto& answer = NMMeetingInvite::answer;
    static constexpr auto& nativeSend = NMMeetingInvite::nativeSend;
    static constexpr auto& tagOf = NMMeetingInvite::tagOf;
    static constexpr auto& removalRuns = NMMeetingRemove::removalRuns;
    static constexpr auto& removalText = NMMeetingRemove::removalText;
    static constexpr auto& mentionRuns = NMMention::mentionRuns;
    static constexpr auto& mentionText = NMMention::mentionText;
    static constexpr auto& fromUid = NMFromUser::fromUid;
};

} // namespace Tallik::Notifications
