// The attendee list over the conference state: participants, invited absentees and suggestions
// under one search; absentees leave out the user; an invite goes once per 10 s.
#include "../Conf/ConfFixture.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Conf/AttendeeListUI.h"

#include <map>

using Tallik::Conf::AttendeeListUI;

namespace {

constexpr uint64_t kMe = 900;

class AttendeeList : public ConfTest::ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        TKD_FAKE_ON(tkd_csb_localInfo, [](void*) { return tkd_csb_CallPeerInfo{kMe, {}, {}, {}, {}}; });
        TKD_FAKE_ON(tkd_zaz_cli2_create, [this]() -> void* { return &client2; });
        TKD_FAKE_ON(tkd_zaz_cli2_contacts, [this](void*, uint64_t) -> void* { return &list; });
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* { return &contactObjects[uid]; });
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* h, void*) {
            tkd_zaz_ShortContactInfo info{};
            for (auto& [uid, obj] : contactObjects)
                if (&obj == h) {
                    info.userId = uid;
                    info.name = view(contactNames.at(uid));
                    info.key = view(keys.at(uid));
                }
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t) -> void* { return &filterObject; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return uint32_t(suggested.size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact,
                    [this](void*, uint32_t i) -> void* { return &contactObjects[suggested.at(i)]; });
        TKD::Zaz::ZazClient2::instance(*two).init();
        startWindow();
        call = &conference();
        call->bridgeId = 55;
        addParticipant(*call, 1, kLocalCallId, "Me Myself");
        addParticipant(*call, 2, kLocalCallId + 1, "Bob Stone");
        call->participants[1].userId = 101;
        addParticipant(*call, 3, kLocalCallId + 2, "Carol");
        names.push_back(std::make_unique<std::string>("+15550177"));
        call->participants[2].numberValue = view(*names.back());
        world->fireNewCall(*call);
        tick();
        state().onMeetingAttendees(55, {kMe, 101, 102, 103});
    }
    std::vector<std::string> shownNames(AttendeeListUI& list)
    {
        std::vector<std::string> out;
        for (const auto& p : list.shownParticipants()) out.push_back(p.displayName.toStdString());
        return out;
    }
    std::vector<std::string> missingNames(AttendeeListUI& list)
    {
        std::vector<std::string> out;
        for (const auto& c : list.shownMissing()) out.push_back(c->displayName().toStdString());
        return out;
    }

    TKDFake::CallBridge::FakeCall* call = nullptr;
    int client2 = 0, list = 0, filterObject = 0;
    std::map<uint64_t, int> contactObjects;
    std::map<uint64_t, std::string> contactNames{
        {101, "Bob Stone"}, {102, "Zoe Park"}, {103, "Adam Bell"}, {104, "Zack Lee"}};
    std::map<uint64_t, std::string> keys{{101, "BOB STONE"}, {102, "ZOE PARK"}, {103, "ADAM BELL"}, {104, "ZACK LEE"}};
    std::vector<uint64_t> suggested{104};
};

} // namespace

TEST_F(AttendeeList, OneSearchAcrossParticipantsAbsenteesAndSuggestions)
{
    AttendeeListUI attendees(state(), [] { return int64_t(0); });
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Me Myself", "Bob Stone", "Carol"}));
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park", "Adam Bell"}))
        << "the user and Bob (in the call) are not invited absentees";
    EXPECT_FALSE(attendees.hasSuggestions()) << "no suggestions without a search";

    attendees.setSearchText("z");
    attendees.sync();
    EXPECT_TRUE(shownNames(attendees).empty()) << "nobody in the call has a z";
    EXPECT_EQ(missingNames(attendees), (std::vector<std::string>{"Zoe Park"}));
    ASSERT_TRUE(attendees.hasSuggestions());
    ASSERT_EQ(attendees.suggestions().size(), 1u);
    EXPECT_EQ(attendees.suggestions()[0]->displayName(), "Zack Lee");
    ASSERT_FALSE(callsOf("tkd_zaz_cnf_init").empty());
    EXPECT_EQ(callsOf("tkd_zaz_cnf_init").back().back(), "\"Z\"") << "the filter looks for the upper case";
    // Everybody listed is kept out of the suggestions.
    std::vector<std::string> ignored;
    for (const auto& c : callsOf("tkd_zaz_cnf_addIgnoreUID")) ignored.push_back(c.back());
    EXPECT_EQ(ignored, (std::vector<std::string>{"0", "101", "0", "102", "103"}));

    attendees.setSearchText("BOB");
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Bob Stone"})) << "names in any case";
    attendees.setSearchText("0177");
    attendees.sync();
    EXPECT_EQ(shownNames(attendees), (std::vector<std::string>{"Carol"})) << "a telephone participant's number";
    attendees.setSearchText("");
    attendees.sync();
    EXPECT_FALSE(attendees.hasSuggestions()) << "an empty search ends the suggestions";
    EXPECT_EQ(count("tkd_zaz_cnf_destroy"), 1u);
}

TEST_F(AttendeeList, InviteAddsOneCallPerTenSeconds)
{
    int64_t now = 0;
    AttendeeListUI attendees(state(), [&now] { return now; });
    attendees.sync();
    const auto zoe = attendees.shownMissing().at(0);
    attendees.invite(zoe);
    attendees.invite(zoe);
    EXPECT_EQ(count("tkd_csb_addCall"), 1u);
    EXPECT_TRUE(attendees.invites().isPending(102));
    now = 10001;
    attendees.invite(zoe);
    EXPECT_EQ(count("tkd_csb_addCall"), 2u);
    std::unique_ptr<QWidget> w(attendees.buildWidget());
    w->resize(360, 600);
    w->show();
    grab(*w, "conf-attendee-list");
    EXPECT_EQ(AttendeeListUI::joiningText(TKD::TkdParticipantInfo{}), "Calling");
}
