// What the contact list tells its sources, in registration order, and the pushed suggested list
// read from hand-written bytes.
#include "ContactListFixture.h"

#include "TestSupport/LogCapture.h"
#include "UCP/PKT/ContactCmd.h"
#include "ZAZ/UI/Contacts/ContactsSource.h"
#include "ZAZ/UI/Contacts/SuggestedListTask.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ContactListTest;
using TestSupport::hex;
using TestSupport::LogCapture;
using ZAZ::UI::AContact;

namespace {

// Collects in one log what the contact list tells its sources, so the order between two sources
// can be compared as well as the calls themselves. Sources write tagged lines here, and because
// the log lies outside both list and sources, it can still be read after the list is destroyed.
// The second test reads a pushed list of suggested users from raw bytes.
std::vector<std::string> g_events;

class RecordingSource : public ZAZ::UI::ContactsSource {
public:
    explicit RecordingSource(std::string tag) : ContactsSource(nullptr, nullptr, 0, 0), m_tag(std::move(tag)) {}
    void onContactAdded(AContact* c) override { note("added " + RecordingList::label(c)); }
    // A change that also moved the contact in the sort order gets its own suffix, so the expected
    // lines tell the two apart.
    void onContactChanged(AContact* c, bool resorted) override
    {
        note("changed " + RecordingList::label(c) + (resorted ? " resorted" : ""));
    }
    void onContactRemoved(AContact* c) override { note("removed " + RecordingList::label(c)); }
    void onClientReady() override { note("ready"); }
    void onClientDisconnected() override { note("disconnected"); }
    void onSuggestionsChanged() override { note("suggestions"); }
    void detach() override { note("detached"); }

private:
    void note(const std::string& what) { g_events.push_back(m_tag + " " + what); }
    std::string m_tag;
};

} // namespace

TEST(ContactSources, ToldOfEveryChangeInRegistrationOrder)
{
    // The log is shared by the whole process, so lines left by an earlier test must go first.
    g_events.clear();
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    auto a = RefObj::Ptr<RecordingSource>::adopt(new RecordingSource("a"));
    auto b = RefObj::Ptr<RecordingSource>::adopt(new RecordingSource("b"));
    list->addSource(a.get());
    list->addSource(b.get());
    task(record(3, 0, 'A'), false)->apply(*list);
    task(record(3, 0, 'B'), false)->apply(*list);
    list->onClientReady();
    // From here on b hears nothing, not even a detach when the list is destroyed.
    list->removeSource(b.get());
    list->removeContact(3);
    list->onClientDisconnected();
    list->setSuggestions(9, {1, 2});
    EXPECT_EQ(list->suggestionsVersion(), 9u);
    // Destroying the list detaches the source still registered, which a's own reference keeps
    // alive.
    list = nullptr;
    EXPECT_EQ(g_events, (std::vector<std::string>{"a added 3/0", "b added 3/0", "a changed 3/0 resorted",
                                                  "b changed 3/0 resorted", "a ready", "b ready", "a removed 3/0",
                                                  "a disconnected", "a suggestions", "a detached"}));
}

TEST(SuggestedList, ReadsVersionAndIdsAndReachesTheList)
{
    LogCapture log;
    // A suggested-list push: version 0x0102 in the id field; two ids, then an unknown entry and a
    // string that is not a whole number of ids.
    const TestSupport::Bytes b = hex(
        "5B000000 00000000 26000000 00000000 | 00000000 00000000 0201000000000000 00000000 00000000 00000000 00000000 |"
        "98000001 10 0500000000000000 0600000000000000 | 05000003 01000000 | 98000001 09 070000000000000001");
    // Only the pointer is passed, so the size has to come from the header: 0x5B is 91, which is 48
    // fixed bytes plus entries of 21, 8 and 14. The copy below fills in exactly as many.
    auto packet = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(UCP::PKT::ContactCmd::create(b.data()));
    ASSERT_TRUE(packet);
    std::memcpy(packet->data(), b.data(), b.size());
    auto t = RefObj::Ptr<ZAZ::UI::SuggestedListTask>::adopt(new ZAZ::UI::SuggestedListTask());
    t->readPacket(static_cast<UCP::PKT::KVPacket*>(packet.get()));
    EXPECT_EQ(t->version(), 0x0102u);
    // The 16-byte string holds two ids, 5 and 6. The 9-byte one gives 7, and its odd last byte is
    // dropped and logged.
    EXPECT_EQ(t->uids(), (std::vector<uint64_t>{5, 6, 7}));
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in suggested list"));
    EXPECT_EQ(log.countContaining("suggested list entry of 9 bytes"), 1u);
}
