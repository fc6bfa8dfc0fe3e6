#include "ProfileFixture.h"
#include "Tallik/Utils/ProfileUtils.h"
#include "Tallik/Widgets/TallikConfirmDialog.h"
#include "Tallik/Widgets/TallikProgressDialog.h"
#include "Tallik/Widgets/TallikWarningDialog.h"

#include <deque>
#include <map>

using namespace Tallik::Utils;
using TallikRest::Account::SubscriptionType;
using Tallik::Widgets::TallikConfirmDialog;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// The native remove requests as twins: each create gives a handle, the link is kept, the test
// ends a request.
class DeleteSubscription : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        TKD_FAKE_ON(tkd_rest_srr_create, [this](void*, uint64_t id) -> void* {
            handles.push_back(0);
            created.push_back(id);
            return &handles.back();
        });
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return static_cast<int32_t>(links[h].refId); });
    }
    void complete() { links.at(&handles.back()).onCompleted(static_cast<int32_t>(links.at(&handles.back()).refId)); }
    void fail(int32_t type, int32_t code)
    {
        static const char text[] = "no";
        const tkd_EString view{text, 2, 0};
        links.at(&handles.back()).onFailed(static_cast<int32_t>(links.at(&handles.back()).refId), type, code, view,
                                           view);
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
    fail(4, 11);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(TallikWarningDialog::last(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Flow delete failed");
    EXPECT_EQ(TallikWarningDialog::last(ctx())->second.code, 11);

    ProfileUtils::deleteSubscription(ctx(), 42, SubscriptionType::persona);
    TallikConfirmDialog::answer(ctx(), true);
    complete();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Flow delete failed") << "success shows nothing";
}

TEST_F(DeleteSubscription, NoClientMeansNoLink)
{
    EXPECT_EQ(ProfileUtils::getSubscriptionUrl(ctx(), 41), "");
}
