// The contact records of the C interface: their layout, the contact-info objects the UI builds,
// the rules that show or hide a contact's numbers, and the filter's switches, through the exports.
#include "tkd_api.h"
#include "TKD/Handle.h"

#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"
#include "UxTestSupport/Texts.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxContactsFilter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using UxTest::nativeText;
using UxTest::str;

using ZAZ::UI::AContact;
using ZAZ::UI::AContactsFilter;
using ZAZ::UI::PhoneNumberInfo;

PhoneNumberInfo number(const std::string& e164, const std::string& raw, const std::string& international)
{
    PhoneNumberInfo n;
    n.e164 = e164;
    n.raw = raw;
    n.international = international;
    return n;
}

AContact::Ptr contactOfUser(uint64_t uid, std::vector<PhoneNumberInfo> numbers)
{
    auto c = AContact::Ptr::adopt(new AContact(1));
    c->userInfo.userId = uid;
    c->userInfo.firstName = "Dana";
    c->userInfo.phoneNumbers = std::move(numbers);
    c->updateName();
    return c;
}

// Moves the contact's record into its address-book block: a contact without a user.
void intoAddressBook(AContact& c)
{
    c.abInfo.assign(c.userInfo, true);
    c.userInfo.clear();
    c.updateName();
}

} // namespace

