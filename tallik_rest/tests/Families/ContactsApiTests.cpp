#include "TallikRest/Contacts/ContactsApi.h"

#include "FamilyFixture.h"
#include "TallikRest/Contacts/ContactMessengerProtocol.h"
#include "TallikRest/Contacts/ServerRequestBlockedContacts.h"

using namespace TallikRest;
using namespace TallikRest::Contacts;
using Families::FamilyFixture;
using FamilySupport::watch;

namespace {

class ContactsApiTest : public FamilyFixture {
protected:
    ContactsApi& contacts() { return api().contacts; }
    const AccessToken token{"tok"};
};

Contact contact(const char* json)
{
    return Contact::fromJson(Json::parse(json));
}

} // namespace

TEST_F(ContactsApiTest, BlockedListSkipsAContactThatDoesNotParse)
{
    auto o = watch(contacts().getBlockedContacts(token));
    EXPECT_EQ(last().request.method, "GET");
    EXPECT_EQ(last().request.url, QString(kBase) + "contacts/blocked");
    answer(R"({"retcode":0,"contacts":[
        {"id":"a","avatar":{},"phone_numbers":[{"phone_number":"+1555"},{"phone_number":7}]},
        {"id":"b"},
        {"id":"c","avatar":{"url":"https://a/c.png"},"messengers":[{"type":"work","protocol":"Skype"}]}]})");
    ASSERT_TRUE(o->value.has_value());
    ASSERT_EQ(o->value->size(), 2u);
    EXPECT_EQ((*o->value)[0].id, "a");
    EXPECT_EQ((*o->value)[0].phoneNumbers.size(), 1u);
    EXPECT_EQ((*o->value)[1].id, "c");
    const auto errors = logs("error");
    const auto count = [&](const std::string& prefix) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("Failed to parse contact: "), 1);
    EXPECT_EQ(count("Failed to parse phone number: "), 1);
    EXPECT_TRUE(logged(R"(, {"id":"b"})"));
}

TEST_F(ContactsApiTest, FailuresBecomeNeutralResults)
{
    auto list = watch(contacts().getBlockedContacts(token));
    answer(R"({"retcode":0,"contacts":{}})");
    ASSERT_TRUE(list->value.has_value());
    EXPECT_TRUE(list->value->empty());
    EXPECT_TRUE(logged("ContactsApi::getBlockedContacts Request failed with error: ServerApiParseResponseException"));

    std::vector<std::string> order;
    contacts()
        .blockNumber(
            token, [&] { order.push_back("onError"); }, "+15550100")
        ->then([&](const bool* v, std::exception_ptr) { order.push_back(v && !*v ? "false" : "other"); });
    last().refuse("Connection refused");
    EXPECT_EQ(order, (std::vector<std::string>{"onError", "false"}));
    EXPECT_TRUE(logged("ContactsApi::blockNumber Request failed with error: Connection refused"));

    int subscriptionErrors = 0;
    auto sub = watch(contacts().blockSubscription(token, "42", [&] { ++subscriptionErrors; }));
    answer(R"({"retcode":5,"error_description":"already"})");
    EXPECT_EQ(sub->value, false);
    EXPECT_EQ(subscriptionErrors, 1);

    auto unblock = watch(contacts().updateContact(token, "c1"));
    answer("{}");
    EXPECT_EQ(unblock->value, false) << "an answer without retcode fails the parse";
    EXPECT_TRUE(logged("ContactsApi::updateContact Request failed with error: "));
}

TEST_F(ContactsApiTest, BlockAndUnblockShapes)
{
    auto number = watch(contacts().blockNumber(token, {}, "+15550100"));
    EXPECT_EQ(last().request.method, "POST");
    EXPECT_EQ(last().request.url, QString(kBase) + "contacts/blocked");
    EXPECT_EQ(last().header("Content-Type"), "application/json");
    EXPECT_EQ(last().request.body, R"({"phone_number":"+15550100"})");
    answer(R"({"retcode":0})");
    EXPECT_EQ(number->value, true);

    contacts().blockSubscription(token, "42", {});
    EXPECT_EQ(last().request.body, R"({"subscription_id":"42"})");

    auto unblock = watch(contacts().updateContact(token, "a/b c"));
    EXPECT_EQ(last().request.method, "PATCH");
    EXPECT_EQ(last().request.url, QString(kBase) + "contacts/a%2Fb%20c");
    EXPECT_EQ(last().request.body, R"({"blocked":false})");
    answer(R"({"retcode":0})");
    EXPECT_EQ(unblock->value, true);
}

