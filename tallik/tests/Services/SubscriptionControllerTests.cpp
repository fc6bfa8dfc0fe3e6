/*
 * Checks how subscription profiles are cached and announced: a request goes out, the scripted
 * answer is stored in the controller's map under the subscription's id, and the pages showing that
 * id are told. Failures take one of two ways: a failed profile update opens a warning dialog,
 * while the other requests end up in the window's log of unhandled errors. Answers are given by
 * hand, so the progress dialog can be checked before and after each one.
 */
#include "ServiceFixture.h"
#include "Tallik/Utils/SubscriptionController.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Tallik::Utils;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// A listener that shows one subscription. The controller uses subscriptionId to decide whom to
// tell, so two pages with different ids prove that a change reaches the right one.
class Page : public SubscriptionListenerMixin {
public:
    explicit Page(QString id) : m_id(std::move(id)) {}
    QString subscriptionId() const override { return m_id; }
    void onSubscriptionProfileChanged() override { ++told; }
    int told = 0;

private:
    QString m_id;
};

class SubscriptionControllerTest : public Services::ServiceFixture {
protected:
    SubscriptionController& controller() { return SubscriptionController::of(ctx()); }
    // Answers the newest request with HTTP 200. Success or refusal is decided by the retcode in
    // the body.
    void answerLast(const std::string& body) { http().sent.back()->answer(200, body); }
};

} // namespace

TEST_F(SubscriptionControllerTest, AclLoadStoresTheConfigurationAndTellsThatSubscriptionsPages)
{
    Page five("5"), six("6");
    // The second page is there to stay silent: after a change to "5" its counter must still be 0.
    controller().addListener(&five);
    controller().addListener(&six);
    controller().loadACLConfiguration("5");
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(http().sent.back()->request.url.endsWith("tallik/widgets/5/acl_configuration"));
    // The answer creates the map entry, closes the dialog and tells page five once.
    answerLast(R"({"retcode":0,"acl_configuration":{"voicemail_enabled":true,"voicemail_prompt_type":"text"}})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(controller().profiles().count("5"), 1u);
    const auto& acl = controller().profiles().at("5").ivrAclConfig;
    ASSERT_TRUE(acl.has_value());
    EXPECT_EQ(acl->voicemailEnabled, true);
    EXPECT_EQ(five.told, 1);
    EXPECT_EQ(six.told, 0);

    // A failed load changes nothing and closes the dialog.
    controller().loadACLConfiguration("5");
    // Retcode 11 in an HTTP 200 answer is a failed load. The dialog still has to close, and told
    // stays at 1.
    http().sent.back()->answer(200, R"({"retcode":11})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(controller().profiles().at("5").ivrAclConfig, acl);
    EXPECT_EQ(five.told, 1);

    // A store without a dialog takes what the service stored.
    controller().updateACLConfiguration("5", {});
    EXPECT_EQ(http().sent.back()->request.method, "PATCH");
    // An empty configuration was sent, yet the entry takes voicemail_enabled false from the
    // answer: the service's version is stored, not the caller's.
    answerLast(R"({"retcode":0,"acl_configuration":{"voicemail_enabled":false}})");
    EXPECT_EQ(controller().profiles().at("5").ivrAclConfig->voicemailEnabled, false);
    EXPECT_EQ(five.told, 2);
    // Two loads have shown the dialog by now; the store in between added none.
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), 2);
}