TEST(ContactRecords, EveryFieldSitsWhereTheUiReadsIt)
{
    struct Field {
        const char* name;
        size_t actual;
        size_t expected;
    };
    const Field fields[] = {
        {"ContactsListLink size", sizeof(tkd_zaz_ContactsListLink), 40},
        {"ContactsListLink.onContactAdded", offsetof(tkd_zaz_ContactsListLink, onContactAdded), 8},
        {"ContactsListLink.onContactChanged", offsetof(tkd_zaz_ContactsListLink, onContactChanged), 16},
        {"ContactsListLink.onContactRemoved", offsetof(tkd_zaz_ContactsListLink, onContactRemoved), 24},
        {"ContactsListLink.onContactsReady", offsetof(tkd_zaz_ContactsListLink, onContactsReady), 32},
        {"ContactsFilterLink size", sizeof(tkd_zaz_ContactsFilterLink), 48},
        {"ContactsFilterLink.onContactAdded", offsetof(tkd_zaz_ContactsFilterLink, onContactAdded), 8},
        {"ContactsFilterLink.onContactRemoved", offsetof(tkd_zaz_ContactsFilterLink, onContactRemoved), 24},
        {"ContactsFilterLink.onSourceReady", offsetof(tkd_zaz_ContactsFilterLink, onSourceReady), 32},
        {"ContactsFilterLink.onSuggestionsUpdated", offsetof(tkd_zaz_ContactsFilterLink, onSuggestionsUpdated), 40},
        {"UsersListLink size", sizeof(tkd_zaz_UsersListLink), 24},
        {"UsersListLink.onUserChanged", offsetof(tkd_zaz_UsersListLink, onUserChanged), 8},
        {"UsersListLink.onGroupInfoChanged", offsetof(tkd_zaz_UsersListLink, onGroupInfoChanged), 16},
        {"ContactInfo size", sizeof(tkd_zaz_ContactInfo), 120},
        {"ContactInfo.id", offsetof(tkd_zaz_ContactInfo, id), 0},
        {"ContactInfo.userId", offsetof(tkd_zaz_ContactInfo, userId), 8},
        {"ContactInfo.userId2", offsetof(tkd_zaz_ContactInfo, userId2), 16},
        {"ContactInfo.extra", offsetof(tkd_zaz_ContactInfo, extra), 24},
        {"ContactInfo.numbersCount", offsetof(tkd_zaz_ContactInfo, numbersCount), 32},
        {"ContactInfo.socialIdsCount", offsetof(tkd_zaz_ContactInfo, socialIdsCount), 36},
        {"ContactInfo.kind", offsetof(tkd_zaz_ContactInfo, kind), 40},
        {"ContactInfo.firstName", offsetof(tkd_zaz_ContactInfo, firstName), 48},
        {"ContactInfo.lastName", offsetof(tkd_zaz_ContactInfo, lastName), 64},
        {"ContactInfo.avatarUrl", offsetof(tkd_zaz_ContactInfo, avatarUrl), 80},
        {"ContactInfo.bio", offsetof(tkd_zaz_ContactInfo, bio), 96},
        {"ContactInfo.source", offsetof(tkd_zaz_ContactInfo, source), 112},
        {"PhoneNumberInfo size", sizeof(tkd_zaz_PhoneNumberInfo), 120},
        {"PhoneNumberInfo.flags", offsetof(tkd_zaz_PhoneNumberInfo, flags), 0},
        {"PhoneNumberInfo.type", offsetof(tkd_zaz_PhoneNumberInfo, type), 4},
        {"PhoneNumberInfo.country", offsetof(tkd_zaz_PhoneNumberInfo, country), 8},
        {"PhoneNumberInfo.display", offsetof(tkd_zaz_PhoneNumberInfo, display), 24},
        {"PhoneNumberInfo.e164", offsetof(tkd_zaz_PhoneNumberInfo, e164), 40},
        {"PhoneNumberInfo.international", offsetof(tkd_zaz_PhoneNumberInfo, international), 56},
        {"PhoneNumberInfo.local", offsetof(tkd_zaz_PhoneNumberInfo, local), 72},
        {"PhoneNumberInfo.raw", offsetof(tkd_zaz_PhoneNumberInfo, raw), 88},
        {"PhoneNumberInfo.label", offsetof(tkd_zaz_PhoneNumberInfo, label), 104},
        {"SocialIdInfo size", sizeof(tkd_zaz_SocialIdInfo), 56},
        {"SocialIdInfo.type", offsetof(tkd_zaz_SocialIdInfo, type), 0},
        {"SocialIdInfo.protocol", offsetof(tkd_zaz_SocialIdInfo, protocol), 8},
        {"SocialIdInfo.label", offsetof(tkd_zaz_SocialIdInfo, label), 24},
        {"SocialIdInfo.value", offsetof(tkd_zaz_SocialIdInfo, value), 40},
        {"ShortContactInfo size", sizeof(tkd_zaz_ShortContactInfo), 120},
        {"ShortContactInfo.id", offsetof(tkd_zaz_ShortContactInfo, id), 0},
        {"ShortContactInfo.userId", offsetof(tkd_zaz_ShortContactInfo, userId), 8},
        {"ShortContactInfo.numbersCount", offsetof(tkd_zaz_ShortContactInfo, numbersCount), 16},
        {"ShortContactInfo.flags", offsetof(tkd_zaz_ShortContactInfo, flags), 20},
        {"ShortContactInfo.acl", offsetof(tkd_zaz_ShortContactInfo, acl), 24},
        {"ShortContactInfo.mcStatus2", offsetof(tkd_zaz_ShortContactInfo, mcStatus2), 32},
        {"ShortContactInfo.key", offsetof(tkd_zaz_ShortContactInfo, key), 40},
        {"ShortContactInfo.name", offsetof(tkd_zaz_ShortContactInfo, name), 56},
        {"ShortContactInfo.avatar", offsetof(tkd_zaz_ShortContactInfo, avatar), 72},
        {"ShortContactInfo.display", offsetof(tkd_zaz_ShortContactInfo, display), 88},
        {"ShortContactInfo.callNumber", offsetof(tkd_zaz_ShortContactInfo, callNumber), 104},
        {"UserInfo size", sizeof(tkd_zaz_UserInfo), 48},
        {"UserInfo.uid", offsetof(tkd_zaz_UserInfo, uid), 0},
        {"UserInfo.flags", offsetof(tkd_zaz_UserInfo, flags), 8},
        {"UserInfo.name", offsetof(tkd_zaz_UserInfo, name), 16},
        {"UserInfo.avatar", offsetof(tkd_zaz_UserInfo, avatar), 32},
    };
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;
}

