#pragma once
// DevService::AccountStore: the accounts that the web API and the chat server share in the
// service's store. The web API signs accounts (subscriptions) in and gives each session a chat
// token; the chat server accepts the subscription id with that token as a login and keeps one
// chat user per account. Thread: the server's I/O thread only.
#include "DevService/Store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DevService {

struct Account {
    int64_t subscriptionId = 0;
    std::string firstName, lastName, phone, email, avatarUrl;
};

class AccountStore {
public:
    explicit AccountStore(Store& store);

    // The account whose active session holds this chat token; none when the web API is not
    // installed, the id is not a decimal number or the token does not match.
    std::optional<Account> byChatToken(const std::string& subscriptionId, const std::string& chatToken);
    // The account of this subscription id, without a token; none when there is none.
    std::optional<Account> byId(int64_t subscriptionId);
    // The chat user of an account, once linked.
    std::optional<uint64_t> chatUser(int64_t subscriptionId);
    void linkChatUser(int64_t subscriptionId, uint64_t userId);
    // Whether a name search may find the chat user: its account's privacy rule "find_by_name" is
    // "allow" (Everybody; also when the account stored none, or the user has no account).
    bool findableByName(uint64_t userId);

private:
    bool hasWebApi();
    Store& m_store;
};

} // namespace DevService
