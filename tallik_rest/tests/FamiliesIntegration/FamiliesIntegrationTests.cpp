// The API families over verified TLS against the local service: request shapes as the service
// records them, records read back, and failures passed on or turned neutral as each family says.
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"
#include "FamilySupport/Watch.h"
#include "RestSupport/DevServiceRest.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerApiException.h"
#include "TestSupport/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TallikRest;
using FamilySupport::watch;

namespace {

class FamiliesIntegration : public RestSupport::DevServiceRest {
protected:
    void SetUp() override
    {
        DevServiceRest::SetUp();
        module->setUploadUrlAfterPolls(0);
        apiBase = server->baseUrl() + module->settings().basePath + "/";
        TKD_FAKE_ON(tkd_apiURL, [this] { return tkd_EString{apiBase.c_str(), int32_t(apiBase.size()), 0}; });
        userId = module->createAccount("+15550111", "Ann");
        token = AccessToken{QString::fromStdString(module->issueTokens(userId).accessToken)};
    }

    // Runs the Qt loop until o has ended (bounded).
    template <class T>
    bool wait(const std::shared_ptr<FamilySupport::Outcome<T>>& o)
    {
        return waitFor([&] { return o->done(); });
    }
    RestApi& api() { return RestApi::get(*ctx); }
    DevService::WebApi::UiRoutes& ui() { return module->ui(); }
    // The last recorded request whose target starts with the path under the API base.
    DevService::WebApi::UiRoutes::Recorded lastTo(const std::string& method, const std::string& path)
    {
        const auto all = ui().requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->method == method && it->target.rfind("/api/v4/" + path, 0) == 0) return *it;
        ADD_FAILURE() << "no " << method << " " << path;
        return {};
    }

    std::string apiBase;
    int64_t userId = 0;
    AccessToken token;
};

} // namespace

TEST_F(FamiliesIntegration, ProfilePatchSendsKeysInOrderAndReadsTheSubscription)
{
    TKD::Zaz::ZazSocialIdInfo fb;
    fb.protocol = "facebook";
    fb.value = "ann.lee";
    auto changed = result(api().account.updateProfileInfo(
        token, "https://cdn.test/a.jpg", QString::number(userId),
        {.name = "Ann Mary Lee", .bio = "Hello", .denySearchByName = false, .socialIds = std::vector{fb}}));
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->firstName, "Ann");
    EXPECT_EQ(changed->lastName, "Mary Lee");
    EXPECT_EQ(changed->bio, "Hello");
    EXPECT_FALSE(changed->denySearchByName);
    EXPECT_EQ(changed->id, QString::number(userId));
    const auto sent = lastTo("PATCH", "tallik/subscriptions/");
    EXPECT_EQ(sent.headers.at("content-type"), "application/json");
    EXPECT_EQ(sent.body, R"({"avatar_url":"https://cdn.test/a.jpg","first_name":"Ann","last_name":"Mary Lee",)"
                         R"("bio":"Hello","messengers":[{"protocol":"facebook","type":"home","label":"",)"
                         R"("identifier":"ann.lee"}],"customizations":{"deny_search_by_name":"off"}})");

    auto pulled = result(api().account.pullSubscriptionById(token, std::nullopt, QString::number(userId)));
    EXPECT_EQ(pulled.name(), "Ann Mary Lee");
    EXPECT_EQ(pulled.avatar.url, "https://cdn.test/a.jpg");
    EXPECT_EQ(pulled.accessToken.token, token.token);
}

TEST_F(FamiliesIntegration, PersonaHeaderMustNameAPersonaOfTheAccount)
{
    const int64_t persona = ui().createPersona(userId, "Work");
    const int64_t stranger = module->createAccount("+15550112", "Bob");
    auto own = watch(api().account.pullSubscriptionById(token, persona, QString::number(persona)));
    ASSERT_TRUE(wait(own));
    EXPECT_TRUE(own->value.has_value());
    EXPECT_EQ(lastTo("GET", "tallik/subscriptions/").headers.at("x-persona-id"), std::to_string(persona));

    auto foreign = watch(api().account.pullSubscriptionById(token, stranger, QString::number(persona)));
    ASSERT_TRUE(wait(foreign));
    ASSERT_TRUE(foreign->as<ServerApiServerException>());
    EXPECT_EQ(foreign->as<ServerApiServerException>()->retcode(), 11);

    auto notMine = watch(api().account.pullSubscriptionById(token, std::nullopt, QString::number(stranger)));
    ASSERT_TRUE(wait(notMine));
    ASSERT_TRUE(notMine->as<ServerApiServerException>());
    EXPECT_EQ(notMine->as<ServerApiServerException>()->retcode(), 1);
}

