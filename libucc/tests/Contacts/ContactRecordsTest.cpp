// Contact, social-id and phone-number records against hand-written wire bytes, and the contact
// object's names, sort keys, flags and connection status.
#include "TestSupport/Hex.h"
#include "TestSupport/LogCapture.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"
#include "ZAZ/UI/Contacts/SocialIdInfo.h"
#include "ZAZ/UI/Contacts/ZAZGroupInfoRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using TestSupport::Bytes;
using TestSupport::hex;
using TestSupport::LogCapture;
using TestSupport::toHex;
using ZAZ::UI::AContact;
using ZAZ::UI::AUser;
using ZAZ::UI::AUserInfo;
using ZAZ::UI::ContactInfo;
using ZAZ::UI::PhoneNumberInfo;
using ZAZ::UI::SocialIdInfo;

namespace {

// The entry bytes a writer appended to an empty object-info packet.
template <class Record>
Bytes written(const Record& r)
{
    // The offset is taken before the write, so the slice from there to length() holds just what
    // the record appended, without the bytes that the packet itself begins with.
    UCP::PKT::ObjectInfo p(5, 1, 0);
    const uint32_t start = p.entryOffset();
    r.write(p);
    const uint8_t* d = p.data();
    return Bytes(d + start, d + p.length());
}

// A cursor over raw entry bytes.
UCP::PKT::KVCursor over(const Bytes& b)
{
    return UCP::PKT::KVCursor(b.data(), static_cast<uint32_t>(b.size()));
}

PhoneNumberInfo number(std::string e164, std::string country = "US", std::string local = "")
{
    PhoneNumberInfo n;
    n.e164 = std::move(e164);
    n.country = std::move(country);
    n.local = std::move(local);
    return n;
}

} // namespace

TEST(PhoneNumberRecord, WritesEntriesInOrderWithDefaultRegion)
{
    PhoneNumberInfo n;
    n.type = PhoneNumberInfo::Mobile;
    n.raw = "555";
    n.e164 = "1555";
    // An entry starts with a little-endian word: the key in the low bytes, the value's type in the
    // top one. 5B000001 03 353535 is key 0x5B, type 1 (text), length 3, "555"; type 3 is followed
    // by a four-byte number. Empty strings are still written, with length 0, and the country,
    // which the test leaves unset, goes out as "US".
    EXPECT_EQ(toHex(written(n)), toHex(hex("5E000003 00000000 | 66000003 01000000 | 61000001 02 5553 |"
                                           "5B000001 03 353535 | 65000001 00 | 5C000001 04 31353535 |"
                                           "62000001 00 | 63000001 00")));
}

TEST(PhoneNumberRecord, ReadsGroupAndTakesDigitsOfInternationalForm)
{
    LogCapture log;
    // Group 71: international "+1 (555) 010-2000", label "w", an unknown U32 5, type 3, closing key.
    const Bytes b = hex("47000000 | 62000001 11 2B3120283535352920303130 2D 32303030 |"
                        "65000001 01 77 | 05000003 07000000 | 66000003 03000000 | 00000000 | 5A000001 01 78");
    UCP::PKT::KVCursor c = over(b);
    PhoneNumberInfo n;
    // No e164 entry is present, so the number comes from the international text with everything
    // but its digits dropped: "+1 (555) 010-2000" becomes 15550102000.
    n.read(c, true);
    EXPECT_EQ(n.e164, "15550102000");
    EXPECT_EQ(n.label, "w");
    EXPECT_EQ(n.type, PhoneNumberInfo::Work);
    // An unknown key is logged and stepped over rather than refused, so the entries behind it
    // still count: the type that follows is read as Work. The logged value is the entry word
    // itself, bytes 05 00 00 03 read as little-endian.
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in phone number info"));
    ASSERT_TRUE(c.hasEntry());
    // 0x5A is 90, the first entry behind the group. The reader must leave the cursor there,
    // because that entry belongs to whoever reads the enclosing record.
    EXPECT_EQ(c.id(), 90u); // the closing key was stepped over
}

TEST(PhoneNumberRecord, WrongEntryTypeThrows)
{
    // The key is known but carries type 3 where text is type 1. Unlike an unknown key, this is an
    // error and not something to skip.
    const Bytes b = hex("5C000003 01000000"); // e164 as a U32
    UCP::PKT::KVCursor c = over(b);
    PhoneNumberInfo n;
    EXPECT_ANY_THROW(n.read(c, true));
}

