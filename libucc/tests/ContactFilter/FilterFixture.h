#pragma once
// A contact filter over a contact list of its own: the recording filter reaches the list, a
// priority manager on a stopped loop and a readiness switch, and records its notifications, the
// suggestions timer and the requests it sends. Plus a fixture of contacts of every kind.
#include "ContactList/ContactListFixture.h"
#include "ClientSupport/ClientHarness.h"
#include "UCP/PKT/ContactCmd.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Contacts/ZAZSuggestionsRequest.h"

#include <string>
#include <vector>

namespace FilterTest {

using ContactListTest::RecordingList;
using ZAZ::UI::AContact;
using ZAZ::UI::AContactsFilter;
using ZAZ::UI::ContactInfo;

constexpr uint64_t kPersona = 100;

class RecordingFilter : public AContactsFilter {
public:
    RecordingFilter(RecordingList* list, ZAZ::UI::CntUserPriorityManager* manager)
        : AContactsFilter(nullptr, 0, kPersona), m_list(list), m_manager(manager)
    {}

    void onContactAdded(AContact* c) override { events.push_back("added " + name(c)); }
    void onContactChanged(AContact* c) override { events.push_back("changed " + name(c)); }
    void onContactRemoved(AContact* c) override { events.push_back("removed " + name(c)); }
    void onSourceReady() override { events.push_back("sourceReady"); }
    void onSuggestionsUpdated() override { events.push_back(isSuggestionsReady() ? "suggestions" : "fetching"); }

    ZAZ::UI::AContactsList* contactsList() const override { return m_list; }
    // The list is about to go: the filter no longer finds it.
    void forgetList() { m_list = nullptr; }
    ZAZ::UI::CntUserPriorityManager* priorityManager() const override { return m_manager; }

    // The names of the view, in order.
    std::vector<std::string> view() const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < size(); ++i) out.push_back(name(at(i)));
        return out;
    }
    static std::string name(const AContact* c) { return c->displayName; }

    bool ready = true;
    bool timerActive = false;
    std::vector<uint32_t> timerStarts;
    std::vector<std::string> sent; // hex of each request packet
    std::vector<std::string> events;

protected:
    bool isClientReady() const override { return ready; }
    void startTimer(uint32_t ms) override
    {
        timerActive = true;
        timerStarts.push_back(ms);
    }
    void stopTimer() override { timerActive = false; }
    bool isTimerActive() const override { return timerActive; }
    void sendRequest() override
    {
        UCP::PKT::ContactCmd* packet = ZAZ::UI::ZAZSuggestionsRequest::makePacket(*this);
        sent.push_back(TestSupport::toHex(TestSupport::Bytes(packet->data(), packet->data() + packet->length())));
        packet->release();
    }

private:
    RecordingList* m_list;
    ZAZ::UI::CntUserPriorityManager* m_manager;
};

inline ZAZ::UI::PhoneNumberInfo phone(const char* e164, const char* country = "")
{
    ZAZ::UI::PhoneNumberInfo n;
    n.e164 = e164;
    n.country = country;
    return n;
}

// An address-book record.
inline RefObj::Ptr<ContactInfo> book(uint64_t id, uint64_t uid, const char* first, const char* last = "")
{
    auto r = makeRef<ContactInfo>();
    r->id = id;
    r->userId = uid;
    r->firstName = first;
    r->lastName = last;
    return r;
}

inline void apply(RecordingList& list, const RefObj::Ptr<ContactInfo>& r)
{
    list.updateContactInfo(*r);
}

// The contacts of the table: the persona itself, a favourite with number 123 and a duplicate (the
// list shows the user's name for both), a plain number contact, a telephone-number user, a roster
// member and a roster group.
struct World {
    World()
        : list(RefObj::Ptr<RecordingList>::adopt(new RecordingList())),
          manager(makeRef<ZAZ::UI::CntUserPriorityManager>(io.loop, clock, ZAZ::UI::CntUserPriorityManager::Delays{}))
    {
        apply(*list, book(1, kPersona, "Me", "Myself"));
        auto joanna = book(2, 200, "Joanna", "Smith");
        joanna->phoneNumbers = {phone("123", "US")};
        joanna->flags = ContactInfo::Favorite;
        apply(*list, joanna);
        apply(*list, book(20, 200, "Ann", "Dup"));
        auto plain = book(4, 0, "Nick", "Number");
        plain->phoneNumbers = {phone("15551234523")};
        apply(*list, plain);
        auto tel = book(6, ZAZ::kPhoneUIDMark | 23, "Zed");
        tel->phoneNumbers = {phone("23")};
        apply(*list, tel);
        roster(600, "Rita", 0);
        roster(300, "Team", 77);
    }

    // A roster member; a group id other than 0 makes it stand for that roster group.
    void roster(uint64_t uid, const char* name, uint64_t groupId)
    {
        auto* info = new ZAZ::UI::AUserInfo(uid);
        info->firstName = name;
        info->groupIds = {7};
        info->groupId = groupId;
        list->users->applyUserInfo(info);
        info->release();
        list->onRosterUserAdded(list->users->findUser(uid, ZAZ::UI::AUsersList::RosterOnly));
    }

    RefObj::Ptr<RecordingFilter> filter()
    {
        return RefObj::Ptr<RecordingFilter>::adopt(new RecordingFilter(list.get(), manager.get()));
    }

    ClientTest::LoopThread io;
    RefObj::Ptr<ClientTest::VirtualClock> clock = makeRef<ClientTest::VirtualClock>(io.loop);
    RefObj::Ptr<RecordingList> list;
    ZAZ::UI::CntUserPriorityManager::Ptr manager;
};

} // namespace FilterTest
