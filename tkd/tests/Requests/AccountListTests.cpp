#include "RequestsFixture.h"
#include "TKD/RequestSeams.h"
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdSubscriptionList.h"

#include <string>
#include <vector>

using TKD::TkdDeviceSession;
using TKD::TkdDeviceSessionList;
using TKD::TkdSubscription;
using TKD::TkdSubscriptionList;

namespace {

using Strings = std::vector<std::string>;

class AccountLists : public RequestsFixture {
protected:
    tkd_SubscriptionInfo subscription(uint64_t id, const std::string& first, const std::string& last)
    {
        tkd_SubscriptionInfo r{};
        r.id = id;
        r.userId = id + 1000;
        r.category = 1;
        r.firstName = view(first);
        r.lastName = view(last);
        return r;
    }
    tkd_PhoneNumberInfo number(uint64_t id, const std::string& intl, const std::string& local, const std::string& cc)
    {
        return {id, view(intl), view(local), view(cc), view("Office")};
    }
    tkd_DeviceSession device(uint32_t id, const std::string& deviceId)
    {
        tkd_DeviceSession d{};
        d.id = id;
        d.deviceId = view(deviceId);
        d.deviceName = view("dev " + deviceId);
        d.lastAccess = 1700000000u;
        return d;
    }
    // The native device list: sessions in order; positions found by device id.
    void scriptDevices(std::vector<std::pair<uint32_t, std::string>> sessions)
    {
        TKD_FAKE_ON(tkd_dsl_listSize, [sessions](void*) { return int32_t(sessions.size()); });
        TKD_FAKE_ON(tkd_dsl_at, [this, sessions](void*, int32_t i) {
            return i >= 0 && size_t(i) < sessions.size() ? device(sessions[size_t(i)].first, sessions[size_t(i)].second)
                                                         : tkd_DeviceSession{};
        });
        TKD_FAKE_ON(tkd_dsl_findDevicePos, [sessions](void*, void* id) {
            const std::string* text = fake().text(id);
            for (size_t i = 0; i < sessions.size(); ++i)
                if (text && sessions[i].second == *text) return int32_t(i);
            return int32_t(-1);
        });
        ctx->single<TKD::RequestHooks>().deviceId = [] { return QString("this-device"); };
    }
    int sl = 0, dsl = 0;
};

} // namespace

TEST_F(AccountLists, FullNamesJoinTheTrimmedNames)
{
    const std::tuple<std::string, std::string, QString, QString> cases[] = {
        {"Ann ", "", "Ann", "A"}, {"", " Lee", "Lee", "L"}, {" Ann", "Lee ", "Ann Lee", "AL"},
        {"", "", "", ""},         {"Ann", "", "Ann", "A"},
    };
    for (const auto& [first, last, full, initials] : cases) {
        const TkdSubscription s = TkdSubscription::fromNative(subscription(5, first, last));
        EXPECT_EQ(s.fullName, full) << first << "|" << last;
        EXPECT_EQ(s.avatar.initials, initials) << first << "|" << last;
        EXPECT_TRUE(s.avatar.isTallik);
        EXPECT_EQ(s.avatar.defaultIndex, 5);
        EXPECT_EQ(s.avatar.plus, -1);
    }
}

// The avatar is the avatar description the screens and inter-window requests pass around.
TEST_F(AccountLists, TheAvatarIsAnAvatarInfo)
{
    tkd_SubscriptionInfo r = subscription(5, "Ann", "Lee");
    r.avatarUrl = view("https://a/p.png");
    const TKD::TkdAvatarInfo avatar = TkdSubscription::fromNative(r).avatar;
    EXPECT_EQ(avatar, (TKD::TkdAvatarInfo{"https://a/p.png", "AL", true, 5, -1}));
    EXPECT_EQ(TkdSubscription::dummy().avatar, TKD::TkdAvatarInfo{});
}

TEST_F(AccountLists, AnEmptyStripeStatusReadsNotVerified)
{
    tkd_SubscriptionInfo r = subscription(5, "Ann", "");
    EXPECT_EQ(TkdSubscription::fromNative(r).stripeStatus, "not_verified");
    r.svs = view("verified");
    r.stripeVerified = 1;
    r.isReady = 1;
    r.denySearchByName = 1;
    const TkdSubscription s = TkdSubscription::fromNative(r);
    EXPECT_EQ(s.stripeStatus, "verified");
    EXPECT_TRUE(s.stripeVerified);
    EXPECT_TRUE(s.detailsLoaded);
    EXPECT_TRUE(s.denySearch);
}

