/*
 * Lets callers outside a chat session write messages, start rooms and read back what the chat
 * server holds. A message goes through chatFor, which checks sender and chat and creates a private
 * chat on first use, then messageOf, which builds it, then the store, and last a push to the
 * chat's members. Store work runs on the I/O thread through m.onIo, while the file store has a
 * lock of its own. Arguments that cannot be used are reported as std::invalid_argument.
 */
#include "DevService/Chat/Control.h"

#include "DevService/Chat/Events.h"
#include "DevService/Chat/Gallery.h"
#include "DevService/Chat/Messages.h"
#include "DevService/Chat/Module.h"
#include "UCP/ChatMessageInfo.h"

#include <algorithm>
#include <stdexcept>

namespace DevService::Chat {

namespace {

// A mention record of entry 105: user id, start and length, little-endian.
void appendMention(std::string& out, const Injection::Mention& mention)
{
    // Shifting makes the byte order the same on every machine; a record is 8 + 4 + 4 = 16 bytes. A
    // start of 258 is written as 2, 1, 0, 0.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(mention.userId >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(mention.start >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(mention.length >> (8 * i)));
}

} // namespace

Control::Control(Module& module) : m(module) {}

// Finds the chat an injection goes to or throws. The sender is checked before a private chat is
// created, so a wrong sender leaves no empty chat behind.
ChatRow Control::chatFor(const Injection& in)
{
    // Without a chat id, sender and recipient name their private chat.
    const UCP::ChatID id = in.chat.isZero() ? Module::privateChatId(in.sender, in.recipient) : in.chat;
    if (id.isZero()) throw std::invalid_argument("no chat given");
    const bool assistant = id.isPrivate() && id.first == 0;
    // User 0 stands for the assistant here and has no account, so the checks on the sender below
    // are skipped for it.
    if (in.sender == 0 && !assistant) throw std::invalid_argument("user 0 writes only in an assistant chat");
    if (in.sender != 0 && !m.m_store.userById(in.sender)) throw std::invalid_argument("no such sender");
    if (id.isPrivate() && in.sender != 0 && in.sender != id.first && in.sender != id.second)
        throw std::invalid_argument("the sender is not a member of the chat");
    auto row = m.m_store.chat(id);
    // Private chats alone are created on demand; a room must have been started already.
    if (!row && id.isPrivate()) {
        if (const char* refusal = m.privateChatRefusal(id)) throw std::invalid_argument(refusal);
        row = m.createPrivateChat(id);
    }
    if (!row) throw std::invalid_argument("no such chat");
    // A room's id does not tell who is in it, so membership is looked up in the store.
    if (in.sender != 0 && !m.m_store.member(row->index, in.sender))
        throw std::invalid_argument("the sender is not a member of the chat");
    return *row;
}

Message Control::messageOf(const Injection& in, const std::string& text)
{
    UCP::ChatMessageInfo info;
    info.text = text;
    info.text3 = in.meta;
    info.appMeta = in.appMeta;
    info.text2 = in.altText;
    for (const Injection::Mention& mention : in.mentions) appendMention(info.list16, mention);
    Message msg;
    // A new message has both stamps equal; restate later puts the old value back into stamp alone.
    msg.stamp = msg.stamp2 = m.newStamp();
    msg.sender = in.sender;
    msg.body = text;
    msg.entries = Messages::entriesOf(info);
    return msg;
}

uint64_t Control::inject(const Injection& in)
{
    return seed(in, 1);
}

// Writes count messages and gives the stamp of the last. Text "hi" with count 3 makes "hi 1", "hi
// 2" and "hi 3"; with count 1 it stays "hi".
uint64_t Control::seed(const Injection& in, uint32_t count)
{
    if (count == 0) throw std::invalid_argument("nothing to seed");
    return m.onIo([&] {
        const ChatRow row = chatFor(in);
        Message last;
        // One transaction for the whole series, so a failure halfway does not leave part of it.
        m.m_store.transaction([&] {
            for (uint32_t i = 1; i <= count; ++i) {
                last = messageOf(in, count == 1 ? in.text : in.text + " " + std::to_string(i));
                m.m_store.addMessage(row.index, last);
            }
            // Members who had hidden the chat see it again, as new messages have come.
            for (const Member& mem : m.m_store.members(row.index))
                if (mem.hidden) m.m_store.setHidden(row.index, mem.userId, false);
        });
        // Only the last message is pushed, and after the transaction, so clients do not hear of a
        // message that was not stored.
        m.toUsers(m.memberIds(row.index), m.messageBytes(row, last, 0));
        return last.stamp;
    });
}

bool Control::restate(const Injection& in, uint64_t stamp)
{
    return m.onIo([&] {
        const ChatRow row = chatFor(in);
        auto old = m.m_store.message(row.index, stamp);
        // False for an unknown stamp or another sender's message; nothing is changed then.
        if (!old || old->sender != in.sender) return false;
        Message msg = messageOf(in, in.text);
        // The old stamp keeps the message's identity, while stamp2 stays new and marks the chat as
        // touched.
        msg.stamp = stamp;
        m.m_store.transaction([&] {
            // Removed first, since old and new message share the stamp.
            m.m_store.removeMessage(row.index, stamp);
            m.m_store.addMessage(row.index, msg);
            m.m_store.touch(row.index, msg.stamp2);
        });
        m.toUsers(m.memberIds(row.index), m.messageBytes(row, msg, 0));
        return true;
    });
}

UCP::ChatID Control::room(uint64_t starter, const std::vector<uint64_t>& members, const std::string& subject)
{
    return m.onIo([&] {
        // The starter comes first and repeats are dropped: starter 5 with members 7, 5, 7 gives 5,
        // 7.
        std::vector<uint64_t> users{starter};
        for (uint64_t uid : members)
            if (std::find(users.begin(), users.end(), uid) == users.end()) users.push_back(uid);
        // All users are checked before the room is started, so an unknown one leaves no room.
        for (uint64_t uid : users)
            if (!m.m_store.userById(uid)) throw std::invalid_argument("no such user");
        return m.startRoom(users, subject, std::string()).id;
    });
}

void Control::setAdmin(const UCP::ChatID& room, uint64_t userId, bool admin)
{
    m.onIo([&] {
        auto row = m.m_store.chat(room);
        if (!row || room.isPrivate()) throw std::invalid_argument("no such room");
        if (!m.m_store.member(row->index, userId)) throw std::invalid_argument("not a member of the room");
        m.m_store.setAdmin(row->index, userId, admin);
        return 0;
    });
}

std::vector<Reaction> Control::reactions(const UCP::ChatID& chat, uint64_t stamp)
{
    return m.onIo([&] {
        auto row = m.m_store.chat(chat);
        // An unknown chat gives an empty list, not an exception.
        return row ? m.m_store.reactions(row->index, stamp) : std::vector<Reaction>{};
    });
}

void Control::walletChanged(uint64_t userId, const Wallet& wallet)
{
    // Stored before the event goes out, so a client that asks on receiving it gets the new wallet.
    m.serviceApi().putWallet(userId, wallet);
    m.events().push(userId, kWalletChangedEvent, std::string());
}

UCP::ChatID Control::assistantChat(uint64_t userId, const std::string& welcome)
{
    const UCP::ChatID id = Module::privateChatId(0, userId);
    const bool exists = m.onIo([&] { return m.m_store.chat(id).has_value(); });
    // The welcome is written only while the chat does not exist, and injecting it creates the
    // chat; a later call just gives the id.
    if (!exists) {
        Injection first;
        first.chat = id;
        first.text = welcome;
        inject(first);
    }
    return id;
}

std::vector<Message> Control::history(const UCP::ChatID& chat, uint32_t limit)
{
    return m.onIo([&] {
        auto row = m.m_store.chat(chat);
        return row ? m.m_store.page(row->index, 0, limit, false) : std::vector<Message>();
    });
}

void Control::setFileStore(FileStore files)
{
    std::lock_guard lock(m_filesLock);
    m_files = std::move(files);
}

std::vector<uint64_t> Control::galleryChat(uint64_t userA, uint64_t userB)
{
    FileStore files;
    {
        std::lock_guard lock(m_filesLock);
        // Copied under the lock and used after it is released, so setFileStore need not wait for
        // the gallery and does not change one under way.
        files = m_files;
    }
    if (!files) throw std::logic_error("the gallery needs a file store");
    const auto person = [this](uint64_t id) {
        auto u = m.onIo([&] { return m.m_store.userById(id); });
        if (!u) throw std::invalid_argument("no such user " + std::to_string(id));
        return Gallery::Person{u->id, u->displayName.empty() ? u->login : u->displayName};
    };
    const Gallery::Person a = person(userA), b = person(userB);
    if (a.id == b.id) throw std::invalid_argument("the gallery needs two users");
    std::vector<uint64_t> stamps;
    // Two rounds, with the roles swapped in the second. A round's text goes first because the
    // other items are built with its stamp and text; the stamps are returned in the order of
    // sending.
    for (const auto& [sender, peer] : {std::pair{a, b}, std::pair{b, a}}) {
        Gallery::Item first = Gallery::textItem(sender, peer);
        const uint64_t stamp = inject(first.message);
        stamps.push_back(stamp);
        for (const Gallery::Item& item : Gallery::items(sender, peer, {stamp, first.message.text}, files))
            stamps.push_back(inject(item.message));
    }
    return stamps;
}

} // namespace DevService::Chat
