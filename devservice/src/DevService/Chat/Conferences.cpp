/*
 * Keeps the set of joined users for each call id in memory only, so it starts empty with the
 * process. onSubscription changes it for the sending user, and joined() copies it out.
 */
#include "DevService/Chat/Conferences.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/CnfSubscription.h"
#include "UCP/PKT/Ok.h"
#include "UCP/Key.h"

namespace DevService::Chat {

Conferences::Conferences(Module& module) : m(module) {}

void Conferences::onSubscription(Connection& c, const std::string& b)
{
    const auto p = Wire::readAs<UCP::PKT::CnfSubscription>(b);
    // Request id 0 means nobody waits for an answer: a bad subscription is then dropped silently
    // and a good one only changes the set.
    const bool request = Wire::requestId(b) != 0;
    if (p->callId() == 0 || p->join() > 1) {
        if (request) m.replyError(c, b, BadRequest, "Bad conference subscription");
        return;
    }
    auto chat = m.memberChat(c, b, p->chatID());
    if (!chat) return;
    std::set<uint64_t>& users = m_joined[p->callId()];
    if (p->join() == 1)
        users.insert(c.userId);
    else
        users.erase(c.userId);
    // The lookup above creates an empty set even for a leave, so calls without users are removed
    // here.
    if (users.empty()) m_joined.erase(p->callId());
    if (!request) return;
    UCP::PKT::Ok ok(32);
    ok.addU64(UCP::Key::ObjectId, p->callId());
    ok.addChatID(UCP::Key::ChatId, chat->id);
    m.reply(c, b, ok, true);
}

std::vector<uint64_t> Conferences::joined(uint64_t callId)
{
    return m.onIo([&] {
        auto it = m_joined.find(callId);
        return it == m_joined.end() ? std::vector<uint64_t>{}
                                    : std::vector<uint64_t>(it->second.begin(), it->second.end());
    });
}

} // namespace DevService::Chat
