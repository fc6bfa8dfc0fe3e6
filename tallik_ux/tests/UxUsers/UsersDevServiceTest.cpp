// Users and personas through the exports against the local service: a user asked for is resolved
// and the UI told on its thread; a persona added has the interface's lists.
#include "tkd_api.h"

#include "UxTestSupport/Texts.h"
#include "UxTestSupport/UxPersonaClient.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxContactsList.h"
#include "ZAZ/UxUsersList.h"

#include <gtest/gtest.h>

#include <string>

using namespace ClientTest;
using UxTest::CallbackLog;

namespace {

using UxTest::str;

constexpr int32_t kUsersRef = 5;

void onUserChanged(int32_t refId, void* user)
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
        startAlice(3, [&] {
            users = tkd_zaz_per_usersList(s.client->mainPersona());
            tkd_zaz_UsersListLink link{};
            link.refId = kUsersRef;
            link.onUserChanged = onUserChanged;
            link.onGroupInfoChanged = onGroupInfoChanged;
            tkd_zaz_ul_setLink(users, &link);
        });
        ASSERT_TRUE(s.until([&] { return s.client->saw("ready"); }));
    }

    void* users = nullptr;
};

} // namespace

TEST_F(UxUsersDevService, AUserAskedForIsResolvedAndTheUiIsToldOnItsThread)
{
    start();
    void* bobUser = nullptr;
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_ul_myUID(users), alice.id);
        EXPECT_EQ(tkd_zaz_ul_me(users), tkd_zaz_per_user(s.client->mainPersona()));
        EXPECT_EQ(tkd_zaz_ul_refId(users), kUsersRef);
        EXPECT_EQ(tkd_zaz_ul_findUser(users, bob.id), nullptr);
        bobUser = tkd_zaz_ul_needUser(users, bob.id);
        EXPECT_EQ(tkd_zaz_ul_findUser(users, bob.id), bobUser);
    });
    ASSERT_NE(bobUser, nullptr);
    ASSERT_TRUE(s.until([&] { return (tkd_zaz_user_info(bobUser).flags & 0x2u) != 0; })) << "bob's info arrives";
    s.w.ui.run([&] {
        const tkd_zaz_UserInfo r = tkd_zaz_user_info(bobUser);
        EXPECT_EQ(r.uid, bob.id);
        EXPECT_EQ(str(r.name), "Bob Demo");
        void* info = tkd_zaz_user_makeContactInfo(bobUser);
        EXPECT_EQ(tkd_zaz_cni_info(info).userId, bob.id);
        tkd_zaz_cni_release(info);
    });
    EXPECT_GE(CallbackLog::get().count("user 5 " + std::to_string(bob.id)), 1u);
    EXPECT_EQ(CallbackLog::get().offThread(), 0u) << "every callback runs on the UI queue's thread";
}

TEST_F(UxUsersDevService, APersonaAddedHasTheInterfacesListsAndItsOwnUser)
{
    start();
    const uint64_t uid = carol.id;
    s.w.ui.run([&] {
        void* persona = s.client->needPersona(uid);
        ASSERT_NE(persona, nullptr);
        EXPECT_EQ(tkd_zaz_per_uid(persona), uid);
        auto* contacts = static_cast<ZAZ::UI::AContactsList*>(tkd_zaz_per_contacts(persona));
        ASSERT_NE(dynamic_cast<ZAZ::UxContactsList*>(contacts), nullptr);
        EXPECT_EQ(contacts->mode(), ZAZ::UI::AContactsList::SyncMirrored);
        EXPECT_EQ(tkd_zaz_cnl_ownerUID(contacts), uid);
        EXPECT_EQ(tkd_zaz_cnl_getRefId(contacts), -1) << "no link yet";
        void* users = tkd_zaz_per_usersList(persona);
        EXPECT_NE(dynamic_cast<ZAZ::UxUsersList*>(static_cast<ZAZ::UI::AUsersList*>(users)), nullptr);
        EXPECT_EQ(tkd_zaz_ul_refId(users), -1);
        EXPECT_EQ(tkd_zaz_ul_myUID(users), uid);
        EXPECT_NE(dynamic_cast<ZAZ::UxChatsList*>(static_cast<ZAZ::UI::AChatsList*>(tkd_zaz_per_chatsList(persona))),
                  nullptr);
        EXPECT_NE(tkd_zaz_per_phoneHistory(persona), nullptr);
        EXPECT_NE(tkd_zaz_per_meetings(persona), nullptr);
    });
    EXPECT_TRUE(s.client->saw("personaAdded " + std::to_string(uid)));
}
