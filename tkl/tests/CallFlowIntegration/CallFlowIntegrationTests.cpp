/*
 * Runs access-control and call-flow requests against a development service that the fixture
 * starts, rather than against canned answers. Each request is built with the context, a token
 * source and the base address, and goes through run(), which gives back a failure or nothing; on
 * success the typed answer is read with an any_cast on result(). The tests write a value, read it
 * back and compare, or ask for something the account may not have and check the error. The last
 * test drives the address lookup by callbacks, so it pumps the Qt loop until one of them has
 * fired.
 */
#include "RestSupport/DevServiceRuns.h"
#include "DevService/Server.h"
#include "DevService/WebApi/MapsHost.h"
#include "DevService/WebApi/Module.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TKL/AccessControl/TSRGetAccessControl.h"
#include "TKL/AccessControl/TSRSetAccessControl.h"
#include "TKL/Ivr/IvrAddressLookup.h"
#include "TKL/Ivr/TSRConvertTextToSpeech.h"
#include "TKL/Ivr/TSRGetIvrPreset.h"
#include "TKL/Ivr/TSRGetTemplateDescription.h"
#include "TKL/Ivr/TSRSetIvrPreset.h"
#include "TKL/Ivr/TSRUserIdByMeetingUrl.h"
#include "TKL/Pair.h"
#include "TallikRest/HttpClient.h"
#include "TestSupport/QtPump.h"
#include "TestSupport/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace TKL;
using namespace TKL::AccessControl;
using namespace TKL::Ivr;

namespace {

// Adds a maps host and the demo account's credentials to the service fixture. The maps host is
// built on *server, so it is made in the hook before the start and released in the hook after the
// stop.
class CallFlowIntegrationTest : public RestSupport::DevServiceRuns {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the account id and the token are both taken from
        // module.
        DevServiceRest::SetUp();
        account = module->demoSubscriptionId();
        token = QString::fromStdString(module->issueTokens(account).accessToken);
    }
    void beforeStart() override { maps = std::make_unique<DevService::WebApi::MapsHost>(*server, "maps-key-123"); }
    void afterStop() override { maps.reset(); }

    TallikWsServerRequest::TokenSource tokens()
    {
        // The lambda reads the member when it is called, not when the request is built. A test can
        // therefore replace token and have requests run later carry the new value.
        return [this] { return token; };
    }

    std::unique_ptr<DevService::WebApi::MapsHost> maps;
    QString token;
    int64_t account = 0;
};

} // namespace

TEST_F(CallFlowIntegrationTest, AccessControlsRoundTrip)
{
    auto get = std::make_shared<TSRGetAccessControl>(*ctx, tokens(), base, account);
    ASSERT_FALSE(run(get));
    AccessControlConfig config = std::any_cast<AccessControlConfig>(get->result());
    EXPECT_FALSE(config.premiumRateEnabled());

    // The test itself sets 0.29 and 0.02 below. The 0.1 expected of otherAcl at the end is not set
    // here, so it comes from this call or from the configuration just read.
    config.enablePremiumRateDefault();
    config.setContactsAclCallPrice(0.29);
    config.setFollowersAclCallPrice(0.02);
    config.schedule.enabled = true;
    config.schedule.weekdays = {"sat", "sun"};
    config.groupJoinPolicy = "invite";
    auto set = std::make_shared<TSRSetAccessControl>(*ctx, tokens(), config, base, account);
    ASSERT_FALSE(run(set));
    // Prices went out as numbers and come back as texts that read as the same numbers.
    // Compared by value: each configuration read holds its own list of schedule days.
    EXPECT_EQ(std::any_cast<AccessControlConfig>(set->result()).toJson(), config.toJson());

    // A new request object shows that the service stored the configuration, since the answer to
    // the set request could be a mere echo.
    auto again = std::make_shared<TSRGetAccessControl>(*ctx, tokens(), base, account);
    ASSERT_FALSE(run(again));
    const AccessControlConfig stored = std::any_cast<AccessControlConfig>(again->result());
    EXPECT_EQ(stored.toJson(), config.toJson());
    EXPECT_DOUBLE_EQ(stored.contactsAcl().callPrice, 0.29);
    EXPECT_DOUBLE_EQ(stored.otherAcl().callPrice, 0.1);
}

TEST_F(CallFlowIntegrationTest, OnlyTheAccountsOwnSubscriptionsAndPersonas)
{
    // The token still belongs to the demo account, so naming the new account's subscription must
    // read as not found rather than as forbidden.
    const int64_t stranger = module->createAccount("+15550177", "Stranger");
    auto theirs = std::make_shared<TSRGetAccessControl>(*ctx, tokens(), base, stranger);
    auto failure = run(theirs);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isObjectNotFound());

    // Now the subscription is the caller's own and the extra last argument names the other
    // account. This is refused with 403, a different failure from the one above.
    auto asStranger = std::make_shared<TSRGetAccessControl>(*ctx, tokens(), base, account, stranger);
    failure = run(asStranger);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type, 3);
    EXPECT_EQ(failure->code, 403);

    // The token source picks this up at the next request. The account is the right one again, so
    // the 401 can come from the token alone.
    token = "not-a-token";
    failure = run(std::make_shared<TSRGetAccessControl>(*ctx, tokens(), base, account));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 401);
}

