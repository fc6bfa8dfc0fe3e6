/*
 * Drives the block list through a scripted HTTP transport: a test makes a call on the list,
 * answers the recorded requests by hand in an order it chooses, then looks at the contacts, the
 * notifications and the dialogs. No request completes until a test answers or refuses it, so the
 * states between two answers can be checked too. The fixture is itself the listener and counts
 * what it is told. Where a listener is added after the first load, the count starts from zero for
 * the step under test.
 */
#include "ServiceFixture.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>

#include <string>
#include <utility>
#include <vector>

using namespace Tallik::Utils;
using Contact = BlockList::Contact;
using Tallik::Widgets::TallikConfirmDialog;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Marks a lookup key as telephone digits instead of a user id. A number of up to 15 digits stays
// below 2^56, about 7.2e16, so the bit never collides with the digits: 44207946 as a number is
// 44207946 | kPstnBit, and without the bit it is user 44207946.
constexpr uint64_t kPstnBit = uint64_t(1) << 56;

class BlockListTest : public Services::ServiceFixture, public BlockListListenerMixin {
protected:
    void onBlockedContactsChanged() override { ++told; }
    BlockList& list() { return BlockList::of(ctx()); }
    // Answers the newest request with HTTP 200; a refusal by the service is then expressed in the
    // body's retcode. At least one request must have been sent, since back() on an empty list is
    // undefined.
    void answerLast(const std::string& body) { http().sent.back()->answer(200, body); }
    // Loads the list from a "contacts" array.
    void load(const std::string& contacts)
    {
        // The load has to come first, because it puts the request on the transport that the next
        // line answers. A listener already added hears this load as well.
        list().loadBlockedContacts();
        answerLast(R"({"retcode":0,"contacts":)" + contacts + "}");
    }
    std::string url(size_t i) const
    {
        return const_cast<BlockListTest*>(this)->http().sent.at(i)->request.url.toStdString();
    }

    // The title and message of every warning dialog on screen.
    static std::vector<std::pair<QString, QString>> shownWarnings()
    {
        std::vector<std::pair<QString, QString>> out;
        const auto lines = [](QWidget* dialog, const char* name) {
            auto* l = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(dialog, name);
            return l ? l->shownLines().join(' ') : QString("<none>");
        };
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = dynamic_cast<TallikWarningDialog*>(w))
                out.emplace_back(lines(d, "warningTitle"), lines(d, "warningMessage"));
        return out;
    }

    int told = 0;
};

// Three contacts with overlapping keys. c1 has user id 42 and the number 15550100100, c2 shares
// that number and adds 44207946, and c3 has just a phone_number field, which gives it no key.
const char* kTwo = R"([
    {"id":"c1","avatar":{},"subscription":{"id":"42","avatar":{}},
     "phone_numbers":[{"e164_phone_number":"+1 (555) 010-0100"}]},
    {"id":"c2","avatar":{},"phone_numbers":[{"e164_phone_number":"15550100100"},{"e164_phone_number":"4420 7946"}]},
    {"id":"c3","avatar":{},"phone_numbers":[{"phone_number":"+1 555"}]}])";

} // namespace

TEST_F(BlockListTest, ContactsAreFoundUnderUserIdAndNumberDigitsFirstListedWins)
{
    // Added before the load, so that the load's own notification is the one counted.
    list().addListener(this);
    load(kTwo);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(list().contacts().size(), 3u);

    struct Case {
        uint64_t key;
        const char* id; // nullptr: nobody
    } cases[] = {
        {0, nullptr},
        {42, "c1"},
        {15550100100ull | kPstnBit, "c1"}, // shared with c2: the first listed wins
        {44207946ull | kPstnBit, "c2"},
        {15550100100ull, nullptr},     // digits without the telephone bit are a user id
        {1555ull | kPstnBit, nullptr}, // c3 has no E.164 text
    };
    for (const auto& c : cases) {
        // Key 0 must find nobody, even though c2 and c3 carry no subscription whose id could be
        // matched.
        const Contact* found = list().findBlockedByUserId(c.key);
        if (!c.id)
            EXPECT_EQ(found, nullptr) << c.key;
        else
            EXPECT_TRUE(found && found->id == c.id) << c.key;
    }
    // makePstnUID drops the plus sign and the spaces and sets the telephone bit, giving 44207946 |
    // kPstnBit. The table above has already shown that this key finds c2, so the equality cannot
    // come from two null results.
    EXPECT_EQ(list().findBlockedByUserId(TKD::Zaz::ZazUser::makePstnUID("+44 20 7946")),
              list().findBlockedByUserId(44207946ull | kPstnBit));
}

TEST_F(BlockListTest, FailedLoadKeepsTheListAndTellsNobody)
{
    // The list is filled before the listener is added, so told counts failed loads alone.
    load(kTwo);
    list().addListener(this);
    int done = 0;
    list().loadBlockedContacts([&] { ++done; });
    // The completion callback runs on failure too; a caller waiting for it would otherwise hang.
    http().sent.back()->answer(500, "oops");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(list().contacts().size(), 3u);
    EXPECT_NE(list().findBlockedByUserId(42), nullptr);

    list().loadBlockedContacts();
    // The second kind of failure: the request gets no HTTP answer at all. It must leave the same
    // three contacts as the status 500 did.
    http().sent.back()->refuse();
    EXPECT_EQ(list().contacts().size(), 3u);
    EXPECT_EQ(told, 0);
}

