#pragma once
// DevService::Chat::Control: test calls that act as the service or another user would: a message
// posted into a chat by any sender (text, mentions, message metadata, application metadata, for
// attachments the attachment metadata) or restated, the wallet changed (stored, then service event 107 to the
// account's sessions) and the assistant chat of an account (its private chat with user 0, opened
// by a message of user 0). Each stores what it makes and pushes it live to the members' sessions;
// an unknown chat or sender throws std::invalid_argument. history reads a chat's stored messages;
// galleryChat fills a private chat with every message kind the chat screens draw (Gallery.h).
// Callable from any thread.
#include "DevService/Chat/ChatStore.h"
#include "DevService/Chat/ServiceApi.h"
#include "UCP/ChatID.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace DevService::Chat {

class Module;

struct Injection {
    UCP::ChatID chat;       // zero: the private chat of sender and recipient
    uint64_t sender = 0;    // 0: the assistant (only in an account's assistant chat)
    uint64_t recipient = 0; // with a zero chat
    std::string text;       // entry 15; links in it are found by the client
    std::string meta;       // entry 16: message metadata JSON (a kind of the fixture corpus, attachments)
    std::string appMeta;    // entry 64: application metadata JSON (link previews)
    std::string altText;    // entry 57: the alternative text (a quote's quoted text)
    struct Mention {
        uint64_t userId = 0;
        uint32_t start = 0, length = 0; // UTF-8 bytes of the text
    };
    std::vector<Mention> mentions; // entry 105
};

// A file the service put into a user's storage: its SID and public link.
struct StoredFile {
    std::string sid, publishUri;
};
// Puts bytes into the owner's storage as a file called name.
using FileStore = std::function<StoredFile(uint64_t owner, const std::string& name, const std::string& bytes)>;

class Control {
public:
    static constexpr uint32_t kWalletChangedEvent = 107;

    explicit Control(Module& module);

    // Stores the message as the sender's and sends it to every member's sessions; gives its time
    // stamp. A private chat of two existing users is made on first use.
    uint64_t inject(const Injection& message);
    // Stores count messages of the injection's sender at once, oldest first (texts: its text, a
    // space and 1 to count; with count 1 the text alone); only the newest goes live to the
    // members' sessions. Gives the newest one's time stamp.
    uint64_t seed(const Injection& message, uint32_t count);
    // Replaces the message with this time stamp by the injection's content, as its sender's edit
    // would, and sends the change to the members' sessions; false when the chat holds no such
    // message of that sender.
    bool restate(const Injection& message, uint64_t stamp);
    // Starts a room of the starter (its admin) and the members under the subject, as the starter's
    // launch would, and sends its state to all of them; gives its id. Unknown users throw.
    UCP::ChatID room(uint64_t starter, const std::vector<uint64_t>& members, const std::string& subject);
    // Makes a member an admin of the room, or no longer one (the room's starter is one).
    void setAdmin(const UCP::ChatID& room, uint64_t userId, bool admin);
    // The reactions kept for the message with this time stamp.
    std::vector<Reaction> reactions(const UCP::ChatID& chat, uint64_t stamp);
    // Stores the wallet and tells the account's sessions that it changed.
    void walletChanged(uint64_t userId, const Wallet& wallet);
    // The account's assistant chat ({0, userId}); made with a first message of user 0 carrying
    // welcome when missing. Gives the chat id.
    UCP::ChatID assistantChat(uint64_t userId, const std::string& welcome = "Welcome");
    // The chat's stored messages as they read now, oldest first (the newest limit of them);
    // empty for an unknown chat.
    std::vector<Message> history(const UCP::ChatID& chat, uint32_t limit = 100);
    // Where galleryChat keeps its files (Gallery::storageFiles puts them into the storage module).
    void setFileStore(FileStore files);
    // Fills the private chat of the two users with one message of every kind the chat screens
    // draw, from each of them in turn (Gallery.h), each live to the members' sessions; gives the
    // time stamps, oldest first. Throws std::logic_error without a file store.
    std::vector<uint64_t> galleryChat(uint64_t userA, uint64_t userB);

private:
    // On the I/O thread: the injection's chat (a private chat is made on first use).
    ChatRow chatFor(const Injection& in);
    Message messageOf(const Injection& in, const std::string& text);

    Module& m;
    mutable std::mutex m_filesLock;
    FileStore m_files;
};

} // namespace DevService::Chat