TEST_F(CallFlowIntegrationTest, PresetsTemplatesSpeechAndMeetingOwner)
{
    const int64_t persona = account + 1; // the demo account's persona
    IvrPreset custom;
    custom.id = "custom";
    custom.subscriptionId = 4242;
    auto set = std::make_shared<TSRSetIvrPreset>(*ctx, tokens(), base, custom, persona, persona);
    ASSERT_FALSE(run(set));
    EXPECT_EQ(std::any_cast<IvrPreset>(set->result()), custom);
    auto get = std::make_shared<TSRGetIvrPreset>(*ctx, tokens(), base, persona);
    ASSERT_FALSE(run(get));
    EXPECT_EQ(std::any_cast<IvrPreset>(get->result()), custom);

    IvrPreset forward;
    forward.id = "forward";
    forward.number = "+15550199";
    ASSERT_FALSE(run(std::make_shared<TSRSetIvrPreset>(*ctx, tokens(), base, forward, std::nullopt, persona)));
    // The same request object is run a second time; its result must be the newly stored preset and
    // not the one kept from the first run.
    ASSERT_FALSE(run(get));
    EXPECT_EQ(std::any_cast<IvrPreset>(get->result()), forward);

    auto tmpl = std::make_shared<TSRGetTemplateDescription>(*ctx, tokens(), base, 2);
    ASSERT_FALSE(run(tmpl));
    EXPECT_EQ((std::any_cast<Pair<QString, QString>>(tmpl->result()).first()), "Call flow");
    // Template 2 exists and 99 does not; the unknown one ends as a failure with code 1, not as an
    // empty description.
    auto missing = run(std::make_shared<TSRGetTemplateDescription>(*ctx, tokens(), base, 99));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, 1);

    auto tts = std::make_shared<TSRConvertTextToSpeech>(*ctx, tokens(), base, "Welcome to our office");
    ASSERT_FALSE(run(tts));
    EXPECT_TRUE(std::any_cast<QString>(tts->result()).endsWith(".mp3"));

    // The owner is found from the meeting address, whose last path part is the account id; the
    // answer comes back as an int64_t, the type the cast needs.
    auto owner = std::make_shared<TSRUserIdByMeetingUrl>(*ctx, tokens(), base,
                                                         QString("https://meet.devservice.invalid/%1").arg(account));
    ASSERT_FALSE(run(owner));
    EXPECT_EQ(std::any_cast<int64_t>(owner->result()), account);
}

namespace {

using TestSupport::pumpQtUntil;

} // namespace

TEST_F(CallFlowIntegrationTest, PickedPlaceFillsTheAddressAndTimeZone)
{
    // The host setting below captures this by reference, so assigning to it later changes the key
    // that the setting returns from then on.
    QString key = "maps-key-123";
    ctx->setHostSetting([this, &key](const std::string& name) -> std::optional<std::string> {
        if (name == "TK_MAPS_HOST") return maps->baseUrl();
        if (name == "TK_MAPS_KEY") return key.toStdString();
        return std::nullopt;
    });
    std::vector<IvrAddressLookup::Place> suggestions;
    int suggestionLists = 0, cleared = 0;
    IvrExtension option("directions");
    bool chosen = false;
    // The callbacks write to the locals above. Those are declared first and so are destroyed after
    // the lookup. The chosen callback does not fill the option itself but hands both texts to
    // apply().
    IvrAddressLookup lookup(*ctx, {.suggestions =
                                       [&](const std::vector<IvrAddressLookup::Place>& list) {
                                           suggestions = list;
                                           ++suggestionLists;
                                       },
                                   .chosen =
                                       [&](const QString& street1, const QString& timezone) {
                                           IvrAddressLookup::apply(option, street1, timezone);
                                           chosen = true;
                                       },
                                   .cleared = [&] { ++cleared; }});
    lookup.textChanged("main s");
    lookup.textChanged("main st"); // the first search is disposed: one list arrives
    ASSERT_TRUE(pumpQtUntil([&] { return suggestionLists > 0; }));
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0].first(), "place-springfield");
    lookup.pick(suggestions[0]);
    // Waiting for either outcome lets a refused pick end the wait, so that the next assertion
    // reports it.
    ASSERT_TRUE(pumpQtUntil([&] { return chosen || cleared > 0; }));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(option.directionsAndShedule.street1, "1 Main St, Springfield, IL, USA");
    EXPECT_EQ(option.directionsAndShedule.timezone, "America/Chicago");
    // apply() sets the time zone in two places, in the directions block and on the extension
    // itself; both have to agree.
    EXPECT_EQ(option.timezone, "America/Chicago");
    EXPECT_TRUE(option.directionsAndShedule.valid());

    // A refused key: the pick clears the field, and the key never reaches the log.
    key = "wrong";
    lookup.pick(suggestions[1]);
    // chosen is still true from the first pick, so this wait can look at cleared alone.
    ASSERT_TRUE(pumpQtUntil([&] { return cleared > 0; }));
    std::string all;
    for (const auto& l : TKDFake::Core::instance().logs()) all += l.text + "\n";
    EXPECT_EQ(all.find("maps-key-123"), std::string::npos);
    EXPECT_EQ(all.find("key=wrong"), std::string::npos);
    // Finding the request's name shows that the geocoding step did log something. Without it, the
    // two checks above would also pass on an empty log.
    EXPECT_NE(all.find("TSRGoogleGeoCode"), std::string::npos);
}