TEST_F(BlockListTest, AFailedLoadIsLoggedAsTheContactsRequestsFailure)
{
    list().loadBlockedContacts();
    http().sent.back()->answer(500, "oops");
    const std::string logs = allLogs();
    EXPECT_NE(logs.find("ContactsApi::getBlockedContacts Request failed with error: "), std::string::npos) << logs;
    // The failure is logged once under the request's name; the list adds no line of its own.
    EXPECT_EQ(logs.find("BlockList::"), std::string::npos) << logs;
}

TEST_F(BlockListTest, BlockWarnsPerFailureAndReloadsAfterEveryAnswer)
{
    list().addListener(this);
    int done = 0;
    // One user id and one number make two requests, the user's at index 0 and the number's at
    // index 1.
    list().block({"42"}, {"+15550100"}, [&] { ++done; });
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    // Answered out of order on purpose. The HTTP status is 200 and the retcode 5 makes it a
    // failure, whose warning appears at once while the other request is still out.
    http().sent[1]->answer(200, R"({"retcode":5,"error_description":"no"})");
    EXPECT_EQ(shownWarnings(),
              (std::vector<std::pair<QString, QString>>{{"Error", "Couldn't block the phone number: +15550100"}}));
    EXPECT_EQ(http().sent.size(), 2u) << "no reload before every request answered";

    // The last open answer triggers the reload, a GET at index 2. The callback waits for that
    // reload, so done is still 0 here.
    http().sent[0]->answer(200, R"({"retcode":0})");
    ASSERT_EQ(http().sent.size(), 3u);
    EXPECT_EQ(http().sent[2]->request.method, "GET");
    EXPECT_EQ(done, 0);
    answerLast(R"({"retcode":0,"contacts":[{"id":"c1","avatar":{},"subscription":{"id":"42","avatar":{}}}]})");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_NE(list().findBlockedByUserId(42), nullptr);
}

TEST_F(BlockListTest, UnblockRemovesLocallyWithoutReloadAndFailureChangesNothing)
{
    load(kTwo);
    list().addListener(this);
    const size_t before = http().sent.size();
    // Unblocking takes the contact out of the local list when the service agrees, so the request
    // count grows by one and not by two.
    list().unblockContact("c1");
    http().sent.back()->answer(200, R"({"retcode":0})");
    EXPECT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(list().findBlockedByUserId(42), nullptr);
    // c1 and c2 both hold this number. With c1 gone the lookup must move on to c2 instead of
    // losing the key.
    const Contact* shared = list().findBlockedByUserId(15550100100ull | kPstnBit);
    EXPECT_TRUE(shared && shared->id == "c2") << "the key falls to the next contact holding it";
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));

    list().unblockContact("c2");
    // A refused unblock leaves the two remaining contacts, sends no notification and shows no
    // warning, but it still has to close the progress dialog.
    http().sent.back()->answer(200, R"({"retcode":11})");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(list().contacts().size(), 2u);
    EXPECT_FALSE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(BlockListTest, UnblockAllTellsOnceAfterTheLastAnswer)
{
    // With nothing to unblock no answer will ever arrive to close the dialog, so it is shown once
    // and hidden within the call.
    list().unblockAll(); // empty list
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), 1);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));

    load(kTwo);
    list().addListener(this);
    const size_t before = http().sent.size();
    list().unblockAll();
    ASSERT_EQ(http().sent.size(), before + 3);
    http().sent[before]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(list().contacts().size(), 2u) << "cleared as the answer arrives";
    EXPECT_EQ(told, 0);
    // The middle request, for c2, fails. The other two contacts go, c2 stays, and the listener
    // hears once, after the third answer.
    http().sent[before + 1]->refuse();
    http().sent[before + 2]->answer(200, R"({"retcode":0})");
    EXPECT_EQ(told, 1);
    ASSERT_EQ(list().contacts().size(), 1u);
    EXPECT_EQ(list().contacts()[0].id, "c2");
    EXPECT_EQ(http().sent.size(), before + 3) << "no reload";
}

TEST_F(BlockListTest, AskForUnblockConfirmsFirst)
{
    load(kTwo);
    // c2 has numbers but no subscription, so the question speaks of a number; c1 below has a
    // subscription and is asked about as a user.
    list().askForUnblock(list().contacts()[1]);
    const auto& asked = TallikConfirmDialog::pending(ctx());
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->title, "Unblock number");
    EXPECT_TRUE(asked->text.startsWith("Would you like to unblock "));
    EXPECT_EQ(asked->yesButton, "Unblock");
    // Counted after the question is up, so that the No below must add nothing and the later Yes
    // exactly one request.
    const size_t before = http().sent.size();
    TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(http().sent.size(), before);

    list().askForUnblock(list().contacts()[0]);
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Unblock user");
    TallikConfirmDialog::answer(ctx(), true);
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(http().sent.back()->request.method, "PATCH");
    EXPECT_TRUE(http().sent.back()->request.url.endsWith("contacts/c1"));
}
