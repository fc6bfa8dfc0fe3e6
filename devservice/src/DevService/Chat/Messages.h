#pragma once
// DevService::Chat::Messages: what a sender posts to a chat. A ChatMessage with time stamp 0 is
// a new message; one naming an earlier time stamp replaces that message of the same sender (an
// edit; an empty one deletes its content). A ChatTransaction carries the message as it reads now
// and a fallback record (how it must read if the transaction never commits): until a committing
// transaction (flag 0x40000) arrives, the stored record is the fallback while the members get the
// current record live; the commit replaces the fallback with the committed record. The reply's
// entry 11 is the new version's time stamp. Handlers on the server's I/O thread.
#include "DevService/Chat/ChatStore.h"

#include <string>

namespace UCP {
struct ChatMessageInfo;
}

namespace DevService::Chat {

class Connection;
class Module;

class Messages {
public:
    explicit Messages(Module& module);

    // A ChatMessage that is not a wipe, or a ChatTransaction, of a member of chat.
    void onPost(Connection& c, const std::string& request, const ChatRow& chat);
    // The entries of a message record as they are stored and go on the wire.
    static std::string entriesOf(const UCP::ChatMessageInfo& info);

private:
    // The failed delivery of a taken message: stored, and sent to the sender's sessions as a change.
    void reportFailure(Connection& c, const ChatRow& chat, Message msg, UCP::ChatMessageInfo stored,
                       const std::string& status, uint32_t extraMs);

    Module& m;
};

} // namespace DevService::Chat