TEST(PhoneNumberRecord, DisplayFormMatchAndType)
{
    PhoneNumberInfo us = number("12125550100", "US", "(212) 555-0100");
    us.international = "+1 212-555-0100";
    // The reader's own region gets the local form, another region the international one. A number
    // with neither text falls back to its plain E.164 digits, as the bare one below does.
    EXPECT_EQ(us.displayForm("US"), "(212) 555-0100");
    PhoneNumberInfo de = us;
    de.country = "DE";
    EXPECT_EQ(de.displayForm("US"), "+1 212-555-0100");
    PhoneNumberInfo bare = number("49301234", "");
    EXPECT_EQ(bare.displayForm("US"), "49301234");

    struct Case {
        const char* text;
        bool exact;
        bool match;
    };
    // Without exact, the text may be just the end of the number, so 2125550100 matches
    // 12125550100. 212555010 also occurs inside that number but stops one digit short of its end,
    // so it does not match. With exact, the whole number has to be given.
    for (const Case& c : {Case{"2125550100", false, true}, Case{"2125550100", true, false},
                          Case{"12125550100", true, true}, Case{"212555010", false, false}})
        EXPECT_EQ(us.matches(c.text, c.exact), c.match) << c.text << " exact " << c.exact;

    // "Mobile" with a capital gives 0, not the 1 that PhoneNumberInfo::Mobile has on the wire.
    EXPECT_EQ(PhoneNumberInfo::typeFromString("Mobile"), 0u);
    EXPECT_EQ(PhoneNumberInfo::typeFromString("home"), 2u);
    std::string digits;
    // Spaces, brackets and a leading plus are dropped. A plus after the first digit makes the text
    // no number at all, so callers have to check the result before they use the digits.
    EXPECT_TRUE(PhoneNumberInfo::digitsOf(digits, " +1 (2) 3"));
    EXPECT_EQ(digits, "123");
    EXPECT_FALSE(PhoneNumberInfo::digitsOf(digits, "1+2"));
}

TEST(SocialIdRecord, WriteAndReadWithUnknownKey)
{
    SocialIdInfo s;
    s.protocol = "x";
    s.label = "";
    s.value = "v";
    s.type = 2;
    // The type goes first and the value last. The empty label is written too, as a text of length
    // 0.
    EXPECT_EQ(toHex(written(s)), toHex(hex("66000003 02000000 | 6C000001 01 78 | 6D000001 00 | 01000001 01 76")));

    LogCapture log;
    // Key 0x6B opens the group and the zero word closes it. The unknown key 5 sits between value
    // and protocol, so the protocol is found only if exactly its four value bytes are skipped.
    const Bytes b = hex("6B000000 | 01000001 01 61 | 05000003 09000000 | 6C000001 01 70 | 00000000");
    UCP::PKT::KVCursor c = over(b);
    SocialIdInfo r;
    r.read(c, true);
    EXPECT_EQ(r.value, "a");
    EXPECT_EQ(r.protocol, "p");
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in social id info"));
    EXPECT_FALSE(c.hasEntry());
}

TEST(ContactRecord, WritesIdOnlyWhenSet)
{
    ContactInfo c;
    c.userId = 7;
    c.firstName = "A";
    // The id entry, key 0x1A, is left out while the id is 0; the flags, the user id and the empty
    // texts are written regardless. User id 7 takes eight bytes because its type is 5.
    EXPECT_EQ(toHex(written(c)), toHex(hex("38000003 00000000 | 41000005 0700000000000000 | 08000001 01 41 |"
                                           "09000001 00 | 59000001 00 | 5A000001 00")));
    c.id = 5;
    c.firstName.clear();
    c.phoneNumbers.push_back(number("1", "DE"));
    // With id 5 the id entry comes first. Each phone number is a group of its own behind the
    // contact's other entries: 0x47 opens it, the number's entries follow in their usual order,
    // and a zero word closes it. 4445 is "DE", so a country that is set is not replaced by the
    // default.
    EXPECT_EQ(toHex(written(c)),
              toHex(hex("1A000005 0500000000000000 | 38000003 00000000 | 41000005 0700000000000000 |"
                        "08000001 00 | 09000001 00 | 59000001 00 | 5A000001 00 |"
                        "47000000 | 5E000003 00000000 | 66000003 00000000 | 61000001 02 4445 | 5B000001 00 |"
                        "65000001 00 | 5C000001 01 31 | 62000001 00 | 63000001 00 | 00000000")));
}

