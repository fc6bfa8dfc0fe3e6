/*
 * Connects the web API's number hooks to the chat server's number book and profiles. Each hook
 * looks up the chat module when it is called, and the two that work on an account find its chat
 * user by the name "account:" plus the subscription id, such as "account:42". Conversions are
 * written to the book, while sales and purchases are read back from it.
 */
#include "DevService/WebApi/ChatLinks.h"

#include "DevService/Chat/Module.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/PhoneCountry.h"
#include "DevService/WebApi/Module.h"

#include <string>

namespace DevService::WebApi {

void linkNumbersToChat(Module& web, const std::shared_ptr<Chat::Module>& chat)
{
    // The hooks hold a weak pointer, so storing them in the web module does not keep the chat
    // module alive. Once it is gone they answer false, do nothing or give an empty list.
    std::weak_ptr<Chat::Module> weak = chat;
    Module::NumberHooks hooks;
    hooks.isServiceNumber = [weak](const std::string& e164) {
        auto c = weak.lock();
        return c && c->numbers().sold(e164);
    };
    hooks.converted = [weak](int64_t subscriptionId, const std::string& e164) {
        auto c = weak.lock();
        if (!c) return;
        auto user = c->user("account:" + std::to_string(subscriptionId));
        if (!user) return;
        const PhoneCountry where = PhoneCountry::of(e164);
        Chat::AccountNumber n;
        n.country = where.country;
        n.international = e164;
        n.local = where.local;
        n.ownerId = user->id;
        n.type = 1; // converted
        // The number goes into both the book and the profile, under the same user id.
        c->numbers().put(user->id, n);
        c->profiles().addNumber(user->id, e164, "Mobile");
    };
    hooks.bought = [weak](int64_t subscriptionId) {
        std::vector<Module::BoughtNumber> out;
        auto c = weak.lock();
        if (!c) return out;
        auto user = c->user("account:" + std::to_string(subscriptionId));
        if (!user) return out;
        // Converted numbers (type 1) are left out here, because the web API lists those itself
        // ahead of the bought ones.
        for (const Chat::AccountNumber& n : c->numbers().numbers(user->id))
            if (n.type == 2 && n.state == Chat::Numbers::Active)
                out.push_back({static_cast<int64_t>(n.id), n.international, n.country, n.name});
        return out;
    };
    web.setNumberHooks(std::move(hooks));
}

} // namespace DevService::WebApi
