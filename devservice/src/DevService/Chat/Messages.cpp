#include "DevService/Chat/Messages.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/ChatTransaction.h"
#include "UCP/PKT/Ok.h"
#include "UCP/Key.h"

#include <string>
#include <vector>

namespace DevService::Chat {

Messages::Messages(Module& module) : m(module) {}

std::string Messages::entriesOf(const UCP::ChatMessageInfo& info)
{
    UCP::PKT::KVPacket tmp(0, 0, info.textLength() + 64);
    info.writeEntries(tmp);
    return std::string(reinterpret_cast<const char*>(tmp.data()) + Wire::kHeaderSize, tmp.size() - Wire::kHeaderSize);
}

void Messages::onPost(Connection& c, const std::string& b, const ChatRow& chat)
{
    auto am = Wire::readMessage(b);
    const bool transaction = am->type() == UCP::PKT::ChatTransaction::kType;
    UCP::ChatMessageInfo info, fallback;
    if (transaction)
        UCP::ChatMessageInfo::readTransaction(*am, info, fallback);
    else
        info.read(*am);
    // The sender leaves out an empty fallback record; a committed transaction has none.
    const bool keepFallback = transaction && !am->hasFlag(UCP::PKT::ChatTransaction::kTransactionFlag) &&
                              !(fallback.text.empty() && fallback.text3.empty());
    // A failure the test asked for is the delivery status (entry 69) that the service reports after
    // the message was taken, as a change of it.
    const std::string failure = m.takeSendFailure();
    UCP::ChatMessageInfo& stored = keepFallback ? fallback : info;

    Message msg;
    const uint64_t replaced = am->u64At(56);
    if (replaced != 0) {
        auto old = m.m_store.message(chat.index, replaced);
        if (!old) return m.replyError(c, b, NotFound, "Message not found");
        if (old->sender != c.userId) return m.replyError(c, b, Forbidden, "Not the sender of the message");
        msg = *old;
        msg.stamp2 = m.newStamp();
    } else {
        msg.stamp = msg.stamp2 = m.newStamp();
        msg.sender = c.userId;
    }
    const std::string before = msg.entries + msg.body;
    msg.peerValue = info.peerValue;
    msg.flags = info.hasPeer ? UCP::ChatMessageInfo::kPeer : 0;
    msg.body = stored.text;
    msg.entries = entriesOf(stored);
    // The members as they are: this handler changes no membership, only a member's hidden flag.
    const std::vector<Member> members = m.m_store.members(chat.index);
    m.m_store.transaction([&] {
        if (replaced != 0) {
            m.m_store.removeMessage(chat.index, replaced);
            m.m_store.addMessage(chat.index, msg);
            m.m_store.touch(chat.index, msg.stamp2);
            return;
        }
        m.m_store.addMessage(chat.index, msg);
        for (const Member& mem : members)
            if (mem.hidden) m.m_store.setHidden(chat.index, mem.userId, false);
    });
    Message live = msg;
    if (keepFallback) live.entries = entriesOf(info);
    // Files the edit or deletion took out of the message go with it (the live record may still
    // name them while a transaction is open).
    if (replaced != 0) m.revokeDroppedFiles(before, live.entries + msg.entries + msg.body);
    // The sending connection takes its echo as a history record (its approval); every other
    // session, the sender's other devices included, gets the message live, and so does the sending
    // connection for another member it serves.
    std::vector<uint64_t> others;
    for (const Member& mem : members)
        if (mem.userId != c.userId) others.push_back(mem.userId);
    const UCP::ChatMessageInfo record = m.messageInfo(chat, live);
    const std::string liveBytes = m.messageBytes(chat, record, 0);
    m.toUsers(others, liveBytes);
    m.toUsers({c.userId}, liveBytes, &c);
    // The echo and the Ok may come late (a test's echo delay): the message stays pending meanwhile.
    const uint32_t echoMs = m.echoDelay();
    m.toConnection(c, c.userId, m.messageBytes(chat, record, UCP::PKT::BasePacket::History), echoMs);
    UCP::PKT::Ok ok(64);
    ok.addU64(UCP::Key::ObjectId, msg.stamp);
    ok.addU64(UCP::Key::TimeStamp, msg.stamp2);
    ok.addChatID(UCP::Key::ChatId, chat.id);
    m.reply(c, b, ok, true, echoMs);
    if (!failure.empty()) reportFailure(c, chat, msg, stored, failure, echoMs);
}

void Messages::reportFailure(Connection& c, const ChatRow& chat, Message msg, UCP::ChatMessageInfo stored,
                             const std::string& status, uint32_t extraMs)
{
    stored.text5 = status;
    msg.entries = entriesOf(stored);
    msg.stamp2 = m.newStamp();
    m.m_store.transaction([&] {
        m.m_store.removeMessage(chat.index, msg.stamp);
        m.m_store.addMessage(chat.index, msg);
    });
    // To the sender's sessions only: the others keep the message as it was sent.
    const std::string bytes = m.messageBytes(chat, msg, 0);
    m.toUsers({c.userId}, bytes, &c);
    m.toConnection(c, c.userId, bytes, extraMs);
}

} // namespace DevService::Chat