TEST(ContactRecord, ProfileReplacesEarlierNumbersAndLaterOnesAppend)
{
    // Group 71 e164 "11", profile with one number "22", group 71 e164 "33"; id 9, flags 1, chat id.
    const std::string profile = R"({"phone_numbers":[{"e164":"22"}],"bio":"b","verified":true})";
    Bytes b = hex("47000000 | 5C000001 02 3131 | 00000000");
    // The profile is one text entry holding JSON. It is built by hand so that its length byte
    // follows the text.
    Bytes p = hex("43000001");
    // The length goes into a single byte, so the text has to stay short; this one has 59
    // characters.
    p.push_back(static_cast<uint8_t>(profile.size()));
    p.insert(p.end(), profile.begin(), profile.end());
    b.insert(b.end(), p.begin(), p.end());
    const Bytes tail = hex("47000000 | 5C000001 02 3333 | 00000000 | 1A000005 0900000000000000 | 38000003 01000000 |"
                           "16000006 01000000000000000200000000000000 | 74000003 02000000");
    b.insert(b.end(), tail.begin(), tail.end());
    UCP::PKT::KVCursor c = over(b);
    ContactInfo r;
    r.read(c, true);
    // Entry order matters: "11" was read before the profile and is dropped when the profile's list
    // takes its place, while "33" comes after it and is added behind "22".
    ASSERT_EQ(r.phoneNumbers.size(), 2u);
    EXPECT_EQ(r.phoneNumbers[0].e164, "22");
    EXPECT_EQ(r.phoneNumbers[1].e164, "33");
    EXPECT_EQ(r.BIO, "b");
    EXPECT_EQ(r.id, 9u);
    EXPECT_EQ(r.flags, 1u); // the flags entry after the profile replaces the verified bit
    // A chat id is a type 6 entry of sixteen bytes, read as two little-endian halves: here 1 and
    // 2.
    EXPECT_EQ(r.chatId, ZAZ::ChatID(1, 2));
    EXPECT_EQ(r.confirmation, 2u);
}

TEST(ContactRecord, MalformedEntriesThrow)
{
    // The truncated U64 has two bytes where type 5 needs eight, and the cut text announces nine
    // characters with one left. The reader must notice both before it reads past the end of the
    // bytes.
    for (const char* bytes : {"47000003 01000000",          // a number entry that is not a group
                              "1A000005 0100",              // a truncated U64
                              "41000001 01 41",             // user id as text
                              "47000000 | 5C000001 09 31"}) // a string cut short inside a group
    {
        const Bytes b = hex(bytes);
        UCP::PKT::KVCursor c = over(b);
        ContactInfo r;
        EXPECT_ANY_THROW(r.read(c, true)) << bytes;
    }
}

TEST(ContactRecord, AssignKeepsIdWithoutWithIdAndClearEmpties)
{
    ContactInfo a, b;
    a.id = 3;
    a.userId = 4;
    a.firstName = "x";
    b.id = 8;
    // With false everything but the id is copied, so a record can take over new content and keep
    // its own identity.
    b.assign(a, false);
    EXPECT_EQ(b.id, 8u);
    EXPECT_EQ(b.userId, 4u);
    b.assign(a, true);
    EXPECT_EQ(b.id, 3u);
    // Assigning a record to itself must leave it whole; clearing the target before copying would
    // lose the name.
    b.assign(b, true);
    EXPECT_EQ(b.firstName, "x");
    b.clear();
    EXPECT_EQ(b.id, 0u);
    EXPECT_TRUE(b.firstName.empty());
}

TEST(ContactObject, NamesAndSortKeys)
{
    struct Case {
        const char* first;
        const char* last;
        uint64_t userId;
        const char* name;
        const char* key;
    };
    // A user id with 1 in its top byte carries a phone number in its low bits. Such a user has no
    // name of its own, so the contact is shown by the number.
    const uint64_t phoneUser = 0x0100000000000000ull | 12125550100ull;
    // The sort key is the upper-cased name. Names that do not begin with a letter get a space in
    // front, which sorts below "A" and so puts them ahead of the lettered ones. The last row has
    // an ordinary user and no name: it stays empty although its record holds a number.
    for (const Case& c : {Case{"ann", "lee", 5, "ann lee", "ANN LEE"}, Case{"ann", "", 5, "ann", "ANN"},
                          Case{"", "lee", 5, "lee", "LEE"}, Case{"2pac", "", 5, "2pac", " 2PAC"},
                          Case{"", "", phoneUser, "(212) 555-0100", " (212) 555-0100"}, Case{"", "", 5, "", ""}}) {
        AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
        ContactInfo ab;
        ab.id = 1;
        ab.userId = c.userId;
        ab.firstName = c.first;
        ab.lastName = c.last;
        ab.phoneNumbers.push_back(number("12125550100", "US", "(212) 555-0100"));
        contact->setABInfo(ab);
        EXPECT_EQ(contact->displayName, c.name);
        EXPECT_EQ(contact->sortKey, c.key);
    }
}

