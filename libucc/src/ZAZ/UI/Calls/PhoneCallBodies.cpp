/*
 * Writes each action's fields as packet entries, leaving out those that are zero or empty.
 */
#include "ZAZ/UI/Calls/PhoneCallBodies.h"

#include "UCP/Key.h"
#include "ZAZ/UI/Calls/PhoneCall.h"

#include <string>
#include <utility>

namespace ZAZ::UI {

void AcceptBody::write(UCP::PKT::PhoneCall& p) const
{
    // Bit 0 of the flags at byte 18.
    if (transfer) p.setU16At(18, 1);
    // One nonzero half is enough to make the chat id count as set.
    if (chatId.chatId.first != 0 || chatId.chatId.second != 0) {
        p.addU64(UCP::Key::Owner, chatId.user);
        p.addChatID(UCP::Key::ChatId, chatId.chatId);
    }
    if (!ac.empty()) p.addString(UCP::Key::AccessToken, Utils::StrSlice(ac));
}

AddBody::AddBody(std::string from, std::string to, uint32_t intent)
    : from(std::move(from)), to(std::move(to)), intent(intent)
{}

void AddBody::write(UCP::PKT::PhoneCall& p) const
{
    if (intent) p.addU32(UCP::Key::Intent, intent);
    if (!from.empty()) p.addString(UCP::Key::OwnNumber, Utils::StrSlice(from));
    if (!to.empty()) p.addString(UCP::Key::PeerNumber, Utils::StrSlice(to));
    if (!ac.empty()) p.addString(UCP::Key::AccessToken, Utils::StrSlice(ac));
}

void StartBody::setRecord(PhoneCallInfo* r, uint32_t n)
{
    record.reset(r);
    number = n;
}

void StartBody::scheduled(PhoneCall& call)
{
    // Taken at scheduling, so a start that was kept carries the call's record of that moment.
    setRecord(call.info(), call.number());
}

void StartBody::write(UCP::PKT::PhoneCall& p) const
{
    // The service answers with its own id and key 40.
    if (record && record->intent) p.addU32(UCP::Key::Intent, record->intent);
    // Sent as decimal text, 17 as "17"; the temporary string lives until addString() returns.
    if (number) p.addString(40, Utils::StrSlice(std::to_string(number)));
    if (record && !record->ownNumber.empty()) p.addString(UCP::Key::OwnNumber, Utils::StrSlice(record->ownNumber));
    if (record && !record->peerNumber.empty()) p.addString(UCP::Key::PeerNumber, Utils::StrSlice(record->peerNumber));
}

TransferBody::TransferBody(uint64_t targetCallId, std::string number)
    : targetCallId(targetCallId), number(std::move(number))
{}

void TransferBody::write(UCP::PKT::PhoneCall& p) const
{
    // PhoneCall fills either the id or the number, so a transfer names one target.
    if (targetCallId) p.addU64(UCP::Key::CallId, targetCallId);
    if (!number.empty()) p.addString(UCP::Key::PhoneNumber, Utils::StrSlice(number));
}

} // namespace ZAZ::UI