TEST_F(AccountLists, SubscriptionNumbersShowTheInCountryFormOnlyForUS)
{
    struct Case {
        std::string intl, local, cc;
        QString display;
    } cases[] = {{"+1 555-0100", "(555) 0100", "us", "(555) 0100"},
                 {"+1 555-0100", "", "us", "+1 555-0100"},
                 {"+44 20 1", "020 1", "gb", "+44 20 1"}};
    for (const Case& c : cases) {
        const TKD::PhoneNumberData n = TkdSubscription::createPhoneNumberInfo(number(31, c.intl, c.local, c.cc));
        EXPECT_EQ(n.display, c.display) << c.intl << c.local;
        EXPECT_EQ(n.id, 31u);
        EXPECT_EQ(n.flags, 1u);
        EXPECT_EQ(n.kind, 2u);
        EXPECT_EQ(n.e164, TKD::PhoneNumberData::makeE164(QString::fromStdString(c.intl)));
        EXPECT_EQ(n.international, QString::fromStdString(c.intl));
        EXPECT_EQ(n.raw, QString::fromStdString(c.intl));
        EXPECT_EQ(n.local, QString::fromStdString(c.local));
        EXPECT_EQ(n.label, "Office");
    }
    EXPECT_EQ(TKD::PhoneNumberData::makeE164("+1 (555) 01-00"), "15550100");
}

TEST_F(AccountLists, AtReadsTheNumbersAndSocialIdsOfTheEntry)
{
    TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t i) {
        tkd_SubscriptionInfo r = subscription(uint64_t(100 + i), "Ann", "Lee");
        r.numbersCount = 2;
        r.socialIdsCount = 1;
        r.cellPhone = number(1, "+1 555", "", "us");
        return r;
    });
    TKD_FAKE_ON(tkd_sl_atNumber, [this](void*, int32_t, int32_t j) {
        return number(uint64_t(j), "+1 20" + std::to_string(j), "", "us");
    });
    TKD_FAKE_ON(tkd_sl_atSocialId, [this](void*, int32_t, int32_t) {
        return tkd_SocialIdInfo{view("telegram"), view("Work"), view("@ann")};
    });
    auto list = TkdSubscriptionList::create(*ctx, TKDFake::Handle{&sl}, 100);
    const TkdSubscription s = list->at(1);
    EXPECT_EQ(argsOf("tkd_sl_atNumber"), (Strings{arg(&sl), "1", "1"}));
    EXPECT_EQ(s.subscriptionId, 101u);
    ASSERT_EQ(s.phoneNumbers.size(), 2u);
    EXPECT_EQ(s.phoneNumbers[1].display, "+1 201");
    EXPECT_EQ(s.socialIds, (std::vector<TKD::SocialIdData>{{2, "telegram", "Work", "@ann"}}));
    EXPECT_EQ(s.cellPhone.display, "+1 555");
    EXPECT_EQ(list->mainSubscription().subscriptionId, 100u);
    EXPECT_TRUE(list->mainSubscription().isMain(*ctx));
    EXPECT_FALSE(s.isMain(*ctx));
}

TEST_F(AccountLists, AnUnknownSubscriptionIsTheEmptyRecord)
{
    TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) { return id == 7 ? int32_t(0) : int32_t(-1); });
    TKD_FAKE_ON(tkd_sl_findPosByMeetingUrl, [](void*, void*) { return int32_t(-1); });
    TKD_FAKE_ON(tkd_sl_configuration, [this](void*, int32_t) { return view("{\"flow\":[]}"); });
    TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t) { return subscription(7, "Flow", ""); });
    auto list = TkdSubscriptionList::create(*ctx, TKDFake::Handle{&sl}, 7);
    const TkdSubscription unknown = list->find(8);
    EXPECT_EQ(unknown.subscriptionId, 0u);
    EXPECT_EQ(unknown.category, 0u);
    EXPECT_EQ(unknown.stripeStatus, "not_verified");
    EXPECT_EQ(unknown.cellPhone.kind, 1u);
    EXPECT_EQ(list->configurationFor(8), "");
    EXPECT_EQ(fake().count("tkd_sl_configuration"), 0u);
    EXPECT_EQ(list->configurationFor(7), "{\"flow\":[]}");
    EXPECT_EQ(list->find(7).subscriptionId, 7u);
    EXPECT_EQ(list->findMeetingUrl("https://m/x").subscriptionId, 0u);
    EXPECT_EQ(argsOf("tkd_sl_findPosByMeetingUrl"), (Strings{arg(&sl), quoted("https://m/x")}));
}

