/*
 * Checks how contacts, phone numbers, lookup entries and personas are built from native records.
 * Tests on the fixture first install fakes that fill the records, then create a model object on a
 * made-up handle, load it and read it back; synthetic contacts and plain info structs are filled
 * directly. Much of it concerns which source wins: the short record, the user block or the
 * address-book block. Null handles are tried as well, and they give empty objects instead of
 * native calls.
 */
#include "ContactsFixture.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazClientContacts.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"

#include <string>
#include <vector>

using namespace TKD::Zaz;

namespace {

using ContactModel = ContactsFixture;

// Ids with this bit set belong to telephone users. The tests use kPstn - 1 as the largest service
// id and kPstn + 42 as a telephone one.
constexpr uint64_t kPstn = uint64_t(1) << 56;

} // namespace

TEST(ContactIds, ServiceAndTelephoneUsers)
{
    // Both ends of the service range, 1 and kPstn - 1, are inside; 0 means no user and is outside.
    EXPECT_TRUE(ZazContact::isTallikUid(kPstn - 1));
    EXPECT_FALSE(ZazContact::isTallikUid(kPstn + 42));
    EXPECT_FALSE(ZazContact::isTallikUid(0));
    EXPECT_TRUE(ZazContact::isTallikUid(1));
}

TEST_F(ContactModel, ShortAndFullInfoCopyTheNativeRecords)
{
    int native = 0, info = 0, client = 0;
    // The decltype gives the fake the exact signature of the native function, so a changed
    // declaration breaks the build and not the run.
    fake().on<decltype(&::tkd_zaz_cnt_shortInfo)>("tkd_zaz_cnt_shortInfo", [](void*, void*) {
        tkd_zaz_ShortContactInfo s{};
        s.id = 3;
        s.userId = kPstn + 42;
        // Differs from the count of 1 in the address-book record below, so the test can tell which
        // record a number count came from.
        s.numbersCount = 2;
        s.flags = ZazContact::kFavorite | ZazContact::kCallNumberE164;
        s.acl = 0x1011;
        s.key = view("A");
        s.name = view("Ann Lee");
        s.avatar = view("https://a/1.png");
        s.display = view("+1 555-0100");
        s.callNumber = view("+15550100");
        return s;
    });
    fake().on<decltype(&::tkd_zaz_cnt_abInfo)>("tkd_zaz_cnt_abInfo", [&](void*) {
        tkd_zaz_ContactInfo r{};
        // This id and the kind, 5, differ from the short record on purpose: userId() must still
        // give the short record's kPstn + 42.
        r.userId = 0;
        r.extra = 77;
        r.kind = 5;
        r.numbersCount = 1;
        r.firstName = view("Ann");
        r.bio = view("ab bio");
        r.source = TKDFake::Handle{&info};
        return r;
    });
    fake().on<decltype(&::tkd_zaz_cni_number)>("tkd_zaz_cni_number", [](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.type = 3;
        n.display = view("555");
        n.e164 = view("1555");
        return n;
    });
    // Has to exist before the contact loads, because the user block is asked for with this
    // client's handle.
    auto clientModel = std::make_shared<ZazClient>(*ctx, TKDFake::Handle{&client}); // the window's client from now on

    ZazContact c(*ctx, TKDFake::Handle{&native});
    // The short fields are checked below as well, without a separate call of loadShortInfo.
    c.loadFullInfo();
    EXPECT_EQ(c.abId(), 3u);
    EXPECT_EQ(c.userId(), kPstn + 42);
    EXPECT_EQ(c.numbersCount(), 2u);
    EXPECT_EQ(c.acl1(), 0x1011u);
    EXPECT_EQ(c.sortKey(), "A");
    EXPECT_EQ(c.displayName(), "Ann Lee");
    EXPECT_EQ(c.avatarUrl(), "https://a/1.png");
    EXPECT_EQ(c.defaultNumber(), "+1 555-0100");
    EXPECT_EQ(c.callNumber(), "+15550100");
    // The flag kCallNumberE164 is set, and the result is the call number without its plus sign.
    EXPECT_EQ(c.callNumberE164(), "15550100");
    // The record's id, 3, is not zero, which is what puts the contact in the address book.
    EXPECT_TRUE(c.isInAddressBook());
    // A user id alone is not enough; this one has bit 56 set.
    EXPECT_FALSE(c.isTallik());
    EXPECT_EQ(fake().last("tkd_zaz_cnt_shortInfo")->args[1], "null");
    EXPECT_EQ(fake().last("tkd_zaz_cnt_userInfo")->args[1], named(&client));
    // The user block has no user id: numbers, bio and group come from the address-book block.
    EXPECT_EQ(c.bio(), "ab bio");
    EXPECT_TRUE(c.isGroup());
    EXPECT_EQ(c.totalNumbers(), 1u);
    // Type 3 with no label of its own shows as "Work".
    EXPECT_EQ(c.number(0)->getLabel(), "Work");
    EXPECT_EQ(c.number(0)->chatNumber(), "1555");
    // There is one number, so index 1 gives no value and does not read past the end.
    EXPECT_FALSE(c.number(1).has_value());
    // The value is the record's kind, 5, and not its extra field, 77.
    EXPECT_EQ(c.abInfo().value, 5u);
}

