#pragma once
// ZAZ::UI contact actions: the family as one table, each action by its name with the command it
// sends. The actions keep classes of their own: each merges, completes and undoes differently.
#include "ZAZ/UI/Contacts/CntAddAction.h"
#include "ZAZ/UI/Contacts/CntApplyConnectRequestAction.h"
#include "ZAZ/UI/Contacts/CntDelAction.h"
#include "ZAZ/UI/Contacts/CntFavoriteAction.h"
#include "ZAZ/UI/Contacts/CntRequestToConnectAction.h"
#include "ZAZ/UI/Contacts/CntSaveAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

struct ContactActionRow {
    const char* row;
    ContactCommand command;
};

inline constexpr ContactActionRow kContactActions[] = {
    {"CntFavoriteAction", ContactCommand{CntFavoriteAction::kSet}},
    {"CntFavoriteAction", ContactCommand{CntFavoriteAction::kClear}},
    {"CntAddAction", ContactCommand{CntAddAction::kCommand}},
    {"CntDelAction", ContactCommand{CntDelAction::kCommand}},
    {"CntSaveAction", ContactCommand{CntSaveAction::kCommand}},
    {"CntRequestToConnectAction", ContactCommand{CntRequestToConnectAction::kCommand}},
    {"CntApplyConnectRequestAction", ContactCommand{CntApplyConnectRequestAction::kCommand}},
};

} // namespace ZAZ::UI