TEST_F(FamiliesIntegration, BlockANumberFindItUnderItsDigitsAndUnblock)
{
    EXPECT_TRUE(result(api().contacts.blockNumber(token, {}, "+15550199")));
    const int64_t bob = module->createAccount("+15550113", "Bob");
    EXPECT_TRUE(result(api().contacts.blockSubscription(token, QString::number(bob), {})));
    auto blocked = result(api().contacts.getBlockedContacts(token));
    ASSERT_EQ(blocked.size(), 2u);
    const Contacts::Contact& number = blocked[0];
    EXPECT_EQ(number.userId(), 15550199 | Contacts::Contact::kNumberUserIds);
    EXPECT_FALSE(number.isTallik());
    EXPECT_EQ(number.getDisplayName(), "+15550199");
    EXPECT_TRUE(blocked[1].isTallik());
    EXPECT_EQ(blocked[1].userId(), bob);
    EXPECT_EQ(blocked[1].getDisplayName(), "Bob");

    EXPECT_TRUE(result(api().contacts.updateContact(token, number.id)));
    auto after = result(api().contacts.getBlockedContacts(token));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].userId(), bob);

    int errors = 0;
    EXPECT_FALSE(result(api().contacts.blockNumber(
        token, [&] { ++errors; }, "not a number")));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(result(api().contacts.updateContact(token, number.id))) << "unblocked already";
}

TEST_F(FamiliesIntegration, CaptchaSolvedAfterThreePollsAndCancelled)
{
    const AccessToken none{""};
    auto session = result(api().captcha.startSession(none));
    ASSERT_TRUE(session.has_value());
    ASSERT_TRUE(session->url.has_value());
    EXPECT_TRUE(session->url->startsWith("https://127.0.0.1:"));
    EXPECT_EQ(lastTo("POST", "tallik/captcha_sessions").headers.count("authorization"), 0u);
    for (int poll = 1; poll <= 3; ++poll) {
        auto status = result(api().captcha.getSessionStatus(none, session->id));
        ASSERT_TRUE(status.has_value()) << poll;
        EXPECT_EQ(status->gRecaptchaResponseData.has_value(), poll == 3) << poll;
    }
    auto other = result(api().captcha.startSession(none));
    ASSERT_TRUE(other.has_value());
    ui().cancelCaptcha(other->id.toStdString());
    EXPECT_FALSE(result(api().captcha.getSessionStatus(none, other->id)).has_value());

    auto hooked = result(api().captcha.startSession(none));
    ASSERT_TRUE(hooked.has_value());
    ui().solveCaptcha(hooked->id.toStdString());
    auto solved = result(api().captcha.getSessionStatus(none, hooked->id));
    ASSERT_TRUE(solved.has_value());
    EXPECT_TRUE(solved->gRecaptchaResponseData.has_value());
}

TEST_F(FamiliesIntegration, VerificationsNameCheckAndNeutralFailures)
{
    ui().addVerification(userId, "auto", "verified", "Ann", "Lee");
    const int64_t second = ui().addVerification(userId, "manual", "pending", "", "Doe");
    auto list = result(api().account.getVerifications(token));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fullName, "Ann Lee");
    EXPECT_TRUE(list[0].isAutomatic && list[0].isVerified);
    EXPECT_EQ(list[1].fullName, "Doe");
    EXPECT_FALSE(list[1].isVerified);

    EXPECT_TRUE(result(api().account.checkNameVerified(token, "Ann Lee")));
    EXPECT_NE(lastTo("GET", "verifications/check_name").target.find("name=Ann+Lee"), std::string::npos);
    EXPECT_FALSE(result(api().account.checkNameVerified(token, "Doe")));

    EXPECT_EQ(result(api().account.deleteVerification(token, second)), std::optional<bool>(true));
    EXPECT_EQ(result(api().account.deleteVerification(token, second)), std::nullopt) << "gone already";
    EXPECT_EQ(result(api().account.getVerifications(token)).size(), 1u);

    auto link = result(api().account.startStripeVerificationLink(token));
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->startsWith("https://"));
    EXPECT_TRUE(result(api().account.resetVerification(token)));

    // An invalid token with no one to refresh it: the neutral results.
    const AccessToken stale{"at_stale"};
    EXPECT_TRUE(result(api().account.getVerifications(stale)).empty());
    EXPECT_FALSE(result(api().account.checkNameVerified(stale, "Ann Lee")));
}

TEST_F(FamiliesIntegration, WidgetVoicemailSettingsRoundTrip)
{
    const QString widget = QString::number(ui().createPersona(userId, "Desk"));
    auto initial = result(api().account.pullACLConfiguration(token, widget));
    EXPECT_EQ(initial.voicemailPromptType, "text_auto");
    ASSERT_TRUE(initial.voicemailPromptTextAuto.has_value());
    EXPECT_TRUE(initial.voicemailPromptTextAuto->contains("Desk"));

    Account::WidgetAclConfiguration change = initial;
    change.voicemailEnabled = true;
    change.voicemailPromptType = "text";
    change.voicemailPromptText = "Leave a message";
    auto saved = result(api().account.updateACLConfiguration(token, change, widget));
    EXPECT_EQ(saved.voicemailEnabled, true);
    EXPECT_EQ(saved.voicemailPromptText, "Leave a message");
    EXPECT_EQ(lastTo("PATCH", "tallik/widgets/").body.find("voicemail_prompt_text_auto"), std::string::npos);
    EXPECT_EQ(result(api().account.pullACLConfiguration(token, widget)), saved);

    auto own = watch(api().account.pullACLConfiguration(token, QString::number(userId)));
    ASSERT_TRUE(wait(own));
    EXPECT_TRUE(own->as<ServerApiServerException>()) << "the account itself is no widget";
}