TEST_F(ContactModel, ANumberTheServiceSuggestedShowsItsUserBlockUntilItIsInTheAddressBook)
{
    int native = 0, user = 0;
    // Captured by reference, so changing it later changes what the next contact reads.
    uint64_t abId = 0;
    fake().on<decltype(&::tkd_zaz_cnt_shortInfo)>("tkd_zaz_cnt_shortInfo", [&](void*, void*) {
        tkd_zaz_ShortContactInfo s{};
        // Zero at first: the contact has a number but neither an address-book entry nor a user id.
        s.id = abId;
        s.numbersCount = 1;
        s.flags = ZazContact::kSuggestion;
        s.name = view("+12125550199");
        s.display = view("+12125550199");
        s.callNumber = view("12125550199");
        return s;
    });
    fake().on<decltype(&::tkd_zaz_cnt_userInfo)>("tkd_zaz_cnt_userInfo", [&](void*, void*) {
        tkd_zaz_ContactInfo r{};
        // The block names no user and holds only this one number, which is fetched through
        // cni_number.
        r.numbersCount = 1;
        r.source = TKDFake::Handle{&user};
        return r;
    });
    fake().on<decltype(&::tkd_zaz_cni_number)>("tkd_zaz_cni_number", [](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.country = view("US");
        n.display = view("+12125550199");
        n.e164 = view("12125550199");
        return n;
    });
    ZazContact suggested(*ctx, TKDFake::Handle{&native});
    suggested.loadFullInfo();
    EXPECT_TRUE(suggested.holdsNumberOnly());
    // Addresses are compared to prove that info() hands out the user block itself and not a copy
    // with equal content.
    EXPECT_EQ(&suggested.info(), &suggested.userInfo());
    ASSERT_EQ(suggested.totalNumbers(), 1u);
    EXPECT_EQ(suggested.number(0)->e164, "12125550199");

    abId = 9; // saved to the address book: its entry shows from now on
    // A new contact on the same handle reads the record again. The native user block is unchanged,
    // yet the address-book block now wins because the entry has an id.
    ZazContact saved(*ctx, TKDFake::Handle{&native});
    saved.loadFullInfo();
    EXPECT_FALSE(saved.holdsNumberOnly());
    EXPECT_EQ(&saved.info(), &saved.abInfo());
}

TEST_F(ContactModel, EmptyAndSyntheticContacts)
{
    auto empty = ZazContact::dummy(*ctx);
    // Loading a contact without a handle is logged as a panic and leaves it empty; it does not
    // stop the program.
    empty->loadShortInfo();
    empty->loadFullInfo();
    EXPECT_EQ(panics(), (std::vector<std::string>{"ZazContact.loadShortInfo contact is NULL",
                                                  "ZazContact.loadFullInfo contact is NULL"}));
    EXPECT_FALSE(empty->isValidObj());
    EXPECT_FALSE(empty->isResolved());
    EXPECT_EQ(empty->connectionStatus(), 0u);
    // The getters and loadUserInfo give zero, null or an empty block, so callers need no check of
    // their own before these calls.
    EXPECT_EQ(empty->userImpl(), nullptr);
    EXPECT_FALSE(empty->loadUserInfo().isNotEmpty());
    auto synthetic = ZazContact::synthetic(*ctx, {.displayName = "Bob", .userId = 5});
    EXPECT_TRUE(synthetic->isValidObj());
    // A synthetic contact has no native object, so it answers this from its own data; the count of
    // zero below confirms that no native call was made.
    EXPECT_TRUE(synthetic->isResolved());
    EXPECT_EQ(synthetic->displayName(), "Bob");
    EXPECT_TRUE(synthetic->isTallik());
    EXPECT_EQ(fake().count("tkd_zaz_cnt_isResolved"), 0u);
}