TEST_F(SubscriptionControllerTest, SubscriptionOnlyUpdateMakesAnEntryWithoutConfiguration)
{
    Page seven("7");
    controller().addListener(&seven);
    // With neither a subscription nor a configuration there is nothing to store, so no entry is
    // made and no page is told.
    controller()._updateProfile("7", std::nullopt, std::nullopt);
    EXPECT_TRUE(controller().profiles().empty());
    EXPECT_EQ(seven.told, 0);

    std::vector<std::optional<QString>> loaded;
    // Records the id of what was loaded, or nullopt for a failure, so that both outcomes can be
    // compared in one vector.
    controller().loadProfile("7", [&](const auto& s) { loaded.push_back(s ? std::optional(s->id) : std::nullopt); });
    answerLast(R"({"retcode":0,"subscription":{"id":"7","avatar":{}}})");
    EXPECT_EQ(loaded, (std::vector<std::optional<QString>>{QString("7")}));
    ASSERT_EQ(controller().profiles().count("7"), 1u);
    // The profile arrived without a configuration. The field stays empty, which keeps "not loaded"
    // apart from a configuration with default values.
    EXPECT_FALSE(controller().profiles().at("7").ivrAclConfig.has_value());
    EXPECT_EQ(seven.told, 1);

    controller().loadProfile("7", [&](const auto& s) { loaded.push_back(s ? std::optional(s->id) : std::nullopt); });
    // On a refused request the callback still runs, with an empty value, and the dialog closes.
    http().sent.back()->refuse();
    EXPECT_EQ(loaded.back(), std::nullopt);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(SubscriptionControllerTest, ProfileUpdateReportsTheServiceErrorOrTheReturnedId)
{
    std::vector<QString> updated;
    // The arguments that are nullopt are fields left as they are; here just the bio is given.
    controller().updateProfile("5", std::nullopt, QString("bio"), std::nullopt, std::nullopt,
                               [&](const QString& id) { updated.push_back(id); });
    EXPECT_EQ(http().sent.back()->request.method, "PATCH");
    answerLast(R"({"retcode":0,"subscription":{"id":"5","avatar":{}}})");
    EXPECT_EQ(updated, std::vector<QString>{"5"});
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));

    // Expected contents of the warning for one answer body. An answer with retcode 6 gives type 4
    // and code 6, with its texts where present; a body that is not JSON gives 0, 0 and no texts.
    struct Case {
        const char* body;
        int type;
        int64_t code;
        QString mess;
        QString desc;
    } cases[] = {
        {R"({"retcode":6,"error_description":"bad name","errors":"name: too long"})", 4, 6, "bad name",
         "name: too long"},
        {R"({"retcode":6})", 4, 6, "", ""},
        {"not json", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        // Shown once here and once more by the update. The failed update must take back its own
        // showing alone, so the dialog is still up afterwards and the hide below closes it. A
        // second hide inside the controller would close it too early.
        TallikProgressDialog::show(ctx()); // someone else's dialog stays up
        controller().updateProfile("5", std::nullopt, std::nullopt, std::nullopt, QString("A B"),
                                   [&](const QString& id) { updated.push_back(id); });
        answerLast(c.body);
        const auto& shown = TallikWarningDialog::last(ctx());
        ASSERT_TRUE(shown.has_value()) << c.body;
        EXPECT_EQ(shown->first, "Profile update failed");
        EXPECT_EQ(shown->second.type, c.type) << c.body;
        EXPECT_EQ(shown->second.code, c.code) << c.body;
        EXPECT_EQ(shown->second.mess, c.mess) << c.body;
        EXPECT_EQ(shown->second.desc, c.desc) << c.body;
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx())) << "closed once, not twice";
        TallikProgressDialog::hide(ctx());
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    }
    // Just the first, successful update called back; the three failures went to the warning
    // instead.
    EXPECT_EQ(updated.size(), 1u);
}

TEST_F(SubscriptionControllerTest, FailedAccountRequestsGoToTheWindowsUnhandledErrorLine)
{
    // The three requests whose failure has no dialog of its own. The null callback shows that
    // loadProfile can fail without anyone waiting for it.
    const std::function<void()> calls[] = {
        [&] { controller().loadACLConfiguration("5"); },
        [&] { controller().updateACLConfiguration("5", {}); },
        [&] { controller().loadProfile("5", nullptr); },
    };
    for (const auto& call : calls) {
        // Counted anew in each round, so every failure has to add exactly one line.
        const size_t before = logs("panic").size();
        call();
        http().sent.back()->answer(200, R"({"retcode":11})");
        const std::vector<std::string> panics = logs("panic");
        ASSERT_EQ(panics.size(), before + 1) << allLogs();
        // rfind from position 0 can match at the very start alone, which makes this a prefix test.
        EXPECT_EQ(panics.back().rfind("[ZONE GUARD] Unhandled Ux exception: ", 0), 0u) << panics.back();
        EXPECT_TRUE(panics.back().ends_with(" StackTrace=")) << panics.back();
    }
    // The controller must not log the failure a second time under its own name.
    EXPECT_EQ(allLogs().find("SubscriptionController::"), std::string::npos) << allLogs();
    EXPECT_TRUE(controller().profiles().empty());
}
