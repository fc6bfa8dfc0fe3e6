#pragma once
// A contact list on its own: its users list, a switch for roster members shown as contacts, and a
// record of the notification slots and of the synchronisations it sends. Plus hand-written wire
// bytes of contacts replies.
#include "TestSupport/Hex.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/ContactInfoTask.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ContactListTest {

class RecordingList : public ZAZ::UI::AContactsList {
public:
    explicit RecordingList(uint32_t mode = 0)
        : AContactsList(nullptr, 0, mode), users(ZAZ::UI::AUsersList::Ptr::adopt(new ZAZ::UI::AUsersList(nullptr, 0)))
    {}

    void onContactAdded(ZAZ::UI::AContact* c) override { events.push_back("added " + label(c)); }
    void onContactChanged(ZAZ::UI::AContact* c) override { events.push_back("changed " + label(c)); }
    void onContactRemoved(ZAZ::UI::AContact* c) override { events.push_back("removed " + label(c)); }
    void onContactsReady() override { events.push_back("ready"); }

    static std::string label(const ZAZ::UI::AContact* c)
    {
        return std::to_string(c->abInfo.id) + "/" + std::to_string(c->userId());
    }

    ZAZ::UI::AUsersList::Ptr users;
    bool roster = true;
    std::vector<std::string> events;
    std::vector<std::pair<uint64_t, bool>> syncs;

protected:
    ZAZ::UI::AUsersList* usersList() const override { return users.get(); }
    bool rosterInContacts() const override { return roster; }
    void sendSync(uint64_t version, bool mirror) override { syncs.emplace_back(version, mirror); }
    bool actionsReady() const override { return ready; }
    void sendReadyCommand() override { ++readyCommands; }

public:
    bool ready = true;
    size_t readyCommands = 0;
};

// Little-endian hex of a 64-bit value.
inline std::string le64(uint64_t v)
{
    std::string out;
    char b[3];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>((v >> (8 * i)) & 0xFF));
        out += b;
    }
    return out;
}

// One contact record (key 93): id 26, user id 65, first name 8 of one letter.
inline std::string record(uint64_t id, uint64_t uid, char name)
{
    char n[3];
    std::snprintf(n, sizeof n, "%02X", static_cast<unsigned>(static_cast<unsigned char>(name)));
    return "5D000000 | 1A000005 " + le64(id) + " | 41000005 " + le64(uid) + " | 08000001 01 " + n + " | 00000000 ";
}
inline std::string version(uint64_t v)
{
    return "0D000005 " + le64(v) + " ";
}
inline std::string removed(uint64_t id)
{
    return "68000005 " + le64(id) + " ";
}
inline const char* const kFull = "67000003 01000000 ";

// A task read from the entry bytes.
inline RefObj::Ptr<ZAZ::UI::ContactInfoTask> task(const std::string& entries, bool last)
{
    auto t = RefObj::Ptr<ZAZ::UI::ContactInfoTask>::adopt(new ZAZ::UI::ContactInfoTask(last, 0, false));
    const TestSupport::Bytes b = TestSupport::hex(entries);
    UCP::PKT::KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    t->readEntries(c);
    return t;
}

} // namespace ContactListTest