TEST_F(ContactModel, SelfPersonaContactNeedsAClientPersona)
{
    auto c = ZazContact::synthetic(*ctx, {.userId = 5});
    EXPECT_FALSE(c->isSelfPersonaContact()); // no client
}

TEST_F(ContactModel, SameContactHashJoinsOneAddressBookEntry)
{
    int a = 0, b = 0;
    uint64_t next = 1;
    fake().on<decltype(&::tkd_zaz_cnt_shortInfo)>("tkd_zaz_cnt_shortInfo", [&](void*, void*) {
        tkd_zaz_ShortContactInfo s{};
        s.id = 40;
        // Grows with each call, so x and y get different user ids while both carry the
        // address-book id 40.
        s.userId = next++;
        return s;
    });
    ZazContact x(*ctx, TKDFake::Handle{&a}), y(*ctx, TKDFake::Handle{&b});
    x.loadShortInfo();
    y.loadShortInfo();
    EXPECT_NE(x.userId(), y.userId());
    // The shared address-book id is enough, whatever the user ids say.
    EXPECT_TRUE(x.isSame(y));
    // Contacts that count as the same must have equal hashes, or a hash container would keep both
    // of them.
    EXPECT_EQ(x.sameContactHash(), y.sameContactHash());
    auto u1 = ZazContact::synthetic(*ctx, {.userId = 9});
    auto u2 = ZazContact::synthetic(*ctx, {.userId = 9});
    auto none1 = ZazContact::synthetic(*ctx, {});
    auto none2 = ZazContact::synthetic(*ctx, {});
    // Without an address-book id, equal user ids decide.
    EXPECT_TRUE(u1->isSame(*u2));
    EXPECT_EQ(u1->sameContactHash(), u2->sameContactHash());
    // Two contacts with neither id are not the same, although all their fields are equal. Their
    // hashes differ too, so they are not joined by accident.
    EXPECT_FALSE(none1->isSame(*none2));
    EXPECT_NE(none1->sameContactHash(), none2->sameContactHash());
}

TEST_F(ContactModel, AvatarDefaultPicture)
{
    struct Case {
        uint64_t userId;
        uint32_t flags;
        uint64_t expected;
    } cases[] = {{5, 0, 5}, {kPstn + 42, ZazContact::kCallNumberE164, kPstn + 42}, {kPstn + 42, 0, 2}, {0, 0, 2}};
    // A service user's id is its own index. A telephone user's id is used only with the flag
    // kCallNumberE164; without it, and for id 0, the index is 2.
    for (const Case& c : cases)
        EXPECT_EQ(ZazContact::synthetic(*ctx, {.flags = c.flags, .userId = c.userId})->avatarDefaultIndex(),
                  c.expected);
}

TEST_F(ContactModel, AvatarInfoCarriesTheDefaultPictureUnreducedAndNoPlusCount)
{
    struct Case {
        uint64_t userId;
        uint32_t flags;
        bool tallik;
        int64_t index;
    } cases[] = {{kPstn - 1, 0, true, int64_t(kPstn - 1)},
                 {kPstn + 42, ZazContact::kCallNumberE164, false, int64_t(kPstn + 42)},
                 {kPstn + 42, 0, false, 2}};
    for (const Case& c : cases) {
        // The index goes out at full size, such as kPstn - 1, so whoever picks the picture has to
        // reduce it. The id fits into int64_t because it is far below bit 63.
        const TKD::TkdAvatarInfo a =
            ZazContact::synthetic(*ctx, {.avatar = "https://a/p.png", .displayName = "Ann Lee", .flags = c.flags,
                                         .userId = c.userId})
                ->avatarInfo();
        EXPECT_EQ(a.url, "https://a/p.png");
        EXPECT_EQ(a.initials, "AL");
        EXPECT_EQ(a.isTallik, c.tallik) << c.userId;
        EXPECT_EQ(a.defaultIndex, c.index) << c.userId;
        EXPECT_EQ(a.plus, -1);
    }
}

TEST(ContactInfo, AvatarInfoIsAServiceUsersWithTheUserIdAsDefaultPicture)
{
    ZazContactInfo info;
    info.firstName = "Ann";
    info.avatarUrl = "https://a/p.png";
    // With no user id this block still counts as a service user's and gives index 0, where a
    // ZazContact without an id gives 2.
    const TKD::TkdAvatarInfo none = info.avatarInfo();
    EXPECT_TRUE(none.isTallik);
    EXPECT_EQ(none.defaultIndex, 0);
    EXPECT_EQ(none.plus, -1);
    EXPECT_EQ(none.initials, "A");
    info.userId = kPstn - 1;
    EXPECT_EQ(info.avatarInfo().defaultIndex, int64_t(kPstn - 1));
}

