#pragma once
// DevService::Chat::Contacts: the address books of the chat server, one per owner (an account's
// user or a persona), persisted in the store. ContactCmd requests: 1 sync from a version (one or
// more Ok packets with records 93, removed ids 104, 103 for a whole book and the version 13 in
// the last), 2 suggestions for a number or a text, outside the caller's book (the number's service
// user with the user's access word when the book does not hold that user; a number that is no
// user's nor in the book as a record of the number alone; for a text of three characters or more
// the other users whose name holds it; the book's own entries are never echoed), 3 the members of
// a roster group, 7 add (a user
// or a record; the new id in 4), 5/6 favourite on/off, 8 delete, 9 save, 10 request to connect,
// 11 apply a connect request (fixed-part flags bit 0: accept), 12 the persona is ready (no
// answer). Tests put contacts, push records and suggested lists, refuse or split answers. Knobs
// from any thread; handlers on the server's I/O thread.
#include "DevService/Chat/AreaState.h"
#include "DevService/Chat/ReplyKnobs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Entries;
class Module;

struct ContactRecord {
    uint64_t id = 0;
    uint64_t userId = 0;
    uint64_t groupId = 0;
    uint32_t flags = 0; // bit 0 favourite
    std::string firstName, lastName;
    std::vector<std::string> phones; // international forms
    uint64_t access = 0;             // the access word (UserExtras::access), sent when not 0
};

class Contacts {
public:
    enum Command : uint16_t {
        Sync = 1,
        Suggest = 2,
        LoadGroup = 3,
        Push = 4,
        FavoriteOn = 5,
        FavoriteOff = 6,
        Add = 7,
        Delete = 8,
        Save = 9,
        RequestConnect = 10,
        ApplyConnect = 11,
        Ready = 12, // from a client; from the service: the suggested list
    };
    static constexpr uint32_t kFavorite = 0x1;

    explicit Contacts(Module& module);

    // Knobs. put creates (id 0: a new id) or replaces a contact and gives its id; each change
    // moves the owner's version on.
    uint64_t put(uint64_t owner, const ContactRecord& r);
    void remove(uint64_t owner, uint64_t id);
    std::vector<ContactRecord> list(uint64_t owner);
    std::optional<ContactRecord> find(uint64_t owner, uint64_t id);
    uint64_t version(uint64_t owner);
    // A contact push (records, removed ids, the version when given) to the owner's sessions.
    void pushRecords(uint64_t owner, const std::vector<ContactRecord>& records, const std::vector<uint64_t>& removed,
                     std::optional<uint64_t> version = std::nullopt);
    // The suggested list (its version in the id field, one 152 entry per list of user ids).
    void pushSuggested(uint64_t owner, uint64_t version, const std::vector<std::vector<uint64_t>>& lists);
    // Connect requests received (10) and applied (11, with the accept flag) by owner, in order.
    std::vector<std::pair<uint64_t, bool>> connects(uint64_t owner);
    ReplyKnobs& knobs() { return m_knobs; }

    // I/O thread.
    void onRequest(Connection& c, const std::string& request);
    static void writeRecord(Entries& e, const ContactRecord& r);
    // The record of a number that is no user's: no id, user or names, only the number.
    static void writeNumberOnly(Entries& e, const std::string& digits);

private:
    struct Book;
    Book load(uint64_t owner);
    void save(uint64_t owner, const Book& book);
    void sync(Connection& c, const std::string& b, uint64_t from);
    void suggest(Connection& c, const std::string& b);
    void loadGroup(Connection& c, const std::string& b, uint64_t groupId);
    void add(Connection& c, const std::string& b);
    void change(Connection& c, const std::string& b, uint16_t command, uint64_t id);
    static ContactRecord readRecord(const std::string& b, uint32_t fixedSize);

    Module& m;
    AreaState m_state;
    ReplyKnobs m_knobs;
};

} // namespace DevService::Chat
