#pragma once
// ZAZ::UI contact actions: the family as one table. Each row is a ContactAction of its row policy
// (ContactActionRows.h), named as the client names it, with the command it sends and the request
// class that carries it.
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

using CntFavoriteRequest = CntFavoriteAction::Request;
using CntAddRequest = CntAddAction::Request;
using CntDelRequest = CntDelAction::Request;
using CntSaveRequest = CntSaveAction::Request;
using CntRequestToConnectRequest = CntRequestToConnectAction::Request;
using CntApplyConnectRequestRequest = CntApplyConnectRequestAction::Request;

struct ContactActionRow {
    const char* row;
    ContactCommand command;
    const char* request;
};

inline constexpr ContactActionRow kContactActions[] = {
    {CntFavoriteAction::kName, CntFavoriteAction::kSet, CntFavoriteAction::kRequestName},
    {CntFavoriteAction::kName, CntFavoriteAction::kClear, CntFavoriteAction::kRequestName},
    {CntAddAction::kName, CntAddAction::kCommand, CntAddAction::kRequestName},
    {CntDelAction::kName, CntDelAction::kCommand, CntDelAction::kRequestName},
    {CntSaveAction::kName, CntSaveAction::kCommand, CntSaveAction::kRequestName},
    {CntRequestToConnectAction::kName, CntRequestToConnectAction::kCommand, CntRequestToConnectAction::kRequestName},
    {CntApplyConnectRequestAction::kName, CntApplyConnectRequestAction::kCommand, CntApplyConnectRequestAction::kRequestName},
};

} // namespace ZAZ::UI