TEST(ContactInfo, DisplayNameJoinsTheNamesWithOneBlank)
{
    struct Case {
        const char* first;
        const char* last;
        const char* shown;
    } cases[] = {{"Ann", "", "Ann"}, {"", "Lee", "Lee"}, {"Ann", "Lee", "Ann Lee"}, {"", "", ""}};
    for (const Case& c : cases) {
        ZazContactInfo info;
        info.firstName = c.first;
        info.lastName = c.last;
        // The blank appears only between two names, so a lone first or last name gets none at its
        // start or end.
        EXPECT_EQ(info.displayName(), c.shown);
    }
}

TEST(ContactInfo, NotEmptyCountsNamesBioNumbersAndSocialIdsOnly)
{
    ZazContactInfo info;
    info.userId = 4;
    info.avatarUrl = "x";
    // A user id and a picture say nothing about content, so the block still counts as empty.
    EXPECT_FALSE(info.isNotEmpty());
    // One entry is enough, even with all its fields at their defaults.
    info.socialIds.push_back({});
    EXPECT_TRUE(info.isNotEmpty());
}

TEST(PhoneNumberInfo, ApplyKeepsParsedFormsOnlyForTheSameRawValue)
{
    ZazPhoneNumberInfo n;
    n.id = 8;
    n.label = "Desk";
    n.raw = "555 0100";
    n.e164 = "15550100";
    n.display = "(555) 0100";
    n.country = "US";
    n.flags = 3;
    // The raw value is the same, so the parsed forms still fit and stay; only the kind changes, to
    // 2.
    const ZazPhoneNumberInfo same = n.apply("555 0100", 2);
    EXPECT_EQ(same.kind, 2u);
    EXPECT_EQ(same.e164, "15550100");
    EXPECT_EQ(same.display, "(555) 0100");
    EXPECT_EQ(same.flags, 3u);
    // A different raw value makes the parsed forms wrong. They are cleared and the display falls
    // back to "777", while id and label stay because it is still the same entry.
    const ZazPhoneNumberInfo other = n.apply("777", 1);
    EXPECT_EQ(other.id, 8u);
    EXPECT_EQ(other.label, "Desk");
    EXPECT_EQ(other.display, "777");
    EXPECT_TRUE(other.e164.isEmpty());
    EXPECT_TRUE(other.country.isEmpty());
    EXPECT_EQ(other.flags, 0u);
}

