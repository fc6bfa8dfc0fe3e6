// Users and personas through the exports against the local service: a user asked for is resolved
// and the UI told on its thread; a persona added has the interface's lists.
#include "tkd_api.h"
#include "TKD/Handle.h"

#include "UxTestSupport/Texts.h"
#include "UxTestSupport/UxPersonaClient.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxContactsList.h"
#include "ZAZ/UxPersona2.h"
#include "ZAZ/UxUsersList.h"

#include <gtest/gtest.h>

#include <string>

using namespace ClientTest;
using UxTest::CallbackLog;

namespace {

using UxTest::str;

// Drives users lists and personas through the exported C functions while alice's client is
// connected to the local service. The link callbacks write to the shared callback log, which the
// base fixture resets for each test and which counts calls made off the UI thread. Each test
// starts alice's client first, touches personas and lists inside a run on the UI queue, and waits
// for the service's answers outside of it. The last test puts a second client with a UI queue of
// its own on top of the first one's net client.
constexpr int32_t kUsersRef = 5;

void onUserChanged(int32_t refId, tkd_zaz_user* user)
{
    CallbackLog::get().note("user " + std::to_string(refId) + " " + std::to_string(tkd_zaz_user_uid(user)));
}

void onGroupInfoChanged(int32_t refId, uint64_t groupId)
{
    CallbackLog::get().note("group " + std::to_string(refId) + " " + std::to_string(groupId));
}

class UxUsersDevService : public UxTest::UxDevServiceTest {
protected:
    // Alice's client with the main persona's users list linked, connected and ready.
    void start()
    {
        // startAlice() runs this callback after init() and before connect(), so the link is
        // already in place when the connection brings the first changes.
        startAlice(3, [&] {
            users = tkd_zaz_per_usersList(TKD::handleOf<tkd_zaz_per>(s.client->mainPersona()));
            // Value-initialised, so a link field that is not set below is null or zero.
            tkd_zaz_UsersListLink link{};
            link.refId = kUsersRef;
            link.onUserChanged = onUserChanged;
            link.onGroupInfoChanged = onGroupInfoChanged;
            tkd_zaz_ul_setLink(TKD::handleOf<tkd_zaz_ul>(users), &link);
        });
        ASSERT_TRUE(s.until([&] { return s.client->saw("ready"); }));
    }

    // Untyped pointer to the main persona's list, set by start(). The list stays with its persona:
    // no test releases it.
    void* users = nullptr;
};

} // namespace

TEST_F(UxUsersDevService, AUserAskedForIsResolvedAndTheUiIsToldOnItsThread)
{
    start();
    tkd_zaz_user* bobUser = nullptr;
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_ul_myUID(TKD::handleOf<tkd_zaz_ul>(users)), alice.id);
        EXPECT_EQ(tkd_zaz_ul_me(TKD::handleOf<tkd_zaz_ul>(users)),
                  tkd_zaz_per_user(TKD::handleOf<tkd_zaz_per>(s.client->mainPersona())));
        EXPECT_EQ(tkd_zaz_ul_refId(TKD::handleOf<tkd_zaz_ul>(users)), kUsersRef);
        // Finding does not create: bob is unknown until needUser() makes him, and from then on
        // findUser() gives that same object.
        EXPECT_EQ(tkd_zaz_ul_findUser(TKD::handleOf<tkd_zaz_ul>(users), bob.id), nullptr);
        bobUser = tkd_zaz_ul_needUser(TKD::handleOf<tkd_zaz_ul>(users), bob.id);
        EXPECT_EQ(tkd_zaz_ul_findUser(TKD::handleOf<tkd_zaz_ul>(users), bob.id), bobUser);
    });
    ASSERT_NE(bobUser, nullptr);
    // needUser() returns a user before his data is there. Flag 0x2 appears when his info has come
    // from the net, so the name is checked only after this wait.
    ASSERT_TRUE(s.until([&] { return (tkd_zaz_user_info(bobUser).flags & 0x2u) != 0; })) << "bob's info arrives";
    s.w.ui.run([&] {
        const tkd_zaz_UserInfo r = tkd_zaz_user_info(bobUser);
        EXPECT_EQ(r.uid, bob.id);
        EXPECT_EQ(str(r.name), "Bob Demo");
        // The contact info made here is the caller's own reference and has to be given back with
        // the release below.
        auto* info = tkd_zaz_user_makeContactInfo(bobUser);
        EXPECT_EQ(tkd_zaz_cni_info(info).userId, bob.id);
        tkd_zaz_cni_release(info);
    });
    // The 5 is kUsersRef as onUserChanged wrote it. At least one call is asked for and not exactly
    // one, as a user can be reported again when his data changes.
    EXPECT_GE(CallbackLog::get().count("user 5 " + std::to_string(bob.id)), 1u);
    EXPECT_EQ(CallbackLog::get().offThread(), 0u) << "every callback runs on the UI queue's thread";
}

