#pragma once
// DevService::Chat::Search: history requests of command 6, the message search of one chat (entry
// 22) or of all the caller's chats. Entry 15 is the text (ASCII case-insensitive, literal), entry
// 16 the kind: "message" (the text of any message), "file" (messages with attachments, the text
// looked for in their text and meta) or "url" (messages whose text holds a link); with a kind the
// text may be empty. A page holds up to entry 21 hits older than entry 19 (0: from the newest);
// they go out as history responses, oldest first, then an Ok with the count (1) and the time stamp
// the next page continues from (11; 0 when nothing was found). Handlers on the server's I/O thread.
#include "DevService/Chat/ChatStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

class Search {
public:
    enum class Kind { Any, Message, File, Url };
    // The kind of a kind text (empty: any); false for an unknown text.
    static bool kindOf(const std::string& text, Kind& kind);
    // Whether the stored message is a hit for text (already lower case) of the kind.
    static bool matches(const Message& m, const std::string& lowerText, Kind kind);

    explicit Search(Module& module);

    void onRequest(Connection& c, const std::string& request);

private:
    // Up to limit hits of chat older than before (0: any), ascending.
    std::vector<Message> hits(const ChatRow& chat, const std::string& lowerText, Kind kind, uint64_t before,
                              uint32_t limit);

    Module& m;
};

} // namespace DevService::Chat