TEST_F(FamiliesIntegration, AvatarUploadIsAJpegPartAndTheFileCanBeDeleted)
{
    const std::string path = dir.file("photo.png");
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PNG-BYTES");
    }
    auto file = result(api().storage.pushFile(token, QString::fromStdString(path), "photo.png",
                                              Storage::StorageFileType::typeProfileAvatar));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(module->storedFile(file->id.toStdString()), "PNG-BYTES");
    const auto sent = lastTo("POST", "storage/upload");
    EXPECT_NE(sent.target.find("resource_type=avatar&filename=photo.png"), std::string::npos);
    EXPECT_EQ(sent.headers.at("content-type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_NE(sent.body.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(sent.body.find(R"(name="data"; filename="photo.png")"), std::string::npos);

    EXPECT_TRUE(result(api().storage.deleteFile(token, file->id)));
    EXPECT_FALSE(module->storedFile(file->id.toStdString()).has_value());
    EXPECT_FALSE(result(api().storage.deleteFile(token, file->id)));
}

TEST_F(FamiliesIntegration, ProfileContentFileGoesAsOctetStreamPart)
{
    const std::string path = dir.file("card.vcf");
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCARD");
    }
    auto file = result(api().storage.pushFile(token, QString::fromStdString(path), "card.vcf",
                                              Storage::StorageFileType::typeUserGeneratedContent));
    ASSERT_TRUE(file.has_value());
    const auto sent = lastTo("POST", "storage/upload");
    EXPECT_NE(sent.target.find("resource_type=user_generated_content&filename=card.vcf"), std::string::npos);
    EXPECT_NE(sent.body.find("Content-Type: application/octet-stream"), std::string::npos)
        << "a part without a content type reads as text/plain";
}

TEST_F(FamiliesIntegration, ProfileContentRoundTripKeepsKeyOrder)
{
    const int64_t persona = ui().createPersona(userId, "Work");
    const QString sub = QString::number(persona);
    EXPECT_FALSE(result(api().ugc.pullUserGeneratedContent(token, persona, sub)).has_value());
    const Json content = Json::parse(R"({"zeta":{"b":2,"a":1},"alpha":["x"]})");
    const auto encoder = [](const Json& body) { return QByteArray::fromStdString(body.dump()); };
    auto stored = result(api().ugc.pushUserGeneratedContent(token, content, encoder, persona, sub));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->dump(), content.dump());
    auto pulled = result(api().ugc.pullUserGeneratedContent(token, persona, sub));
    ASSERT_TRUE(pulled.has_value());
    EXPECT_EQ(pulled->dump(), content.dump());

    // Another user's cards are read, never written; no subscription at all is an error.
    const int64_t stranger = module->createAccount("+15550114", "Eve");
    const std::string theirs = R"({"cards":[{"type":"memo"}]})";
    ui().setProfileContent(stranger, theirs);
    auto read = result(api().ugc.pullUserGeneratedContent(token, persona, QString::number(stranger)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->dump(), theirs);
    auto missing = watch(api().ugc.pullUserGeneratedContent(token, persona, QString::number(stranger + 1000)));
    ASSERT_TRUE(wait(missing));
    EXPECT_TRUE(missing->as<ServerApiServerException>()) << "passed on";
}

TEST_F(FamiliesIntegration, ProfileContentIsWrittenOnlyForThePersonaTheRequestActsFor)
{
    const int64_t persona = ui().createPersona(userId, "Work");
    const int64_t stranger = module->createAccount("+15550115", "Eve");
    const auto encoder = [](const Json& body) { return QByteArray::fromStdString(body.dump()); };
    const Json content = Json::parse(R"({"cards":[]})");
    struct Case {
        int64_t header; // "X-Persona-Id"
        int64_t target;
        bool stored;
    } cases[] = {
        {persona, persona, true}, {userId, userId, true},     {persona, userId, false},
        {userId, persona, false}, {persona, stranger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "persona " << c.header << " writes " << c.target);
        ui().setProfileContent(c.target, R"({"before":1})");
        auto put =
            watch(api().ugc.pushUserGeneratedContent(token, content, encoder, c.header, QString::number(c.target)));
        ASSERT_TRUE(wait(put));
        EXPECT_EQ(!put->error, c.stored);
        EXPECT_EQ(ui().profileContent(c.target), c.stored ? content.dump() : R"({"before":1})");
    }
}
