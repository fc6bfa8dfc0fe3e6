#pragma once
// ZAZ::UI service API calls: the family as one table. Each row is the data of one API request
// (APICall), named as the client names it, with its command, the shape of its packet and its reply.
#include "ZAZ/UI/Session/APICall.h"
#include "ZAZ/UI/Session/APICommand.h"
#include "ZAZ/UI/Session/APIParams.h"
#include "ZAZ/UI/Session/APIReplies.h"

namespace ZAZ::UI {

using APIGetInviteInfo = APICall<APICommand::GetInviteInfo, InviteInfoReply, InviteInfoParams>;
using APILookupUser = APICall<APICommand::LookupUser, LookupUserReply, AccessCodeParams>;
using APIWalletLoad = APICall<APICommand::WalletLoad, WalletReply, NoParams>;
using APIWalletTopUp = APICall<APICommand::WalletTopUp, UrlReply, TopUpParams>;
using APIWalletSetAutoTopUp = APICall<APICommand::WalletSetAutoTopUp, NoReply, AmountParams>;
using APICreditCardAdd = APICall<APICommand::CreditCardAdd, UrlReply, NoParams>;
using APICreditCardDel = APICall<APICommand::CreditCardDel, NoReply, NoParams>;

struct APICallRow {
    const char* row;
    const char* name;
    APICommand command;
};

inline constexpr APICallRow kAPICalls[] = {
    {"APIGetInviteInfo", APIGetInviteInfo::kName, APIGetInviteInfo::kCommand},
    {"APILookupUser", APILookupUser::kName, APILookupUser::kCommand},
    {"APIWalletLoad", APIWalletLoad::kName, APIWalletLoad::kCommand},
    {"APIWalletTopUp", APIWalletTopUp::kName, APIWalletTopUp::kCommand},
    {"APIWalletSetAutoTopUp", APIWalletSetAutoTopUp::kName, APIWalletSetAutoTopUp::kCommand},
    {"APICreditCardAdd", APICreditCardAdd::kName, APICreditCardAdd::kCommand},
    {"APICreditCardDel", APICreditCardDel::kName, APICreditCardDel::kCommand},
};

} // namespace ZAZ::UI
