#include "DevService/WebApi/ChatLinks.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"
#include "DevService/WebApi/Module.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace DevService::WebApi {

namespace {

// The invitee's bell: a message of the assistant (user 0) in the invitee's assistant chat that
// names the group, the invite and who sent it.
void noticeInvite(Chat::Module& chat, const Module::GroupChange& change, uint64_t invitee)
{
    std::string from;
    if (auto sender = chat.user("account:" + std::to_string(change.originator))) from = sender->displayName;
    Chat::Injection notice;
    notice.chat = Chat::Module::privateChatId(0, invitee);
    notice.appMeta = nlohmann::json{{"type", "HubInviteInvitationPending"},
                                    {"invite_id", change.inviteId},
                                    {"group_id", change.groupId},
                                    {"group_name", change.name},
                                    {"user_subscription_id", change.originator},
                                    {"user_name", from}}
                         .dump();
    try {
        chat.control().inject(notice);
    } catch (const std::invalid_argument&) {
        // The invitee's chat refuses the assistant: the invite stays listed by the web API.
    }
}

// The member's address book lists the group: a record of the group's id as its user and its
// group, which the client resolves to the group's record (its group id under key 117 too).
void listInBook(Chat::Module& chat, uint64_t groupId, uint64_t member)
{
    auto group = chat.roster().group(groupId);
    if (!group || !group->userId) return;
    Chat::Contacts& book = chat.contacts();
    for (const Chat::ContactRecord& r : book.list(member))
        if (r.groupId == groupId) return;
    Chat::ContactRecord r;
    r.userId = group->userId;
    r.groupId = groupId;
    r.firstName = group->firstName;
    r.lastName = group->lastName;
    r.id = book.put(member, r);
    book.pushRecords(member, {r}, {});
}

} // namespace

void mirrorGroupsToRoster(Module& web, const std::shared_ptr<Chat::Module>& chat)
{
    std::weak_ptr<Chat::Module> weak = chat;
    web.onGroupChange([weak](const Module::GroupChange& change) {
        auto c = weak.lock();
        if (!c || change.groupId <= 0) return;
        auto user = c->user("account:" + std::to_string(change.member));
        if (!user) return;
        const auto id = static_cast<uint64_t>(change.groupId);
        if (change.invited) {
            // The invitee's bell names the group from its record.
            c->roster().addInvitee(id, user->id);
            return noticeInvite(*c, change, user->id);
        }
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
            return;
        }
        listInBook(*c, id, user->id);
    });
}

} // namespace DevService::WebApi