TEST(ContactObject, ARecordOfANumberWithoutAUserIsNamedAndCalledByThatNumber)
{
    // A number the service suggests: no user, no address-book id, one number.
    ContactInfo suggested;
    suggested.phoneNumbers.push_back(number("12125550199", "US", "(212) 555-0199"));
    AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
    // Only the user record is set and the address-book record stays empty. The contact then takes
    // its name, its sort key and the number to call from the user record.
    contact->setUserInfo(suggested);
    EXPECT_EQ(contact->displayName, "(212) 555-0199");
    EXPECT_EQ(contact->sortKey, " (212) 555-0199");
    EXPECT_TRUE(contact->hasFlag(AContact::Unidentified)) << "still a suggestion";
    EXPECT_EQ(&contact->activeRecord(), &contact->userInfo);
    EXPECT_EQ(contact->callNumberIndex(nullptr), 0);
    EXPECT_TRUE(contact->hasNumber("12125550199", true));

    // Records that stand for something else keep the address-book record active.
    ContactInfo ofBook, ofGroup;
    ofBook.assign(suggested, true);
    ofBook.id = 3;
    ofGroup.assign(suggested, true);
    ofGroup.groupId = 7;
    // An address-book id or a group id is each enough by itself to keep the number from becoming
    // the contact's name.
    for (const ContactInfo* r : {&ofBook, &ofGroup}) {
        AContact::Ptr other = AContact::Ptr::adopt(new AContact(1));
        other->setUserInfo(*r);
        EXPECT_EQ(&other->activeRecord(), &other->abInfo);
        EXPECT_EQ(other->displayName, "");
    }
    ContactInfo ab;
    ab.id = 4;
    ab.firstName = "Ann";
    // The suggestion is still held in userInfo, but an address-book record with an id takes over
    // as the active one, and the name follows it.
    contact->setABInfo(ab);
    EXPECT_EQ(&contact->activeRecord(), &contact->abInfo) << "a contact of the address book shows its entry";
    EXPECT_EQ(contact->displayName, "Ann");
}

TEST(ContactObject, FlagsAndConnectionStatus)
{
    AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
    EXPECT_TRUE(contact->hasFlag(AContact::Unidentified));
    EXPECT_EQ(contact->connectionStatus(), 0u);
    ContactInfo ab;
    ab.id = 4;
    ab.userId = 9;
    ab.confirmation = 1;
    ab.flags = ContactInfo::Favorite;
    // An id in the address-book record ends the Unidentified state, and the record's Favorite flag
    // shows up as the contact's own flag. A confirmation of 1 gives status 2; the same record with
    // confirmation 2 gives 4.
    contact->setABInfo(ab);
    EXPECT_FALSE(contact->hasFlag(AContact::Unidentified));
    EXPECT_TRUE(contact->hasFlag(AContact::Favorite));
    EXPECT_EQ(contact->connectionStatus(), 2u);
    ab.confirmation = 2;
    contact->setABInfo(ab);
    EXPECT_EQ(contact->connectionStatus(), 4u);

    AContact::Ptr requester = AContact::Ptr::adopt(new AContact(1));
    ContactInfo user;
    user.userId = 9;
    // Without an address-book entry the status comes from the user record: mcStatus 1 gives 3.
    user.mcStatus = 1;
    requester->setUserInfo(user);
    EXPECT_EQ(requester->connectionStatus(), 3u);
    EXPECT_TRUE(requester->isResolved());
    ContactInfo group;
    group.groupId = 7;
    // The new record replaces the whole user record, so user id 9 is gone, and a group id alone
    // does not make the contact resolved.
    requester->setUserInfo(group);
    EXPECT_FALSE(requester->isResolved());
}

