// DevService::Chat::PhoneCalls, the lobby of a host's meetings (see PhoneCalls.h).
#include "DevService/Chat/PhoneCalls.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"

namespace DevService::Chat {

namespace {

constexpr uint32_t KeyCallNumber = 40;

} // namespace

void PhoneCalls::setLobby(uint64_t host, bool on)
{
    m.onIo([&] {
        if (on)
            m_openHosts.erase(host);
        else
            m_openHosts.insert(host);
    });
}

void PhoneCalls::waitInLobby(Connection& c, const std::string& b, const Request& r, Call& started, const Call& meeting)
{
    // The joiner waits on a line of its own: nobody in the meeting hears or sees it yet.
    started.room = "lobby" + std::to_string(started.id);
    started.accessCode = randomCode();
    started.key = randomHex(16);
    started.lobby = true;
    started.status = Ringing;
    // The host's sessions ring with the host-lobby call: an incoming meeting call on that line.
    started.linked = ring(meeting.owner, started, started.intent);
    if (auto hostCall = find(started.linked)) {
        hostCall->lobby = true;
        store(*hostCall);
    }
    if (Wire::requestId(b) != 0) m.replyOk(c, b);
    store(started);
    toOwner(c.userId, Start, started.id, 0, 0, Entries().str(KeyCallNumber, r.number).bytes());
    sendInfo(started);
    toOwner(c.userId, Status, started.id, Ringing);
    // Until the host admits it, the joiner sees the host as a member that rings.
    memberLine(started, meeting.id, meeting.owner, Ringing);
}

bool PhoneCalls::lobbyOnCall(Connection& c, const std::string& b, const Request& r, Call& call)
{
    switch (r.command) {
    case Accept:
        // Only the host's merge admits; the host's plain accept is an ordinary routed answer.
        if (call.direction != 1 || r.value == 0 || r.value == call.id) return false;
        return admit(c, b, call, r.value);
    case Hungup:
        if (Wire::requestId(b) != 0) m.replyOk(c, b);
        hangUp(call, nowSeconds());
        return true;
    default: return false;
    }
}

bool PhoneCalls::admit(Connection& c, const std::string& b, Call& hostCall, uint64_t keepId)
{
    auto keep = find(keepId);
    auto joiner = find(hostCall.linked);
    if (!keep || keep->owner != hostCall.owner || keep->room.empty() || !joiner) return false;
    if (Wire::requestId(b) != 0) m.replyOk(c, b);
    // The joiner's call takes the meeting's line (its program moves its leg into that room) and is
    // established as a joiner of a meeting without a lobby is.
    joiner->room = keep->room;
    joiner->accessCode = keep->accessCode;
    joiner->key = keep->key;
    joiner->linked = 0;
    joiner->lobby = false;
    joiner->accepted = true;
    joiner->status = Established;
    joiner->answeredAt = nowSeconds();
    store(*joiner);
    sendInfo(*joiner);
    toOwner(joiner->owner, Connected, joiner->id);
    toOwner(joiner->owner, Status, joiner->id, Established);
    memberLine(*joiner, keep->id, keep->owner, Established);
    drop(hostCall);
    toOwner(hostCall.owner, Close, hostCall.id);
    return true;
}

} // namespace DevService::Chat
