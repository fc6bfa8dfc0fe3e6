/*
 * Tests three pieces of profile code: deleting a subscription, building its public URL and
 * choosing its default picture. The first two replace the native calls with fakes installed in
 * SetUp, so a test decides what the native side returns and when a request ends. A delete runs
 * from the confirm dialog through the create call to a kept link, whose callbacks the test then
 * fires by hand. The picture test needs neither a fixture nor fakes, because it works on a plain
 * struct.
 */
#include "ProfileFixture.h"
#include "TKD/Zaz/ZazClient.h"
#include "Tallik/Utils/ProfileUtils.h"
#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <deque>
#include <map>

using namespace Tallik::Utils;
using Tallik::Widgets::TallikConfirmDialog;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;
using TallikRest::Account::SubscriptionType;

namespace {

// The native remove requests as twins: each create gives a handle, the link is kept, the test
// ends a request.
class DeleteSubscription : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The address of the new deque element serves as the handle. It stays valid as more
        // requests are made, because push_back on a deque does not move existing elements.
        TKD_FAKE_ON(tkd_rest_srr_create, [this](void*, uint64_t id) -> void* {
            handles.push_back(0);
            created.push_back(id);
            return &handles.back();
        });
        // The link is copied, so its callbacks can still be called after the native call has
        // returned.
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return static_cast<int32_t>(links[h].refId); });
    }
    // Ends the newest request only. The create and setLink calls must both have happened, since
    // at() throws for a handle without a link.
    void complete() { links.at(&handles.back()).onCompleted(static_cast<int32_t>(links.at(&handles.back()).refId)); }
    void fail(int32_t type, int32_t code)
    {
        // The text is static so the view stays valid after this helper returns; its length of 2
        // leaves out the terminating zero.
        static const char text[] = "no";
        const tkd_EString view{text, 2, 0};
        links.at(&handles.back())
            .onFailed(static_cast<int32_t>(links.at(&handles.back()).refId), type, code, view, view);
    }

    std::deque<int> handles;
    std::vector<uint64_t> created;
    std::map<void*, tkd_rest_Link> links;
};

} // namespace

TEST_F(DeleteSubscription, AsksWithTheKindsTextsAndNoLeavesTheSubscription)
{
    const struct Case {
        SubscriptionType kind;
        const char* title;
        const char* question;
    } cases[] = {
        {SubscriptionType::persona, "Delete Persona", "Are you sure you want to delete this persona?"},
        {SubscriptionType::flow, "Delete Flow", "Are you sure you want to delete this flow?"},
    };
    // Each round answers No before the next kind is asked, so the second round reads its own
    // question. The empty created list at the end shows that neither round reached the native
    // side.
    for (const Case& c : cases) {
        ProfileUtils::deleteSubscription(ctx(), 41, c.kind);
        const auto& pending = TallikConfirmDialog::pending(ctx());
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->title, c.title);
        EXPECT_EQ(pending->text, c.question);
        EXPECT_EQ(pending->noButton, "No");
        EXPECT_EQ(pending->yesButton, "Yes");
        TallikConfirmDialog::answer(ctx(), false);
    }
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), 0);
}

TEST_F(DeleteSubscription, YesRemovesBehindTheProgressDialogAndAFailureShowsTheKindsSubtitle)
{
    ProfileUtils::deleteSubscription(ctx(), 41, SubscriptionType::flow);
    TallikConfirmDialog::answer(ctx(), true);
    ASSERT_EQ(created, std::vector<uint64_t>{41});
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    // Error type 4 with code 11 goes in here, and the code 11 must come back out with the warning.
    fail(4, 11);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(TallikWarningDialog::last(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Flow delete failed");
    EXPECT_EQ(TallikWarningDialog::last(ctx())->second.code, 11);

    // The second request gets its own handle, so complete() ends the one for 42. The warning from
    // the first request must still be the last one, which shows that success adds none.
    ProfileUtils::deleteSubscription(ctx(), 42, SubscriptionType::persona);
    TallikConfirmDialog::answer(ctx(), true);
    complete();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Flow delete failed") << "success shows nothing";
}

namespace {

// A client whose main persona 41 has its own contact with the call number callNumber.
class SubscriptionUrl : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        TKD_FAKE_ON(tkd_webURL, [] {
            static const std::string web = "https://web.test";
            return view(web);
        });
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return 41; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return &contacts; });
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t) -> void* { return &contact; });
        // callNumber is read at each call, so a test changes the contact's number by assigning the
        // member. The view points into that string, which therefore must not change while the view
        // is in use.
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void*, void*) {
            tkd_zaz_ShortContactInfo info{};
            info.userId = 41;
            info.callNumber = view(callNumber);
            return info;
        });
    }
    static tkd_EString view(const std::string& text) { return {text.data(), static_cast<int32_t>(text.size()), 0}; }

    // Only the addresses of these ints matter: they are the handles the fakes give out.
    int client = 0, persona = 0, contacts = 0, contact = 0;
    std::string callNumber;
};

} // namespace

TEST_F(SubscriptionUrl, IsTheWebUrlAndTheDigitsOfThePersonasNumber)
{
    // This must run before the client below exists, as it checks the empty result without one.
    EXPECT_EQ(ProfileUtils::getSubscriptionUrl(ctx(), 41), "") << "no client";
    TKD::Zaz::ZazClient model(ctx(), TKDFake::Handle{&client});
    const struct Case {
        uint64_t id;
        std::string number;
        // Only digits survive: "+1 (555) 010-2030" becomes 15550102030 after "/u/". An empty
        // number gives an empty URL, not one that ends in "/u/". Id 99 gives an empty URL too,
        // although the persona fake ignores the id it is asked for and still returns the persona
        // with uid 41.
        QString url;
    } cases[] = {
        {41, "+1 (555) 010-2030", "https://web.test/u/15550102030"},
        {41, "", ""},
        {99, "+1 (555) 010-2030", ""},
    };
    for (const Case& c : cases) {
        callNumber = c.number;
        EXPECT_EQ(ProfileUtils::getSubscriptionUrl(ctx(), c.id), c.url) << c.id << " " << c.number;
    }
}

// Without an index of its own a subscription picks its default picture from its whole id.
TEST(SubscriptionDisplay, TheDefaultPictureIndexIsTheWholeSubscriptionId)
{
    struct Case {
        uint64_t subscriptionId;
        int64_t ownIndex;
        int64_t expected;
    };
    // The large ids catch a cut to 32 bits: 2^31 + 5 would turn negative as a signed value, 2^32 +
    // 1 would become 1 and 2^40 + 3 would become 3. An own index of 0 counts as none; in the last
    // row the own index 2^33 + 2 wins over the id.
    const Case cases[] = {
        {1007, 0, 1007},
        {(uint64_t(1) << 31) + 5, 0, (int64_t(1) << 31) + 5},
        {(uint64_t(1) << 32) + 1, 0, (int64_t(1) << 32) + 1},
        {(uint64_t(1) << 40) + 3, 0, (int64_t(1) << 40) + 3},
        {(uint64_t(1) << 32) + 1, (int64_t(1) << 33) + 2, (int64_t(1) << 33) + 2},
    };
    for (const Case& c : cases) {
        TKD::TkdSubscription s;
        s.subscriptionId = c.subscriptionId;
        s.avatar.defaultIndex = c.ownIndex;
        EXPECT_EQ(SubscriptionDisplay::avatarInfo(s).defaultIndex, c.expected) << c.subscriptionId;
    }
}