TEST_F(UxUsersDevService, APersonaAddedHasTheInterfacesListsAndItsOwnUser)
{
    start();
    const uint64_t uid = carol.id;
    s.w.ui.run([&] {
        // The client has no persona for carol yet, so needPersona() adds one; the personaAdded
        // event checked at the end confirms it.
        tkd_zaz_per* persona = TKD::handleOf<tkd_zaz_per>(s.client->needPersona(uid));
        ASSERT_NE(persona, nullptr);
        EXPECT_EQ(tkd_zaz_per_uid(persona), uid);
        auto* contacts = TKD::objectOrNull<ZAZ::UI::AContactsList>(tkd_zaz_per_contacts(persona));
        // The export hands out a handle of the base list, so only the cast shows that the persona
        // built the C interface's own class.
        ASSERT_NE(dynamic_cast<ZAZ::UxContactsList*>(contacts), nullptr);
        EXPECT_EQ(contacts->mode(), ZAZ::UI::AContactsList::SyncMirrored);
        EXPECT_EQ(tkd_zaz_cnl_ownerUID(TKD::handleOf<tkd_zaz_cnl>(contacts)), uid);
        EXPECT_EQ(tkd_zaz_cnl_getRefId(TKD::handleOf<tkd_zaz_cnl>(contacts)), -1) << "no link yet";
        auto* users = tkd_zaz_per_usersList(persona);
        EXPECT_NE(dynamic_cast<ZAZ::UxUsersList*>(TKD::objectOrNull<ZAZ::UI::AUsersList>(users)), nullptr);
        // The link with id 5 belongs to the main persona's list and does not carry over to the
        // list of another persona.
        EXPECT_EQ(tkd_zaz_ul_refId(users), -1);
        EXPECT_EQ(tkd_zaz_ul_myUID(users), uid);
        EXPECT_NE(
            dynamic_cast<ZAZ::UxChatsList*>(TKD::objectOrNull<ZAZ::UI::AChatsList>(tkd_zaz_per_chatsList(persona))),
            nullptr);
        EXPECT_NE(tkd_zaz_per_phoneHistory(persona), nullptr);
        EXPECT_NE(tkd_zaz_per_meetings(persona), nullptr);
    });
    EXPECT_TRUE(s.client->saw("personaAdded " + std::to_string(uid)));
}

namespace {

// The conference window's client with the interface's personas.
class UxPersona2Client : public ClientTest::RecordingClient2 {
public:
    using RecordingClient2::RecordingClient2;
    // The client's id() goes into each persona, and the persona's contacts list gives it back as
    // its channel.
    ZAZ::UI::BasePersona* createPersona(uint64_t uid) override { return new ZAZ::UxPersona2(netClient(), uid, id()); }
};

} // namespace

TEST_F(UxUsersDevService, APersonaOfTheSecondClientHasOnlyAUsersListAndAFedContactsList)
{
    start();
    // Declared before the second client, so the queue outlives it even when an ASSERT ends the
    // test early.
    ClientTest::TestUiQueue ui2;
    std::unique_ptr<UxPersona2Client> second;
    ui2.run([&] {
        // The second client works on the first one's net client, so it is only initialised and
        // makes no login of its own.
        second = std::make_unique<UxPersona2Client>(s.client->netClient(), ui2);
        second->init();
    });
    ASSERT_TRUE(s.until([&] { return second->readyCount.load() > 0; }));
    ui2.run([&] {
        tkd_zaz_per* persona = TKD::handleOf<tkd_zaz_per>(second->mainPersona());
        ASSERT_NE(persona, nullptr);
        EXPECT_EQ(tkd_zaz_per_uid(persona), alice.id);
        auto* contacts = TKD::objectOrNull<ZAZ::UI::AContactsList>(tkd_zaz_per_contacts(persona));
        ASSERT_NE(dynamic_cast<ZAZ::UxContactsList*>(contacts), nullptr);
        // A persona of the first client has SyncMirrored here.
        EXPECT_EQ(contacts->mode(), ZAZ::UI::AContactsList::NoSync);
        EXPECT_EQ(contacts->channel(), second->id()) << "the list keeps the second client's id";
        EXPECT_NE(
            dynamic_cast<ZAZ::UxUsersList*>(TKD::objectOrNull<ZAZ::UI::AUsersList>(tkd_zaz_per_usersList(persona))),
            nullptr);
        EXPECT_EQ(tkd_zaz_per_chatsList(persona), nullptr);
        EXPECT_EQ(tkd_zaz_per_phoneHistory(persona), nullptr);
        EXPECT_EQ(tkd_zaz_per_meetings(persona), nullptr);
        // The second client ends on its own UI thread, before that queue stops and before teardown
        // ends the first client, whose net client it uses.
        second.reset();
    });
    ui2.stop();
}
