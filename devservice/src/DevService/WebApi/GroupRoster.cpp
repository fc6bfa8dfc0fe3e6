#include "DevService/WebApi/GroupRoster.h"

#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"
#include "DevService/WebApi/Module.h"

#include <stdexcept>
#include <string>

namespace DevService::WebApi {

void mirrorGroupsToRoster(Module& web, const std::shared_ptr<Chat::Module>& chat)
{
    std::weak_ptr<Chat::Module> weak = chat;
    web.onGroupChange([weak](const Module::GroupChange& change) {
        auto c = weak.lock();
        if (!c || change.groupId <= 0) return;
        auto user = c->user("account:" + std::to_string(change.member));
        if (!user) return;
        const auto id = static_cast<uint64_t>(change.groupId);
        if (change.created) {
            Chat::RosterGroup group;
            group.id = id;
            group.owner = user->id;
            group.userId = id;
            group.firstName = change.name;
            group.bio = change.description;
            c->roster().putGroup(group);
        }
        try {
            c->roster().addMember(id, user->id);
        } catch (const std::invalid_argument&) {
            // A group the roster does not have (made by a knob): nothing to mirror.
        }
    });
}

} // namespace DevService::WebApi
