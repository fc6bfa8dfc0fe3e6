#pragma once
// ZAZ::UI::MessagesHistory: the messages of a chat (or of a search) in ascending time-stamp order,
// linked through the messages themselves; holds one reference per linked message.
#include <cstdint>

namespace ZAZ::UI {

class AChat;
class AMessage;

class MessagesHistory {
public:
    MessagesHistory() = default;
    MessagesHistory(const MessagesHistory&) = delete;
    MessagesHistory& operator=(const MessagesHistory&) = delete;
    ~MessagesHistory();

    // Places the message by its time stamp and counts it (takes one reference).
    void insert(AMessage* message);
    // Links after place (at the oldest end when null); counted only with count.
    void insertAfter(AMessage* message, AMessage* place, bool count);
    AMessage* findPlace(uint64_t ts) const;
    AMessage* findByTS(uint64_t ts) const;
    AMessage* firstPending() const;
    AMessage* lastApproved() const;
    void remove(AMessage* message);
    void unlink(AMessage* message);
    bool removeIfPresent(AMessage* message);
    void clear();
    AMessage* createEndCallMessage(AMessage* message, AChat& chat);

    AMessage* first = nullptr;
    AMessage* last = nullptr;
    uint64_t firstTS = 0;
    uint32_t count = 0;

private:
    // The newest message whose time stamp is not greater than ts; none when there is none.
    AMessage* newestNotAfter(uint64_t ts) const;
};

} // namespace ZAZ::UI