TEST(ContactRecords, AContactInfoBuiltByTheUiHoldsCopiesOfItsNumbersAndIds)
{
    auto* info = tkd_zaz_cni_create();
    tkd_string* first = nativeText("Ada");
    tkd_zaz_cni_swapFirstName(info, first);
    EXPECT_EQ(str(tkd_stdStringVal(first)), "") << "the swap hands the old text back";
    tkd_zaz_cni_setUserId(info, 0x10000000000007ull);

    auto* n = tkd_zaz_pni_create();
    tkd_string* e164 = nativeText("15550001111");
    tkd_zaz_pni_swapE164(n, e164);
    tkd_zaz_pni_setType(n, 3);
    tkd_zaz_pni_setFlagsValue(n, 9);
    tkd_zaz_cni_addPhoneNumber(info, n);
    tkd_zaz_pni_delete(n);
    tkd_zaz_pni_delete(nullptr);

    auto* s = tkd_zaz_sid_create();
    tkd_string* value = nativeText("ada@example.org");
    tkd_zaz_sid_swapValue(s, value);
    tkd_zaz_sid_setType(s, 4);
    tkd_zaz_cni_addSocialId(info, s);
    tkd_zaz_sid_delete(s);
    tkd_zaz_sid_delete(nullptr);

    const tkd_zaz_ContactInfo r = tkd_zaz_cni_info(info);
    EXPECT_EQ(r.userId, 0x10000000000007ull);
    EXPECT_EQ(r.userId2, r.userId);
    EXPECT_EQ(r.numbersCount, 1u);
    EXPECT_EQ(r.socialIdsCount, 1u);
    EXPECT_EQ(str(r.firstName), "Ada");
    EXPECT_EQ(r.source, info);
    const tkd_zaz_PhoneNumberInfo pn = tkd_zaz_cni_number(r.source, 0);
    EXPECT_EQ(str(pn.e164), "15550001111");
    EXPECT_EQ(pn.type, 3u);
    EXPECT_EQ(pn.flags, 9u);
    const tkd_zaz_SocialIdInfo si = tkd_zaz_cni_socialId(r.source, 0);
    EXPECT_EQ(str(si.value), "ada@example.org");
    EXPECT_EQ(si.type, 4u);

    for (tkd_string* t : {first, e164, value}) tkd_destroyStdString(t);
    EXPECT_EQ(tkd_zaz_cni_release(info), 0u);
}

TEST(ContactRecords, AnIndexPastTheEndGivesAZeroRecordAndAPanicLine)
{
    TestSupport::LogCapture log;
    auto* info = tkd_zaz_cni_create();
    auto* n = tkd_zaz_pni_create();
    tkd_zaz_cni_addPhoneNumber(info, n);
    tkd_zaz_pni_delete(n);

    const tkd_zaz_PhoneNumberInfo past = tkd_zaz_cni_number(info, 1);
    EXPECT_EQ(past.e164.ptr, nullptr);
    EXPECT_EQ(past.display.len, 0);
    const tkd_zaz_SocialIdInfo none = tkd_zaz_cni_socialId(info, 0);
    EXPECT_EQ(none.value.ptr, nullptr);
    EXPECT_EQ(log.countContaining("try get number 1 but contact info has 1"), 1u);
    EXPECT_EQ(log.countContaining("try get social id 0 but contact info has 0"), 1u);
    tkd_zaz_cni_release(info);
}

