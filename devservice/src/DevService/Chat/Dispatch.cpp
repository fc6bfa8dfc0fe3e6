// Packets from clients by type: the smallest length of each (libucp's) and the handler that
// serves it; the one place a new packet type is added.
#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Conferences.h"
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/Resolve.h"
#include "DevService/Chat/ServiceApi.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/Bye.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/ChatConfig.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/ChatTransaction.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/CnfSubscription.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/Login.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/NotifyMessage.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/PNMPacket.h"
#include "UCP/PKT/PhoneCall.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/ResolveRequest.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/SessionAttr.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/UserData.h"
#include "UCP/PKT/UserDevice.h"

#include <iostream>
#include <map>

namespace DevService::Chat {

// Gives null for a type missing from the table, while a listed type without a handler still gives
// a route. Callers must keep the two apart: dispatch needs the smallest length of such a type
// before it can refuse it properly. The pointer stays valid for the life of the program, because
// it points into a static map that is not changed after it is built.
const Module::PacketRoute* Module::routeOf(uint32_t type)
{
    using namespace UCP::PKT;
    // Built on the first call. An entry with a null handler makes the type known, so its length is
    // checked, but a logged-in session gets NotSupported for it. ChatMessage and ChatTransaction
    // share one handler and differ only in the length asked for.
    static const std::map<uint32_t, PacketRoute> routes = {
        {Login::kType, {Login::kMinLength, nullptr}}, // answered in dispatch: only once, before anything else
        {ClientStatus::kType, {ClientStatus::kMinLength, &Module::clientStatus}},
        {SessionAttr::kType, {SessionAttr::kMinLength, nullptr}},
        {PChatLaunch::kType, {PChatLaunch::kMinLength, &Module::chatLoad}},
        {RoomLaunch::kType, {RoomLaunch::kMinLength, &Module::roomLaunch}},
        {RoomJoin::kType, {RoomJoin::kMinLength, &Module::roomJoin}},
        {RoomKick::kType, {RoomKick::kMinLength, &Module::roomKick}},
        {RoomLeave::kType, {RoomLeave::kMinLength, &Module::roomLeave}},
        {RoomUpdate::kType, {RoomUpdate::kMinLength, &Module::roomUpdate}},
        {ChatMessage::kType, {ChatMessage::kMinLength, &Module::chatMessage}},
        {NotifyMessage::kType, {NotifyMessage::kMinLength, &Module::notify}},
        {CnfInvite::kType, {CnfInvite::kMinLength, &Module::confInvite}},
        {CnfSubscription::kType, {CnfSubscription::kMinLength, &Module::confSubscription}},
        {ChatTransaction::kType, {ChatTransaction::kMinLength, &Module::chatMessage}},
        {HistoryRequest::kType, {HistoryRequest::kMinLength, &Module::history}},
        {MessageReadStatus::kType, {MessageReadStatus::kMinLength, &Module::readStatus}},
        {ResolveRequest::kType, {ResolveRequest::kMinLength, &Module::resolveRequest}},
        {UserData::kType, {UserData::kMinLength, &Module::userData}},
        {MessageUserData::kType, {MessageUserData::kMinLength, &Module::messageUserData}},
        {ChatConfig::kType, {ChatConfig::kMinLength, nullptr}},
        {UserDevice::kType, {UserDevice::kMinLength, nullptr}},
        {LookupRequest::kType, {LookupRequest::kMinLength, &Module::lookup}},
        {ObjectInfo::kType, {ObjectInfo::kMinLength, &Module::objectInfo}},
        {ContactCmd::kType, {ContactCmd::kMinLength, &Module::contactCmd}},
        {CallMessage::kType, {CallMessage::kMinLength, &Module::callMessage}},
        {PhoneCall::kType, {PhoneCall::kMinLength, &Module::phoneCall}},
        {APIRequest::kType, {APIRequest::kMinLength, &Module::apiRequest}},
        {ShareHistory::kType, {ShareHistory::kMinLength, &Module::shareHistory}},
        {MeetingPacket::kType, {MeetingPacket::kMinLength, &Module::meetingPacket}},
        {EventPacket::kType, {EventPacket::kMinLength, &Module::eventRequest}},
        {PNMPacket::kType, {PNMPacket::kMinLength, &Module::pnmPacket}},
    };
    auto it = routes.find(type);
    return it == routes.end() ? nullptr : &it->second;
}

// Takes a packet through its checks in a fixed order: known type, length, session state, knobs,
// login, then the handler. Each step relies on the ones before it, so moving one changes which
// answer a client gets. An unknown type leaves the connection open, but a packet that is too short
// aborts it.
void Module::dispatch(Connection& c, const std::string& b)
{
    const uint32_t type = Wire::type(b);
    // A request id of 0 marks a packet that expects no answer, which is why the refusals below
    // mostly test it before replying.
    const uint32_t rid = Wire::requestId(b);
    // Bye and Ping belong to the session, whatever its state.
    const uint32_t min = type == UCP::PKT::Bye::kType    ? UCP::PKT::Bye::kMinLength
                         : type == UCP::PKT::Ping::kType ? UCP::PKT::Ping::kMinLength
                         : routeOf(type)                 ? routeOf(type)->minLength
                                                         : 0;
    // Zero doubles as the mark of an unknown type, so a route whose smallest length is 0 would be
    // refused here and never reach its handler.
    if (min == 0) {
        std::cerr << "devservice: chat connection " << c.id() << ": unsupported command type " << type << "\n";
        if (rid) replyError(c, b, NotSupported, "Unsupported command");
        return;
    }
    // Checked before the login state and before any handler runs, so a handler can count on at
    // least the smallest length of its type. With a smallest length of 24, for instance, 23 bytes
    // abort the connection and 24 pass.
    if (b.size() < min) {
        std::cerr << "devservice: chat connection " << c.id() << ": too small packet of type " << type << " ("
                  << b.size() << " bytes), dropped\n";
        return c.abort();
    }
    // Has to stay above the test of refused, or a client whose login failed could no longer close
    // its session with a Bye.
    if (type == UCP::PKT::Bye::kType) return c.close();
    if (c.refused) return; // after a refused login only the Bye counts
    // Served before the login check, so a client may ping before it logs in, but gets no answer
    // once its login was refused.
    if (type == UCP::PKT::Ping::kType) return ping(c, b);
    // Runs ahead of the login check, so the knobs also see a Login that carries a request id. When
    // it returns true, nothing further is done with the packet here.
    if (rid && requestKnobs(c, b)) return;
    if (!c.established) {
        if (type == UCP::PKT::Login::kType) return login(c, b);
        if (rid) replyError(c, b, AuthFailed, "Not logged in");
        return;
    }
    // The table holds no handler for Login, so without this line a second one would end in the
    // NotSupported reply below instead of BadRequest.
    if (type == UCP::PKT::Login::kType) return replyError(c, b, BadRequest, "Already logged in");
    // The route cannot be null here: unknown types returned at the zero length, and Bye and Ping,
    // which are not in the table, have returned as well. Only the handler may be missing.
    if (const PacketRoute* route = routeOf(type); route->handle) {
        // Channel 0 is the session's own identity, and any other channel has to name one of its
        // personas.
        if (Wire::channel(b) != 0) return dispatchOnChannel(c, b, route->handle);
        return (this->*route->handle)(c, b);
    }
    // Session attributes, devices, subscriptions: recorded only. Feature requests
    // this stand-in does not serve get a clear refusal.
    if (rid) replyError(c, b, NotSupported, "Not supported by the local service");
}

// Runs the handler under another identity by swapping the connection's userId for the call. With
// own id 7 and channel 3 mapped to user 42, the handler sees 42, and userId is 7 again afterwards.
// That is how handlers such as eventRequest serve a persona without knowing about channels.
void Module::dispatchOnChannel(Connection& c, const std::string& b,
                               void (Module::*handle)(Connection&, const std::string&))
{
    auto it = c.personas.find(Wire::channel(b));
    if (it == c.personas.end()) {
        if (Wire::requestId(b)) replyError(c, b, BadRequest, "No identity on this channel");
        return;
    }
    // The handler may end the session, which puts the own id back first.
    struct ActingAs {
        // A reference, so that the destructor writes to the real connection, which therefore has
        // to outlive the handler call.
        Connection& c;
        ~ActingAs() { c.userId = c.ownId; }
    } acting{c};
    // Set only after the guard exists, so the own id comes back on every way out of the handler,
    // exceptions included.
    c.userId = it->second;
    (this->*handle)(c, b);
}

// This and the methods after it only pass the packet on. The route table holds pointers to Module
// members of one signature, so an area kept in an object of its own needs such a method to be
// reachable from it.
void Module::clientStatus(Connection& c, const std::string& b)
{
    m_presence->onStatus(c, b);
}

void Module::resolveRequest(Connection& c, const std::string& b)
{
    m_resolve->onRequest(c, b);
}

void Module::eventRequest(Connection& c, const std::string& b)
{
    m_events->onRequest(c, b);
}

void Module::confSubscription(Connection& c, const std::string& b)
{
    m_conferences->onSubscription(c, b);
}

void Module::contactCmd(Connection& c, const std::string& b)
{
    m_contacts->onRequest(c, b);
}

void Module::callMessage(Connection& c, const std::string& b)
{
    m_callHistory->onRequest(c, b);
}

void Module::phoneCall(Connection& c, const std::string& b)
{
    m_phoneCalls->onRequest(c, b);
}

void Module::apiRequest(Connection& c, const std::string& b)
{
    m_serviceApi->onRequest(c, b);
}

void Module::meetingPacket(Connection& c, const std::string& b)
{
    m_meetings->onRequest(c, b);
}

void Module::pnmPacket(Connection& c, const std::string& b)
{
    m_numbers->onRequest(c, b);
}

} // namespace DevService::Chat
