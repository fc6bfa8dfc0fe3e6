#pragma once
// People of the groups and meetings runs: service users who never signed in, in the demo account's
// address book, and the demo account's own chat user.
#include "SignInIntegration/AppRun.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace GroupsRun {

// A service user in the demo account's address book; the user's id (the account's, as at a first
// sign-in).
inline uint64_t addPerson(SignInRun::AppRun& run, const std::string& first, const std::string& last,
                          const std::string& phone)
{
    const int64_t account = run.webApi->createAccount(phone, first);
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(account);
    user.login = "account:" + std::to_string(account);
    user.firstName = first;
    user.lastName = last;
    user.displayName = first + " " + last;
    user.phone = phone;
    EXPECT_EQ(run.chat->addUser(user, first + "-token"), user.id);
    DevService::Chat::ContactRecord record;
    record.firstName = first;
    record.lastName = last;
    record.phones = {phone};
    record.userId = user.id;
    run.chat->contacts().put(static_cast<uint64_t>(run.webApi->demoSubscriptionId()), record);
    return user.id;
}

// The demo account's chat user, once its session made it.
inline std::optional<uint64_t> chatUser(SignInRun::AppRun& run)
{
    std::optional<DevService::Chat::User> user;
    const std::string login = "account:" + std::to_string(run.webApi->demoSubscriptionId());
    if (!run.waitUntil([&] { return (user = run.chat->user(login)).has_value(); })) return std::nullopt;
    return user->id;
}

} // namespace GroupsRun