TEST(ContactRecords, TheShortInfoHidesNumbersButKeepsTheFirstToCall)
{
    struct Case {
        const char* what;
        uint64_t uid;
        uint64_t visibility;
        uint64_t abId;
        uint32_t confirmation;
        uint32_t shown;
    };
    const Case cases[] = {
        {"no user: all shown", 0, 0x100000, 0, 0, 2},
        {"a phone-number user: all shown", 0x0100000000000005ull, 0x100000, 0, 0, 2},
        {"visibility code 2 shows", 42, 0x200000, 0, 0, 2},
        {"visibility code 1 hides", 42, 0x100000, 0, 0, 0},
        {"code 0 without an id hides", 42, 0, 0, 2, 0},
        {"code 0, an id and mode 2 show", 42, 0, 9, 2, 2},
        {"code 0, an id and mode 1 hide", 42, 0, 9, 1, 0},
        {"only the third byte counts", 42, 0x20000000ull, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto contact = contactOfUser(c.uid, {number("15550001111", "555 0001111", "+1 555-000-1111"),
                                             number("15550002222", "555 0002222", "+1 555-000-2222")});
        contact->userInfo.visibility = c.visibility;
        contact->userInfo.id = c.abId;
        contact->userInfo.confirmation = c.confirmation;
        if (c.uid == 0) intoAddressBook(*contact);
        const tkd_zaz_ShortContactInfo r = tkd_zaz_cnt_shortInfo(TKD::handleOf<tkd_zaz_cnt>(contact.get()), nullptr);
        EXPECT_EQ(r.numbersCount, c.shown);
        EXPECT_EQ(str(r.callNumber), "15550001111") << "the first number, shown or not";
        EXPECT_NE(r.flags & 0x10000u, 0u) << "callNumber is an E.164 form";
        EXPECT_EQ(str(r.display).empty(), c.shown == 0);
        EXPECT_EQ(str(r.name), "Dana");
    }
}

TEST(ContactRecords, AFilterThatLooksLikeANumberPicksTheMatchingNumberToDisplay)
{
    auto contact = contactOfUser(0, {number("15550001111", "555 0001111", "+1 555-000-1111"),
                                     number("15550002222", "", "+1 555-000-2222")});
    intoAddressBook(*contact);
    auto filter = RefObj::Ptr<ZAZ::UxContactsFilter>::adopt(new ZAZ::UxContactsFilter(nullptr, 0, 1));
    tkd_string* text = nativeText("+15550002222");
    tkd_zaz_cnf_setFilter(TKD::handleOf<tkd_zaz_cnf>(filter.get()), AContactsFilter::All, text, 1);
    ASSERT_EQ(tkd_zaz_cnf_isLikeNumber(TKD::handleOf<tkd_zaz_cnf>(filter.get())), 1);

    const tkd_zaz_ShortContactInfo r =
        tkd_zaz_cnt_shortInfo(TKD::handleOf<tkd_zaz_cnt>(contact.get()), TKD::handleOf<tkd_zaz_cnf>(filter.get()));
    EXPECT_EQ(str(r.display), "+1 555-000-2222");
    EXPECT_EQ(str(r.callNumber), "15550001111");
    const tkd_zaz_ShortContactInfo plain = tkd_zaz_cnt_shortInfo(TKD::handleOf<tkd_zaz_cnt>(contact.get()), nullptr);
    EXPECT_EQ(str(plain.display), "+1 555-000-1111");

    contact->abInfo.phoneNumbers = {number("", "555 0003333", "")};
    const tkd_zaz_ShortContactInfo raw = tkd_zaz_cnt_shortInfo(TKD::handleOf<tkd_zaz_cnt>(contact.get()), nullptr);
    EXPECT_EQ(str(raw.callNumber), "555 0003333");
    EXPECT_EQ(raw.flags & 0x10000u, 0u);
    contact->abInfo.phoneNumbers.clear();
    const tkd_zaz_ShortContactInfo none =
        tkd_zaz_cnt_shortInfo(TKD::handleOf<tkd_zaz_cnt>(contact.get()), TKD::handleOf<tkd_zaz_cnf>(filter.get()));
    EXPECT_EQ(none.numbersCount, 0u);
    EXPECT_EQ(none.callNumber.len, 0);
    EXPECT_EQ(none.display.len, 0);
    tkd_destroyStdString(text);
}

TEST(ContactRecords, TheChatIdIsThirtyTwoUpperCaseHexDigits)
{
    const std::pair<uint64_t, uint64_t> ids[] = {{0, 0}, {0xABCDEF0123456789ull, 0x00000000000000FFull}};
    tkd_string* out = nativeText("");
    for (const auto& [first, second] : ids) {
        auto contact = contactOfUser(5, {});
        contact->userInfo.chatId = ZAZ::ChatID(first, second);
        const std::string hex = str(tkd_zaz_cnt_chatHexStr(TKD::handleOf<tkd_zaz_cnt>(contact.get()), out));
        ASSERT_EQ(hex.size(), 32u);
        for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << hex;
        EXPECT_EQ(hex, contact->userInfo.chatId.toString());
    }
    tkd_destroyStdString(out);
}

TEST(ContactRecords, OnlyAForceOfExactlyOneAppliesTheSameFilterAgain)
{
    auto filter = RefObj::Ptr<ZAZ::UxContactsFilter>::adopt(new ZAZ::UxContactsFilter(nullptr, 0, 1));
    tkd_string* text = nativeText("ann");
    tkd_zaz_cnf_setFilter(TKD::handleOf<tkd_zaz_cnf>(filter.get()), AContactsFilter::All, text, 1);
    const struct {
        int32_t force;
        bool ignored;
    } cases[] = {{0, true}, {2, true}, {-1, true}, {1, false}};
    for (const auto& c : cases) {
        TestSupport::LogCapture log;
        tkd_zaz_cnf_setFilter(TKD::handleOf<tkd_zaz_cnf>(filter.get()), AContactsFilter::All, text, c.force);
        EXPECT_EQ(log.countContaining("ignore same filter settings"), c.ignored ? 1u : 0u) << "force " << c.force;
    }
    tkd_destroyStdString(text);
}

TEST(ContactRecords, EachSwitchSetsOrClearsItsBitOfTheFilter)
{
    using Turn = void (*)(tkd_zaz_cnf*, int32_t);
    const struct {
        const char* name;
        Turn turn;
        uint32_t bit;
        bool setWhenOn;
    } cases[] = {
        {"groups only", tkd_zaz_cnf_turnGroupsOnly, 0x100, true},
        {"number suggestions", tkd_zaz_cnf_turnNumberSuggestions, 0x20, true},
        {"self contact", tkd_zaz_cnf_turnSelfContact, 0x40, false},
        {"duplicates", tkd_zaz_cnf_turnWithDuplicates, 0x200, true},
        {"groups", tkd_zaz_cnf_turnWithGroups, 0x80, false},
    };
    auto filter = RefObj::Ptr<ZAZ::UxContactsFilter>::adopt(new ZAZ::UxContactsFilter(nullptr, 0, 1));
    for (const auto& c : cases) {
        c.turn(TKD::handleOf<tkd_zaz_cnf>(filter.get()), 7);
        EXPECT_EQ((filter->flags() & c.bit) != 0, c.setWhenOn) << c.name << " on";
        c.turn(TKD::handleOf<tkd_zaz_cnf>(filter.get()), 0);
        EXPECT_EQ((filter->flags() & c.bit) != 0, !c.setWhenOn) << c.name << " off";
    }
}

namespace {

// A client without a service, for the readers that ask it about the account's personas.
class OwnPersonaNumbers : public ClientTest::ClientFixture {};

} // namespace

TEST_F(OwnPersonaNumbers, AClientShowsTheNumbersOfTheAccountsOwnPersonasAndOfAnOpenInfo)
{
    w.ui.run([&] {
        const std::vector<PhoneNumberInfo> two = {number("15550001111", "", ""), number("15550002222", "", "")};
        auto persona = contactOfUser(77, two);
        persona->userInfo.visibility = 0x100000;
        persona->userInfo.auxValue = 3;
        EXPECT_EQ(tkd_zaz_cnt_userInfo(TKD::handleOf<tkd_zaz_cnt>(persona.get()), nullptr).numbersCount, 0u);
        EXPECT_EQ(tkd_zaz_cnt_userInfo(TKD::handleOf<tkd_zaz_cnt>(persona.get()),
                                       TKD::handleOf<tkd_zaz_cli>(static_cast<ZAZ::UI::AClient*>(client.get())))
                      .numbersCount,
                  0u)
            << "not a persona yet";
        client->needPersona(77);
        EXPECT_EQ(tkd_zaz_cnt_userInfo(TKD::handleOf<tkd_zaz_cnt>(persona.get()),
                                       TKD::handleOf<tkd_zaz_cli>(static_cast<ZAZ::UI::AClient*>(client.get())))
                      .numbersCount,
                  2u);
        EXPECT_EQ(tkd_zaz_cnt_abInfo(TKD::handleOf<tkd_zaz_cnt>(persona.get())).numbersCount, 0u)
            << "the address-book block has none";

        auto open = contactOfUser(99, two);
        open->userInfo.visibility = 0x100000;
        EXPECT_EQ(tkd_zaz_cnt_userInfo(TKD::handleOf<tkd_zaz_cnt>(open.get()),
                                       TKD::handleOf<tkd_zaz_cli>(static_cast<ZAZ::UI::AClient*>(client.get())))
                      .numbersCount,
                  2u)
            << "extra set, no access word";
        open->userInfo.auxValue = 0x1;
        EXPECT_EQ(tkd_zaz_cnt_userInfo(TKD::handleOf<tkd_zaz_cnt>(open.get()),
                                       TKD::handleOf<tkd_zaz_cli>(static_cast<ZAZ::UI::AClient*>(client.get())))
                      .numbersCount,
                  0u);
    });
}
