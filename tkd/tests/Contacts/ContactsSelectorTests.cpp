#include "ContactsFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"

#include <vector>

using namespace TKD::Zaz;

namespace {

class ContactsSelector : public ContactsFixture {
protected:
    std::shared_ptr<ZazContact> contact(uint64_t userId, const QString& number, uint32_t flags = 0)
    {
        return ZazContact::synthetic(*ctx, {.defaultNumber = number, .flags = flags, .userId = userId});
    }
    static ZazPhoneNumberInfo numberShown(const QString& display)
    {
        ZazPhoneNumberInfo n = ZazPhoneNumberInfo::createNew();
        n.display = display;
        n.e164 = display + "0";
        return n;
    }
};

} // namespace

TEST_F(ContactsSelector, AddingTheSameContactTwiceNotifiesOnceWithKindAdded)
{
    ZazContactsSelectorModel model(*ctx);
    std::vector<int> kinds;
    model.addListener([&] { kinds.push_back(model.changeKind()); });
    auto c = contact(5, "");
    model.addContact(c, 5);
    model.addContact(contact(5, "other"), 5); // the same user
    EXPECT_EQ(model.selection().size(), 1u);
    EXPECT_EQ(kinds, (std::vector<int>{1}));
    EXPECT_EQ(model.changeKind(), 0);
    EXPECT_EQ(model.selectedUIDs(), (std::vector<uint64_t>{5}));
}

TEST_F(ContactsSelector, TwoNumbersOfOneContactAreTwoEntries)
{
    ZazContactsSelectorModel model(*ctx);
    std::vector<int> kinds;
    model.addListener([&] { kinds.push_back(model.changeKind()); });
    auto c = contact(0, "555");
    model.addPhoneNumber(c, numberShown("1"), 0);
    model.addPhoneNumber(c, numberShown("2"), 0);
    model.addPhoneNumber(c, numberShown("2"), 0);
    EXPECT_TRUE(kinds.empty()); // numbers do not notify
    ASSERT_EQ(model.selection().size(), 2u);
    EXPECT_TRUE(model.testContact(*c));
    EXPECT_TRUE(model.testPhoneNumber(*c, numberShown("2")));
    EXPECT_EQ(model.selection()[0].dialNumber(), "10");
    EXPECT_EQ(model.selection()[0].displayNumber(), "1");
    model.delContact(*c);
    EXPECT_EQ(kinds, (std::vector<int>{2}));
    ASSERT_EQ(model.selection().size(), 1u);
    EXPECT_EQ(model.selection()[0].number->display, "2");
    model.delPhoneNumber(*c, numberShown("2"));
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(ContactsSelector, SameContactRules)
{
    struct Case {
        uint64_t userId;
        QString number;
        bool same;
    };
    ZazContactsSelectorModel model(*ctx);
    model.addContact(contact(0, "555"), 0);
    model.addContact(contact(9, "777"), 9);
    for (const Case& c : {Case{0, "555", true}, Case{0, "777", true}, Case{0, "778", false}, Case{9, "000", true},
                          Case{8, "555", false}})
        EXPECT_EQ(model.testContact(*contact(c.userId, c.number)), c.same) << c.userId << " " << c.number.toStdString();
}

TEST_F(ContactsSelector, RunningIdsAreSharedAndUnknownIdsChangeNothing)
{
    ZazContactsSelectorModel a(*ctx);
    ZazContactsSelectorModel b(*ctx);
    int told = 0;
    b.addListener([&] { ++told; });
    a.addContact(contact(1, ""), 1);
    b.addContact(contact(2, ""), 2);
    EXPECT_EQ(a.selection()[0].id + 1, b.selection()[0].id);
    b.delItemId(a.selection()[0].id);
    EXPECT_EQ(b.selection().size(), 1u);
    EXPECT_EQ(told, 1);
    b.delItemId(b.selection()[0].id);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(told, 2);
}

TEST_F(ContactsSelector, ClearNotifiesOnlyWhenSomethingWasSelected)
{
    ZazContactsSelectorModel model(*ctx);
    std::vector<int> kinds;
    const uint64_t key = model.addListener([&] { kinds.push_back(model.changeKind()); });
    model.clear();
    EXPECT_TRUE(kinds.empty());
    model.addContact(contact(1, ""), 1);
    model.clear();
    EXPECT_EQ(kinds, (std::vector<int>{1, 0}));
    model.removeListener(key);
    model.addContact(contact(1, ""), 1);
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(ContactsSelector, NumbersCanBeChosenOnlyForTelephoneContactsWithSeveral)
{
    ZazContactInfo three;
    three.userId = 7;
    three.phoneNumbers.resize(3);
    ZazContactInfo two;
    two.phoneNumbers.resize(2);
    ZazContactInfo one;
    one.phoneNumbers.resize(1);
    EXPECT_FALSE(ZazContactsSelectorModel::canSelectNumbers(*ZazContact::synthetic(*ctx,
                                                                                   {.userId = 7, .userInfo = three})));
    EXPECT_TRUE(ZazContactsSelectorModel::canSelectNumbers(*ZazContact::synthetic(*ctx, {.abInfo = two})));
    EXPECT_FALSE(ZazContactsSelectorModel::canSelectNumbers(*ZazContact::synthetic(*ctx, {.abInfo = one})));
}
