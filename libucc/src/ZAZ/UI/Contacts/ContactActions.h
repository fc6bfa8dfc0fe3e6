#pragma once
// ZAZ::UI contact actions: the family as one table. Each row is a ContactAction of its row policy
// (ContactActionRows.h), named as the client names it, with the command it sends.
#include "ZAZ/UI/Contacts/ContactAction.h"
#include "ZAZ/UI/Contacts/ContactActionRows.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

using CntFavoriteAction = ContactAction<FavoriteRow>;
using CntAddAction = ContactAction<AddRow>;
using CntDelAction = ContactAction<DeleteRow>;
using CntSaveAction = ContactAction<SaveRow>;
using CntRequestToConnectAction = ContactAction<RequestToConnectRow>;
using CntApplyConnectRequestAction = ContactAction<ApplyConnectRequestRow>;

struct ContactActionRow {
    const char* row;
    ContactCommand command;
};

inline constexpr ContactActionRow kContactActions[] = {
    {CntFavoriteAction::kName, CntFavoriteAction::kSet},
    {CntFavoriteAction::kName, CntFavoriteAction::kClear},
    {CntAddAction::kName, CntAddAction::kCommand},
    {CntDelAction::kName, CntDelAction::kCommand},
    {CntSaveAction::kName, CntSaveAction::kCommand},
    {CntRequestToConnectAction::kName, CntRequestToConnectAction::kCommand},
    {CntApplyConnectRequestAction::kName, CntApplyConnectRequestAction::kCommand},
};

} // namespace ZAZ::UI