TEST(PhoneNumberInfo, LabelsChatNumberAndDigits)
{
    struct Case {
        uint32_t kind;
        const char* label;
        const char* shown;
    } cases[] = {{0, "", "Phone"}, {1, "", "Mobile"}, {2, "", "Home"},
                 {3, "", "Work"},  {4, "", "Phone"},  {4, "Fax", "Fax"}};
    // A number's own label is shown for kind 4; without one, kinds 0 and 4 both fall back to
    // "Phone".
    for (const Case& c : cases) {
        ZazPhoneNumberInfo n;
        n.kind = c.kind;
        n.label = c.label;
        EXPECT_EQ(n.getLabel(), c.shown) << c.kind;
    }
    // A new number starts as kind 1, which shows as "Mobile".
    ZazPhoneNumberInfo n = ZazPhoneNumberInfo::createNew();
    EXPECT_EQ(n.kind, 1u);
    n.raw = "r";
    // The forms are filled in from the weakest to the strongest: e164 is preferred over
    // international, and international over raw.
    EXPECT_EQ(n.chatNumber(), "r");
    n.international = "i";
    EXPECT_EQ(n.chatNumber(), "i");
    n.e164 = "e";
    EXPECT_EQ(n.chatNumber(), "e");
    // Only the digits remain. The two literals join into "15550100".
    EXPECT_EQ(ZazPhoneNumberInfo::makeE164("+1 (555) 01-00 x"), "1555010"
                                                                "0");
    // The kinds with a fixed name of their own; 0 and 4 are not among them.
    EXPECT_EQ(ZazPhoneNumberInfo::allTypes(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(NLCEntry, PriceTexts)
{
    struct Case {
        int64_t units;
        const char* text;
    } cases[] = {
        {0, "$0.00"},       {5, "$0.00005"},   {100, "$0.001"},   {105, "$0.0011"}, {123, "$0.0012"}, {999, "$0.0099"},
        {1000, "$0.01"},    {1050, "$0.01"},   {1999, "$0.019"},  {1949, "$0.019"}, {9000, "$0.09"},  {12000, "$0.12"},
        {123456, "$1.235"}, {250000, "$2.50"}, {100000, "$1.00"}, {-1, "$0.00"},
    };
    // One unit is a hundred-thousandth of a dollar: 5 gives $0.00005 and 100000 gives $1.00. Small
    // amounts show more decimals than large ones. 123456 is rounded to $1.235, while 1999 is cut
    // to $0.019 and 999 to $0.0099. The amount -1 shows as $0.00.
    for (const Case& c : cases) EXPECT_EQ(ZazNLCEntry::strPriceNew(c.units), c.text) << c.units;
}

TEST_F(ContactModel, NumberLookupEntryOfTheClient)
{
    int client = 0;
    fake().on<decltype(&::tkd_zaz_cli_getNLCEntry)>("tkd_zaz_cli_getNLCEntry", [](void*, void*) {
        tkd_zaz_NLCEntry e{};
        e.result = 17;
        e.callPrice = 1000;
        e.messagePrice = 123;
        e.number = view("+1555");
        e.answered = 1;
        return e;
    });
    // The client is a temporary and gone after this statement, so the entry is read below without
    // it.
    const ZazNLCEntry entry = ZazClient(*ctx, TKDFake::Handle{&client}).nlcEntry("+1555");
    EXPECT_EQ(fake().last("tkd_zaz_cli_getNLCEntry")->args,
              (std::vector<std::string>{named(&client), quoted("+1555")}));
    EXPECT_EQ(entry.number, "+1555");
    // The record's result, 17, becomes the user id, and its answered mark becomes loaded.
    EXPECT_EQ(entry.userId, 17u);
    EXPECT_TRUE(entry.loaded);
    EXPECT_EQ(entry.strCallPrice(), "$0.01");
    EXPECT_EQ(entry.strMsgPrice(), "$0.0012");
    const ZazNLCEntry none = ZazClient(*ctx, nullptr).nlcEntry("+1555");
    EXPECT_FALSE(none.loaded);
    // Still 1 after the second lookup: a client without a handle returns an entry that is not
    // loaded and makes no native call.
    EXPECT_EQ(fake().count("tkd_zaz_cli_getNLCEntry"), 1u);
}

TEST_F(ContactModel, PersonaUserCarriesThePersonasUserId)
{
    int persona = 0, user = 0;
    fake().on<decltype(&::tkd_zaz_per_uid)>("tkd_zaz_per_uid", [](void*) -> uint64_t { return 31; });
    fake().on<decltype(&::tkd_zaz_per_user)>("tkd_zaz_per_user", [&](void*) -> void* { return &user; });
    const auto u = ZazPersona(*ctx, TKDFake::Handle{&persona}).user();
    EXPECT_EQ(static_cast<const void*>(u->handle()), static_cast<const void*>(&user));
    // The id comes from the persona, not from the user object, for which no native call is faked
    // here.
    EXPECT_EQ(u->userId(), 31u);
    const auto empty = ZazPersona(*ctx, nullptr).user();
    // A persona without a handle still returns an object, so the caller can use it without a null
    // check; its handle is null and its id 0.
    EXPECT_EQ(empty->handle(), nullptr);
    EXPECT_EQ(empty->userId(), 0u);
}

TEST_F(ContactModel, PersonaContactIsItsListsContactOfItsUser)
{
    int persona = 0, list = 0, contact = 0;
    fake().on<decltype(&::tkd_zaz_per_contacts)>("tkd_zaz_per_contacts", [&](void*) -> void* { return &list; });
    fake().on<decltype(&::tkd_zaz_per_uid)>("tkd_zaz_per_uid", [](void*) -> uint64_t { return 31; });
    fake().on<decltype(&::tkd_zaz_cnl_needForUser)>("tkd_zaz_cnl_needForUser",
                                                    [&](void*, uint64_t) -> void* { return &contact; });
    auto c = ZazPersona(*ctx, TKDFake::Handle{&persona}).contact();
    EXPECT_EQ(static_cast<const void*>(c->handle()), static_cast<const void*>(&contact));
    // The contact is found in two steps: the persona gives its contacts list, and that list is
    // asked for the persona's own user id, 31.
    EXPECT_EQ(fake().last("tkd_zaz_cnl_needForUser")->args, (std::vector<std::string>{named(&list), "31"}));
    EXPECT_EQ(ZazPersona(*ctx, nullptr).contact()->handle(), nullptr);
    // The persona without a handle stops before the list is asked, so the count stays at 1.
    EXPECT_EQ(fake().count("tkd_zaz_cnl_needForUser"), 1u);
}