TEST_F(AccountLists, SubscriptionChangesReachTheCurrentListsListenersInOrder)
{
    tkd_sl_Link link{};
    TKD_FAKE_ON(tkd_sl_setLink, [&](void*, const tkd_sl_Link* l) { link = *l; });
    EXPECT_FALSE(TkdSubscription{}.isMain(*ctx));
    auto list = TkdSubscriptionList::create(*ctx, TKDFake::Handle{&sl}, 7);
    ASSERT_TRUE(link.onSubscriptionChanged);
    Strings told;
    auto a = list->createListener([&](uint64_t id) { told.push_back("a" + std::to_string(id)); });
    auto b = list->createListener([&](uint64_t id) { told.push_back("b" + std::to_string(id)); });
    auto empty = list->createListener(nullptr);
    link.onSubscriptionChanged(42);
    list->removeListener(a);
    list->removeListener(nullptr);
    link.onSubscriptionChanged(43);
    EXPECT_EQ(told, (Strings{"a42", "b42", "b43"}));
    list->refreshSubscription(42);
    EXPECT_EQ(argsOf("tkd_sl_refreshSubscription"), (Strings{arg(&sl), "42"}));
}

TEST_F(AccountLists, DeviceListLeavesOutThisDevice)
{
    scriptDevices({{4, "other-1"}, {5, "this-device"}, {6, "other-2"}});
    auto list = TkdDeviceSessionList::create(*ctx, TKDFake::Handle{&dsl});
    Strings ids;
    for (const TkdDeviceSession& s : list->deviceList()) ids.push_back(s.deviceId.toStdString());
    EXPECT_EQ(ids, (Strings{"other-1", "other-2"}));
    EXPECT_EQ(list->currentDevice().sessionId, 5u);
    EXPECT_EQ(list->currentDevice().deviceName, "dev this-device");
    EXPECT_EQ(list->currentDevice().lastAccess, 1700000000u);
    EXPECT_EQ(list->findDevice("gone").sessionId, 0u);
    list->revokeAll();
    EXPECT_EQ(fake().count("tkd_rest_dsrr_create"), 2u);
    EXPECT_EQ(fake().count("tkd_rest_dsrr_start"), 2u);
}

TEST_F(AccountLists, RevokeAllWithOnlyThisDeviceStartsNoRequest)
{
    scriptDevices({{5, "this-device"}});
    auto list = TkdDeviceSessionList::create(*ctx, TKDFake::Handle{&dsl});
    EXPECT_TRUE(list->deviceList().empty());
    list->revokeAll();
    EXPECT_EQ(fake().count("tkd_rest_dsrr_create"), 0u);
}

TEST_F(AccountLists, RevokingADeviceTheListLacksFailsAtOnceWithoutARequest)
{
    scriptDevices({{5, "this-device"}});
    auto list = TkdDeviceSessionList::create(*ctx, TKDFake::Handle{&dsl});
    std::vector<std::optional<TKD::Rest::TkdRESTError>> told;
    list->revokeDevice("gone", [&](const std::optional<TKD::Rest::TkdRESTError>& e) { told.push_back(e); });
    ASSERT_EQ(told.size(), 1u);
    ASSERT_TRUE(told[0]);
    EXPECT_EQ(told[0]->type, 2);
    EXPECT_EQ(told[0]->code, 0);
    EXPECT_EQ(told[0]->mess, QString(""));
    EXPECT_EQ(fake().count("tkd_rest_dsrr_create"), 0u);

    list->revokeDevice("this-device", [&](const std::optional<TKD::Rest::TkdRESTError>& e) { told.push_back(e); });
    EXPECT_EQ(argsOf("tkd_rest_dsrr_create"), (Strings{arg(ctx->channel.queue()), "5"}));
    const auto request = restTwins.begin()->first;
    EXPECT_EQ(argsOf("tkd_rest_dsrr_setDeviceSessionList"), (Strings{arg(request), arg(&dsl)}));
    EXPECT_EQ(told.size(), 1u);
    restComplete(request);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1]);
}

TEST_F(AccountLists, DeviceSessionChangesReachTheListeners)
{
    tkd_dsl_Link link{};
    TKD_FAKE_ON(tkd_dsl_setLink, [&](void*, const tkd_dsl_Link* l) { link = *l; });
    auto list = TkdDeviceSessionList::create(*ctx, TKDFake::Handle{&dsl});
    ASSERT_TRUE(link.onDeviceSessionsChanged);
    ASSERT_TRUE(link.onDeviceSessionRevoked);
    int told = 0;
    auto listener = list->createListener([&] { ++told; });
    link.onDeviceSessionsChanged();
    link.onDeviceSessionRevoked(5);
    EXPECT_EQ(told, 1);
    list->load();
    EXPECT_EQ(argsOf("tkd_dsl_load"), (Strings{arg(&dsl)}));
}
