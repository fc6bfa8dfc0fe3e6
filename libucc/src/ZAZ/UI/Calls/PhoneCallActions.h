#pragma once
// ZAZ::UI phone-call actions: the family as one table. Each row is a PhoneCallRequest named as the
// client names it, with the command it sends and the body of its fields.
#include "ZAZ/UI/Calls/PhoneCallBodies.h"
#include "ZAZ/UI/Calls/PhoneCallCommand.h"
#include "ZAZ/UI/Calls/PhoneCallRequest.h"

namespace ZAZ::UI {

using AcceptPhoneCallAction = PhoneCallRequest<PC_ACCEPT, AcceptBody>;
using AddPhoneCallAction = PhoneCallRequest<PC_START, AddBody>;
using DropMemberPhoneCallAction = PhoneCallRequest<PC_DROP_MEMBER, DropMemberBody>;
using HungupPhoneCallAction = PhoneCallRequest<PC_HUNGUP, HungupBody>;
using StartPhoneCallAction = PhoneCallRequest<PC_START, StartBody>;
using TransferPhoneCallAction = PhoneCallRequest<PC_TRANSFER, TransferBody>;
using UpgradePhoneCallAction = PhoneCallRequest<PC_UPGRADE, UpgradeBody>;

struct PhoneCallActionRow {
    const char* row;
    const char* name;
    PhoneCallCommand command;
};

inline constexpr PhoneCallActionRow kPhoneCallActions[] = {
    {"AcceptPhoneCallAction", AcceptPhoneCallAction::kName, AcceptPhoneCallAction::kCommand},
    {"AddPhoneCallAction", AddPhoneCallAction::kName, AddPhoneCallAction::kCommand},
    {"DropMemberPhoneCallAction", DropMemberPhoneCallAction::kName, DropMemberPhoneCallAction::kCommand},
    {"HungupPhoneCallAction", HungupPhoneCallAction::kName, HungupPhoneCallAction::kCommand},
    {"StartPhoneCallAction", StartPhoneCallAction::kName, StartPhoneCallAction::kCommand},
    {"TransferPhoneCallAction", TransferPhoneCallAction::kName, TransferPhoneCallAction::kCommand},
    {"UpgradePhoneCallAction", UpgradePhoneCallAction::kName, UpgradePhoneCallAction::kCommand},
};

} // namespace ZAZ::UI