TEST(ContactObject, ARosterMemberIsConnectedWhateverItsBookEntrySays)
{
    // Only in the private roster group 0: a roster member, though in none of "my groups".
    struct Case {
        std::vector<uint64_t> groups;
        // Any roster group, even number 0, gives status 6 and sets the confirmation to 2. With no
        // group the result is 2, from the address-book confirmation of 1 set below.
        uint32_t status;
        uint32_t confirmation;
    } cases[] = {{{0}, 6, 2}, {{7}, 6, 2}, {{}, 2, 0}};
    for (const Case& c : cases) {
        auto info = AUserInfo::Ptr::adopt(new AUserInfo(9));
        // The groups are filled in before the user is built and attached, so that setUser already
        // finds them.
        info->groupIds = c.groups;
        auto user = AUser::Ptr::adopt(new AUser(info.get(), nullptr, 1));
        AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
        ContactInfo ab;
        ab.id = 4;
        ab.userId = 9;
        ab.confirmation = 1;
        contact->setABInfo(ab);
        contact->setUser(user.get());
        EXPECT_EQ(contact->connectionStatus(), c.status) << c.groups.size();
        EXPECT_EQ(contact->userInfo.confirmation, c.confirmation) << c.groups.size();
    }
}

TEST(ContactObject, NumberSearch)
{
    AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
    ContactInfo ab;
    ab.id = 1;
    ab.phoneNumbers = {number("12125550100"), number("4930123")};
    contact->setABInfo(ab);
    // A leading plus ties the search to the start of a number: +4930123 finds the second one,
    // while +30123 finds none although that number ends in 30123. Without the plus any part will
    // do, so 301 is found inside 4930123. Empty text matches the first number.
    EXPECT_EQ(contact->findNumberText("+4930123"), 1);
    EXPECT_EQ(contact->findNumberText("+30123"), -1);
    EXPECT_EQ(contact->findNumberText("301"), 1);
    EXPECT_EQ(contact->findNumberText(""), 0);
    EXPECT_TRUE(contact->hasNumber("2125550100", false));
    EXPECT_FALSE(contact->hasNumber("2125550100", true));
    // The hint asks for an exact match and so picks the second number. Without a hint the first
    // number is called.
    AContact::CallHint hint{AContact::HintMatchNumber | AContact::HintExact, "4930123"};
    EXPECT_EQ(contact->callNumberIndex(&hint), 1);
    EXPECT_EQ(contact->callNumberIndex(nullptr), 0);
}

TEST(GroupInfo, RequestPacketBytes)
{
    auto p =
        UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(ZAZ::UI::ZAZGroupInfoRequest::makePacket(0x0102030405060708ull));
    const Bytes b(p->data(), p->data() + p->length());
    // The first word, 0x30, is the packet's whole length of 48 bytes. The id is written
    // little-endian, so 0x0102030405060708 appears with 08 first.
    EXPECT_EQ(toHex(b), toHex(hex("30000000 00000000 24000000 00000000 | 0500 0100 00000000 0807060504030201 |"
                                  "0000000000000000 0000000000000000")));
}

TEST(GroupInfo, ReplyReaderTakesRecordAndOwner)
{
    LogCapture log;
    // Key 0x5D opens the group's record, which holds the name "T", and the zero word closes it.
    // The owner, key 0x53, stands outside that group, so it is the reply's own entry and not part
    // of the record. Key 1 is unknown there and only gets logged.
    const Bytes body = hex("5D000000 | 08000001 01 54 | 00000000 | 53000005 0900000000000000 | 01000003 02000000");
    const Bytes head = hex("00000000 00000000 01000000 00000000");
    Bytes all = head;
    all.insert(all.end(), body.begin(), body.end());
    const uint32_t length = static_cast<uint32_t>(all.size());
    // The length has to be in the header before the packet is made from it: 16 header bytes and 34
    // body bytes give 50. The copy uses the machine's own byte order, so the test expects a
    // little-endian host.
    std::memcpy(all.data(), &length, 4);
    UCP::PKT::KVPacket packet(UCP::PKT::fromHeader, all.data(), 0);
    // The body is put in by hand behind the 16 header bytes, because the packet was made from its
    // header.
    std::memcpy(packet.data() + 16, body.data(), body.size());
    ContactInfo record;
    uint64_t owner = 0;
    bool hasOwner = false;
    ZAZ::UI::ZAZGroupInfoRequest::readReply(packet, record, owner, hasOwner);
    EXPECT_EQ(record.firstName, "T");
    EXPECT_TRUE(hasOwner);
    EXPECT_EQ(owner, 9u);
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000001 in group info"));
}