TEST(Contact, DisplayNameOrder)
{
    struct Case {
        const char* json;
        const char* name;
    } cases[] = {
        {R"({"id":"1","avatar":{},"display_name":"D","subscription":{"first_name":"","last_name":"Lee","avatar":{}}})",
         "Lee"},
        {R"({"id":"1","avatar":{},"display_name":"D","subscription":{"avatar":{}}})", "D"},
        {R"({"id":"1","avatar":{},"display_name":"","phone_numbers":[{"phone_number":""},{"phone_number":"+1555"}]})",
         "+1555"},
        {R"({"id":"1","avatar":{},"phone_numbers":[{"e164_phone_number":"+1"}]})", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(contact(c.json).getDisplayName(), c.name) << c.json;
}

TEST(Contact, ServiceUsersAreBelowTwoToThe56)
{
    struct Case {
        const char* id;
        int64_t userId;
        bool tallik;
    } cases[] = {
        {"42", 42, true},
        {"72057594037927936", int64_t(1) << 56, false},
        {"72057594037927935", (int64_t(1) << 56) - 1, true},
        {"abc", 0, false},
        {"+42", 0, false},
        {"99999999999999999999", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        const Contact k = contact(
            (std::string(R"({"id":"x","avatar":{},"subscription":{"avatar":{},"id":")") + c.id + "\"}}").c_str());
        EXPECT_EQ(k.userId(), c.userId) << c.id;
        EXPECT_EQ(k.isTallik(), c.tallik) << c.id;
    }
    EXPECT_EQ(contact(R"({"id":"x","avatar":{}})").userId(), 0);
}

TEST(Contact, StrictTypesAndRequiredKeys)
{
    for (const char* bad : {R"({"avatar":{}})", R"({"id":"1"})", R"({"id":1,"avatar":{}})",
                            R"({"id":"1","avatar":{},"favorite":"yes"})", R"({"id":"1","avatar":{},"messengers":{}})",
                            R"({"id":"1","avatar":{},"subscription":{"avatar":{},"balance":"1"}})",
                            R"({"id":"1","avatar":{"halignment":1.5}})"})
        EXPECT_THROW(contact(bad), JsonTypeError) << bad;
}

TEST(AccountSubscription, DefaultsAndCustomizations)
{
    const auto bare = AccountSubscription::fromJson(Json::parse(R"({"avatar":{}})"));
    EXPECT_FALSE(bare.softphoneFraudDetected);
    EXPECT_FALSE(bare.denySearchByName);
    EXPECT_EQ(bare.countryCode, "us");
    EXPECT_EQ(bare.countryId, "1");
    EXPECT_EQ(bare.accessCode, "-");
    EXPECT_EQ(bare.balance, 0);
    EXPECT_TRUE(bare.accessToken.token.isEmpty());

    const auto full = AccountSubscription::fromJson(Json::parse(
        R"({"id":"9","balance":12,"customizations":{"deny_search_by_name":"on","softphone_fraud_detected":"off"},)"
        R"("country_code":"de","avatar":{"background":"#fff","halignment":2}})"));
    EXPECT_TRUE(full.denySearchByName);
    EXPECT_FALSE(full.softphoneFraudDetected);
    EXPECT_EQ(full.balance, 12.0);
    EXPECT_EQ(full.countryCode, "de");
    EXPECT_EQ(full.avatar.toJson().dump(), R"({"background":"#fff","halignment":2})");
    EXPECT_EQ(full.apply(AccessToken{"T"}).accessToken.token, "T");
    EXPECT_EQ(full.apply(std::nullopt).accessToken.token, "");
}

TEST(ContactMessengerProtocol, WireWordsAreCaseSensitive)
{
    EXPECT_EQ(contactMessengerProtocolFromString("google_talk"), ContactMessengerProtocol::googleTalk);
    EXPECT_EQ(contactMessengerProtocolFromString("tk"), ContactMessengerProtocol::tk);
    EXPECT_FALSE(contactMessengerProtocolFromString("Skype").has_value());
    EXPECT_FALSE(contactMessengerProtocolFromString("googleTalk").has_value());
}
