#pragma once
// DevService::Chat::CallHistory: the call records of each owner (an account's user or a persona),
// persisted in the store. CallMessage requests: 1 a page older than a time stamp (count 0: the
// records changed after it, a synchronisation) answered by command 3, 2 the same for one peer
// answered by command 4, 6 clear a missed call's alert (Ok, and event 105 to the owner's other
// sessions). A call added by a test is pushed whole (command 5). Knobs from any thread; handlers
// on the server's I/O thread.
#include "DevService/Chat/AreaState.h"
#include "DevService/Chat/ReplyKnobs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Entries;
class Module;

struct CallRecord {
    uint64_t ts = 0; // 0: a new time stamp when added
    uint64_t peerId = 0;
    uint32_t peerKind = 1; // 2: a meeting (its title is the record's name)
    std::string localNumber, peerName, peerNumber;
    uint64_t time = 0;      // seconds since 1970
    uint32_t direction = 2; // 1 incoming
    uint32_t duration = 0;
    uint32_t status = 0;
    uint32_t flags = 0; // bit 3: an alert not seen yet
    int64_t cost = 0;
    uint64_t changed = 0; // stamp of the last change
};

class CallHistory {
public:
    enum Command : uint16_t { Page = 1, GroupPage = 2, PageReply = 3, GroupPageReply = 4, Pushed = 5, ClearAlert = 6 };
    static constexpr uint16_t kSyncFlag = 0x1;
    static constexpr uint32_t kAlertFlag = 0x8;
    static constexpr uint32_t kAlertClearedEvent = 105;

    explicit CallHistory(Module& module);

    // Knobs. Adds a call (pushed to the owner's sessions when push is set) and gives its ts.
    uint64_t addCall(uint64_t owner, CallRecord r, bool push = true);
    std::vector<CallRecord> calls(uint64_t owner); // newest first
    ReplyKnobs& knobs() { return m_knobs; }

    void onRequest(Connection& c, const std::string& request);
    static void writeRecord(Entries& e, const CallRecord& r);

private:
    std::vector<CallRecord> load(uint64_t owner);
    void save(uint64_t owner, const std::vector<CallRecord>& calls);
    void page(Connection& c, const std::string& b, bool group);
    void clearAlert(Connection& c, const std::string& b);

    Module& m;
    AreaState m_state;
    ReplyKnobs m_knobs;
};

} // namespace DevService::Chat
