// The session's and the web requests' records: their layout against a hand-written description,
// what a subscription record carries, and which fraud statuses restrict.
#include "TKD/CheckSubscriptionRequest.h"
#include "TKD/SessionRecords.h"
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Pins the memory layout of the C interface's records, then checks two functions on plain values.
// The layout test compares the sizes and offsets the compiler computes with literal numbers, so a
// field that moves or grows is reported by name. The next fills a TKE::REST::SubscriptionInfo and
// reads it back through TKD::subscriptionRecord, whose firstName points into the source, so the
// source has to outlive the record. The last feeds status strings to isRestriction. The tests
// share no state and can run in any order.
struct Field {
    const char* name;
    size_t actual;
    size_t expected;
};

TEST(SessionRecords, LayoutsMatchTheirDescription)
{
    // The numbers follow from each other: cellPhone at 144 plus the 72 bytes of
    // tkd_PhoneNumberInfo gives svs at 216, its 16 bytes give stripeVerified at 232, and isReady
    // at 236 plus 4 ends at the full size of 240. Growing tkd_PhoneNumberInfo therefore also
    // shifts the fields after cellPhone. The offsets assume 8-byte pointers.
    const Field fields[] = {
        {"sizeof tkd_SubscriptionInfo", sizeof(tkd_SubscriptionInfo), 240},
        {"tkd_SubscriptionInfo.id", offsetof(tkd_SubscriptionInfo, id), 0},
        {"tkd_SubscriptionInfo.userId", offsetof(tkd_SubscriptionInfo, userId), 8},
        {"tkd_SubscriptionInfo.category", offsetof(tkd_SubscriptionInfo, category), 16},
        {"tkd_SubscriptionInfo.denySearchByName", offsetof(tkd_SubscriptionInfo, denySearchByName), 20},
        {"tkd_SubscriptionInfo.numbersCount", offsetof(tkd_SubscriptionInfo, numbersCount), 24},
        {"tkd_SubscriptionInfo.socialIdsCount", offsetof(tkd_SubscriptionInfo, socialIdsCount), 28},
        {"tkd_SubscriptionInfo.firstName", offsetof(tkd_SubscriptionInfo, firstName), 32},
        {"tkd_SubscriptionInfo.lastName", offsetof(tkd_SubscriptionInfo, lastName), 48},
        {"tkd_SubscriptionInfo.bio", offsetof(tkd_SubscriptionInfo, bio), 64},
        {"tkd_SubscriptionInfo.avatarUrl", offsetof(tkd_SubscriptionInfo, avatarUrl), 80},
        {"tkd_SubscriptionInfo.email", offsetof(tkd_SubscriptionInfo, email), 96},
        {"tkd_SubscriptionInfo.meetingUrl", offsetof(tkd_SubscriptionInfo, meetingUrl), 112},
        {"tkd_SubscriptionInfo.countryId", offsetof(tkd_SubscriptionInfo, countryId), 128},
        {"tkd_SubscriptionInfo.cellPhone", offsetof(tkd_SubscriptionInfo, cellPhone), 144},
        {"tkd_SubscriptionInfo.svs", offsetof(tkd_SubscriptionInfo, svs), 216},
        {"tkd_SubscriptionInfo.stripeVerified", offsetof(tkd_SubscriptionInfo, stripeVerified), 232},
        {"tkd_SubscriptionInfo.isReady", offsetof(tkd_SubscriptionInfo, isReady), 236},
        {"sizeof tkd_PhoneNumberInfo", sizeof(tkd_PhoneNumberInfo), 72},
        {"tkd_PhoneNumberInfo.internationalFormat", offsetof(tkd_PhoneNumberInfo, internationalFormat), 8},
        {"tkd_PhoneNumberInfo.inCountryFormat", offsetof(tkd_PhoneNumberInfo, inCountryFormat), 24},
        {"tkd_PhoneNumberInfo.countryCode", offsetof(tkd_PhoneNumberInfo, countryCode), 40},
        {"tkd_PhoneNumberInfo.name", offsetof(tkd_PhoneNumberInfo, name), 56},
        {"sizeof tkd_SocialIdInfo", sizeof(tkd_SocialIdInfo), 48},
        {"tkd_SocialIdInfo.label", offsetof(tkd_SocialIdInfo, label), 16},
        {"tkd_SocialIdInfo.value", offsetof(tkd_SocialIdInfo, value), 32},
        {"sizeof tkd_DeviceSession", sizeof(tkd_DeviceSession), 112},
        {"tkd_DeviceSession.city", offsetof(tkd_DeviceSession, city), 8},
        {"tkd_DeviceSession.country", offsetof(tkd_DeviceSession, country), 24},
        {"tkd_DeviceSession.deviceId", offsetof(tkd_DeviceSession, deviceId), 40},
        {"tkd_DeviceSession.deviceName", offsetof(tkd_DeviceSession, deviceName), 56},
        {"tkd_DeviceSession.ip", offsetof(tkd_DeviceSession, ip), 72},
        {"tkd_DeviceSession.lastAccess", offsetof(tkd_DeviceSession, lastAccess), 88},
        {"tkd_DeviceSession.state", offsetof(tkd_DeviceSession, state), 96},
        {"sizeof tkd_us_UxLink", sizeof(tkd_us_UxLink), 32},
        {"tkd_us_UxLink.selectChat", offsetof(tkd_us_UxLink, selectChat), 24},
        {"sizeof tkd_sl_Link", sizeof(tkd_sl_Link), 8},
        {"sizeof tkd_dsl_Link", sizeof(tkd_dsl_Link), 16},
        {"sizeof tkd_rest_Link", sizeof(tkd_rest_Link), 24},
        {"tkd_rest_Link.onCompleted", offsetof(tkd_rest_Link, onCompleted), 8},
        {"tkd_rest_Link.onFailed", offsetof(tkd_rest_Link, onFailed), 16},
        {"sizeof tkd_rest_LoginInfo", sizeof(tkd_rest_LoginInfo), 80},
        {"tkd_rest_LoginInfo.wsToken", offsetof(tkd_rest_LoginInfo, wsToken), 8},
        {"tkd_rest_LoginInfo.accessToken", offsetof(tkd_rest_LoginInfo, accessToken), 24},
        {"tkd_rest_LoginInfo.refreshToken", offsetof(tkd_rest_LoginInfo, refreshToken), 40},
        {"tkd_rest_LoginInfo.tokenType", offsetof(tkd_rest_LoginInfo, tokenType), 56},
        {"tkd_rest_LoginInfo.expiresIn", offsetof(tkd_rest_LoginInfo, expiresIn), 72},
        {"sizeof tkd_rest_AuthChannelsInfo", sizeof(tkd_rest_AuthChannelsInfo), 16},
        {"tkd_rest_AuthChannelsInfo.captchaChannel0", offsetof(tkd_rest_AuthChannelsInfo, captchaChannel0), 8},
        {"sizeof tkd_rest_QRSession", sizeof(tkd_rest_QRSession), 32},
        {"tkd_rest_QRSession.clientId", offsetof(tkd_rest_QRSession, clientId), 16},
        {"sizeof tkd_rest_SignupToken", sizeof(tkd_rest_SignupToken), 24},
        {"tkd_rest_SignupToken.timestamp", offsetof(tkd_rest_SignupToken, timestamp), 16},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists each shifted field rather than
    // just the first.
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;
}

// Copies exactly len bytes, so the view needs no terminating zero and the result stays valid after
// the viewed string is gone. A negative len must not get here, as the cast would make it a huge
// size.
std::string text(tkd_EString v)
{
    return std::string(v.ptr, static_cast<size_t>(v.len));
}

TEST(SessionRecords, SubscriptionRecordViewsTheEntryAndMapsItsCategory)
{
    TKE::REST::SubscriptionInfo info;
    // id and userId differ so that a mix-up of the two would show.
    info.id = 7;
    info.userId = 8;
    info.firstName = "Ann";
    info.meetingUrl = "https://meet.example/ann";
    info.denySearchByName = true;
    info.stripeVerified = true;
    info.stripeVerificationStatus = "verified";
    // The elements stay default-constructed because the record is checked for their counts alone;
    // 2 and 3 differ so that swapped counts would fail.
    info.softphoneNumbers.resize(2);
    info.messengers.resize(3);
    info.cellPhone.internationalFormat = "+15550123";
    info.cellPhone.countryCode = "US";

    // Categories 1 and 2 pass through and the other values fall back to 0. The input is signed and
    // the result unsigned, so -1 copied without the mapping would come out as 4294967295.
    const struct {
        int32_t category;
        uint32_t expected;
    } categories[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : categories) {
        info.category = c.category;
        EXPECT_EQ(TKD::subscriptionRecord(info, false, false).category, c.expected) << "category " << c.category;
        // With the last argument true the category is 0 even for 1 and 2, which the line above
        // expects unchanged.
        EXPECT_EQ(TKD::subscriptionRecord(info, false, true).category, 0u) << "the main one, category " << c.category;
    }

    // The second argument is expected back as isReady. The loop has left info.category at -1, and
    // category is not checked on this record. info must stay unmodified from here on, since a
    // changed string could move the bytes the record points to.
    tkd_SubscriptionInfo r = TKD::subscriptionRecord(info, true, false);
    EXPECT_EQ(r.id, 7u);
    EXPECT_EQ(r.userId, 8u);
    EXPECT_EQ(r.denySearchByName, 1u);
    EXPECT_EQ(r.stripeVerified, 1u);
    EXPECT_EQ(r.isReady, 1u);
    EXPECT_EQ(r.numbersCount, 2u);
    EXPECT_EQ(r.socialIdsCount, 3u);
    // Compares addresses, since a copy would hold the same "Ann" and pass a text comparison.
    EXPECT_EQ(r.firstName.ptr, info.firstName.data()) << "a view into the list's entry, not a copy";
    EXPECT_EQ(text(r.meetingUrl), "https://meet.example/ann");
    // svs carries the text of stripeVerificationStatus, while the stripeVerified flag travels
    // separately as 0 or 1.
    EXPECT_EQ(text(r.svs), "verified");
    EXPECT_EQ(text(r.cellPhone.internationalFormat), "+15550123");
    EXPECT_EQ(text(r.cellPhone.countryCode), "US");
    // lastName was not set above, so an empty source string has to arrive with length 0.
    EXPECT_EQ(r.lastName.len, 0);
}

// The match is on the whole string: "Warning" and "LIMIT" rule out ignoring case, "warning " rules
// out trimming, and "limited" rules out accepting a mere prefix such as "limit". An empty status
// does not restrict.
TEST(SessionRecords, OnlyTheFourExactStatusesRestrict)
{
    const struct {
        const char* status;
        bool restricts;
    } cases[] = {
        {"warning", true},  {"restricted", true}, {"limit", true}, {"business_unregistered", true},
        {"Warning", false}, {"", false},          {"none", false}, {"warning ", false},
        {"LIMIT", false},   {"limited", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKD::CheckSubscriptionRequest::isRestriction(c.status), c.restricts) << c.status;
}

} // namespace
