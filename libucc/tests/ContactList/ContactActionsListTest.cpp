// Address-book changes of the contact list as queued actions: the commands they send (against
// hand-written bytes), absorbing, completion, and what a refusal by the service leaves behind.
#include "ContactListFixture.h"

#include "TestSupport/LogCapture.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Contacts/ContactActions.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace ContactListTest;
using TestSupport::hex;
using TestSupport::LogCapture;
using TestSupport::toHex;
using ZAZ::UI::AContact;
using ZAZ::UI::AContactAction;

namespace {

// Drives address-book changes through a contact list that talks to no service, and checks the
// queue of actions each contact carries. A change made through the list puts an action on the
// contact's queue, where firstAction is the front and next links the ones waiting. The tests play
// the service themselves: makePacket shows what would be sent, and onReply or onRefused ends the
// action. Many tests hold their own reference to an action across that call, because finishing
// takes it off the queue. The table tests at the end tie each kind of action to its command number
// and request name.
#define Z16 "00000000 00000000 00000000 00000000"

// Turns the packet an action would send into hex, or "none" when makePacket gives null. The packet
// comes with a reference that is this helper's to drop, so the text is built before release and
// nothing points into the packet afterwards.
std::string packetHex(const AContactAction* action, uint32_t channel = 0)
{
    UCP::PKT::KVPacket* p = action->makePacket(channel);
    if (!p) return "none";
    std::string out = toHex(p->data(), p->length());
    p->release();
    return out;
}

// Starting point of most tests: a list at version 5 holding contact 3, named A, with no user. The
// pointer to the contact is borrowed from the list, so a test that removes the contact or destroys
// the list must hold a reference or stop using it.
struct Fixture {
    Fixture()
    {
        list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
        // The task is marked as the last reply, which is what makes the list store version 5. The
        // refusal test needs that stored value to tell a sync from 0 apart from a sync from 5.
        task(record(3, 0, 'A') + version(5), true)->apply(*list);
        contact = list->findById(3);
    }
    RefObj::Ptr<RecordingList> list;
    AContact* contact = nullptr;
};

} // namespace

// A save sits at the front while favourite is switched on and then off. The two switches must
// collapse into one waiting action that carries the last value, so a single command follows the
// save.
TEST(ContactActionsList, FavouriteOnThenOffDuringASaveSendsOneClear)
{
    Fixture f;
    ZAZ::UI::ContactInfo edit;
    edit.firstName = "A";
    f.list->saveContact(3, edit);
    auto* save = dynamic_cast<ZAZ::UI::CntSaveAction*>(f.contact->firstAction());
    ASSERT_NE(save, nullptr);
    // The first field is the length of the whole packet: 48 fixed bytes plus entries of 8, 12, 6,
    // 5, 5 and 5 bytes make 89, or 0x59. The channel is the last byte of the second field, while
    // the command (9) and the contact id (3) are little-endian.
    EXPECT_EQ(packetHex(save, 4),
              toHex(hex("59000000 00000004 26000000 00000000 | 09000000 00000000 0300000000000000 " Z16
                        " | 38000003 00000000 | 41000005 0000000000000000 | 08000001 01 41 |"
                        "09000001 00 | 59000001 00 | 5A000001 00")));

    f.list->setFavorite(3, true);
    EXPECT_TRUE(f.contact->hasFlag(AContact::Favorite)); // shown at once
    f.list->setFavorite(3, false);
    auto* fav = dynamic_cast<ZAZ::UI::CntFavoriteAction*>(save->next);
    ASSERT_NE(fav, nullptr);
    EXPECT_EQ(fav->next, nullptr); // the second favourite was absorbed
    EXPECT_FALSE(fav->favorite());

    // Takes a second reference before the reply ends the save, since the save leaves the queue
    // during onReply.
    AContactAction::Ptr held(save);
    save->onReply();
    EXPECT_EQ(f.contact->firstAction(), fav);
    // Switching off is command 6 and has no entries, so the length is the bare 48 bytes, 0x30.
    // Switching on would have been command 5.
    EXPECT_EQ(packetHex(fav),
              toHex(hex("30000000 00000000 26000000 00000000 | 06000000 00000000 0300000000000000 " Z16)));
    fav->onReply();
    EXPECT_EQ(f.contact->firstAction(), nullptr);
    EXPECT_EQ(f.list->events.back(), "changed 3/0"); // the emptied queue is reported
}

// Adding a user makes a contact that counts as in the address book at once, though it has no id
// until the service answers. The reply's id must then file that same contact object, not a new
// one.
TEST(ContactActionsList, AddByUserGetsItsIdFromTheReply)
{
    Fixture f;
    AContact* c = f.list->addUserToAdressBook(900, nullptr);
    ASSERT_NE(c, nullptr);
    auto* add = dynamic_cast<ZAZ::UI::CntAddAction*>(c->firstAction());
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(c->inAddressBook());
    // The id field is zero because there is none yet, and the user goes in an entry instead: 900
    // is 0x0384, so its bytes start 84 03. One 12-byte entry on top of 48 gives 60, or 0x3C.
    EXPECT_EQ(packetHex(add, 2),
              toHex(hex("3C000000 00000002 26000000 00000000 | 07000000 00000000 0000000000000000 " Z16
                        " | 41000005 8403000000000000")));

    // The reply carries the new id under key 4.
    UCP::PKT::KVPacket reply(1, 0, 0);
    reply.addU64(ZAZ::UI::CntAddAction::kKeyNewId, 44);
    AContactAction::Ptr held(add);
    // onReply takes no packet, so the new id has to be read out first. Only after both calls is
    // the contact expected under 44.
    add->readReply(reply);
    add->onReply();
    EXPECT_EQ(f.list->findById(44), c);
    EXPECT_FALSE(c->hasFlag(AContact::AddedByAction));
    EXPECT_EQ(c->firstAction(), nullptr);
}

// An add is the exception among refusals: it keeps its place at the front and its mark on the
// contact, and asks for no sync. The other kinds, tested next, are dropped and resynchronised.
TEST(ContactActionsList, RefusedAddWaitsForTheNextReady)
{
    Fixture f;
    LogCapture log;
    // Must be set before the add, because the list asks actionsReady through this switch.
    f.list->ready = false;
    AContact* c = f.list->addUserToAdressBook(900, nullptr);
    AContactAction::Ptr add(c->firstAction());
    add->onRefused();
    EXPECT_TRUE(log.has("ZAZ::UI add contact failed"));
    EXPECT_EQ(c->firstAction(), add.get()); // still first, still marked
    EXPECT_TRUE(c->hasFlag(AContact::AddedByAction));
    EXPECT_TRUE(f.list->syncs.empty());
}

// A refused change was already applied on this side, so the action is dropped and the list asks
// for all contacts again. Each row makes one change, refuses it and expects the shared log line
// once, the kind's own line, and one sync from version 0.
TEST(ContactActionsList, RefusedChangesResyncTheWholeBook)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // get the list as their argument.
        void (*change)(RecordingList&);
        bool kept;          // the contact is still listed after the refusal
        const char* failed; // the kind's own failure line, when it has one
    };
    const Case cases[] = {
        {"delete", [](RecordingList& l) { l.removeFromAdressBook(3); }, true, "ZAZ::UI delete contact 3 failed"},
        {"favourite", [](RecordingList& l) { l.setFavorite(3, true); }, true,
         "ZAZ::UI change favorite for contact 3 failed"},
        {"save",
         [](RecordingList& l) {
             ZAZ::UI::ContactInfo r;
             r.firstName = "Z";
             l.saveContact(3, r);
         },
         true, "ZAZ::UI save contact failed"},
        {"connect",
         [](RecordingList& l) {
             // The fixture's contact has user id 0, so this row first gives it user 800. The task
             // is not the last reply, so the stored version stays 5.
             task(record(3, 800, 'A'), false)->apply(l);
             l.requestToConnect(l.findById(3));
         },
         true, "ZAZ::UI request to connect for contact 3 failed"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps the syncs and the queue of one case out of the next.
        // The log capture starts after it, so only lines from the change and its refusal are
        // counted.
        Fixture f;
        LogCapture log;
        c.change(*f.list);
        AContactAction::Ptr action(f.contact->firstAction());
        ASSERT_NE(action, nullptr) << c.what;
        action->onRefused();
        EXPECT_EQ(log.countContaining("refused by the service, resync contacts"), 1u) << c.what;
        if (c.failed) {
            EXPECT_TRUE(log.has(c.failed)) << c.what;
        }
        ASSERT_EQ(f.list->syncs.size(), 1u) << c.what;
        EXPECT_EQ(f.list->syncs[0].first, 0u) << c.what; // the whole book, not the changes since 5
        EXPECT_EQ(f.list->findById(3) != nullptr, c.kept) << c.what;
        EXPECT_EQ(f.contact->firstAction(), nullptr) << c.what;
        // Counts above all for the delete row, where the contact stays listed and must not stay
        // marked as being deleted.
        EXPECT_FALSE(f.contact->hasFlag(AContact::Deleting)) << c.what;
    }
}

// A delete waits behind a save already in the queue, and later changes are not lined up behind it
// because the contact is going away. Its reply takes the contact out of the list, and a second
// reply must do nothing but log.
TEST(ContactActionsList, DeleteAbsorbsLaterActionsAndRemovesOnReply)
{
    Fixture f;
    // The delete's reply removes the contact from the list, and the action is called once more
    // after that. This reference keeps the object alive until the test ends.
    AContact::Ptr keep(f.contact);
    f.list->saveContact(3, ZAZ::UI::ContactInfo());
    f.list->removeFromAdressBook(3);
    auto* del = f.contact->firstAction()->next;
    ASSERT_NE(dynamic_cast<ZAZ::UI::CntDelAction*>(del), nullptr);
    f.list->setFavorite(3, true);
    EXPECT_EQ(del->next, nullptr); // dropped behind the waiting delete
    EXPECT_EQ(packetHex(del),
              toHex(hex("30000000 00000000 26000000 00000000 | 08000000 00000000 0300000000000000 " Z16)));

    AContactAction::Ptr first(f.contact->firstAction());
    // Needed as well as the one on the save: onReply is called on this action twice, the second
    // time when the queue has already let go of it.
    AContactAction::Ptr heldDel(del);
    // Replies come in queue order: the save has to finish before the delete behind it is answered.
    first->onReply();
    del->onReply();
    EXPECT_EQ(f.list->findById(3), nullptr);
    EXPECT_EQ(f.list->contacts().size(), 0u);

    // Opened only now, so the count covers the late answer alone and not the replies before it.
    LogCapture log;
    del->onReply(); // a late second answer finds the action finished
    EXPECT_EQ(log.countContaining("done but already canceled"), 1u);
}

// Answering a connect request names the user, not the contact: the id field holds 0x0102, sent as
// 02 01, and not contact id 3. The answer sits in the two bytes after the command, 1 for accept
// and 0 for decline.
TEST(ContactActionsList, ApplyConnectRequestCarriesTheUserId)
{
    Fixture f;
    task(record(3, 0x0102, 'A'), false)->apply(*f.list);
    for (bool accept : {true, false}) {
        // The action is made directly and never queued, so adopt takes over the reference from new
        // and the loop frees each one.
        auto action = RefObj::Ptr<ZAZ::UI::CntApplyConnectRequestAction>::adopt(
            new ZAZ::UI::CntApplyConnectRequestAction(f.contact, f.list.get(), nullptr, 0, accept));
        EXPECT_EQ(packetHex(action.get()), toHex(hex(std::string("30000000 00000000 26000000 00000000 | 0B00") +
                                                     (accept ? "0100" : "0000") + " 00000000 0201000000000000 " Z16)));
    }
}

// A temporary contact is not among the listed ones, yet its queued action points to it and works
// for the list. Destroying the list must cancel that action too.
TEST(ContactActionsList, ActionOfATemporaryContactIsCancelledWithTheList)
{
    Fixture f;
    f.list->ready = false;
    AContact* tmp = f.list->needForUser(0x0203);
    f.list->applyConnectRequest(tmp, true);
    AContactAction::Ptr action(tmp->firstAction());
    ASSERT_NE(action, nullptr);
    // Drops the fixture's reference and so destroys the list. From here on the fixture's contact
    // pointer must not be used, while the temporary and its action live on through the references
    // held here.
    f.list = nullptr;
    EXPECT_EQ(action->contact(), nullptr); // cancelled: nothing reaches back into the list
    EXPECT_EQ(tmp->firstAction(), nullptr);
    // needForUser handed out a reference, which the caller has to give back.
    tmp->release();
}

// Repeats the command numbers as literals, so an accidental edit of the table fails here.
// Favourite has two rows because on and off are separate commands, 5 and 6.
TEST(ContactActionsTable, RowsKeepTheirCommands)
{
    using ZAZ::UI::kContactActions;
    const struct {
        const char* row;
        uint16_t command;
    } expected[] = {
        {"CntFavoriteAction", 5},
        {"CntFavoriteAction", 6},
        {"CntAddAction", 7},
        {"CntDelAction", 8},
        {"CntSaveAction", 9},
        {"CntRequestToConnectAction", 10},
        {"CntApplyConnectRequestAction", 11},
    };
    // The loop indexes both arrays with one counter, so differing sizes must stop the test before
    // it reads past an end.
    ASSERT_EQ(std::size(kContactActions), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kContactActions[i].row, expected[i].row) << i;
        EXPECT_EQ(ZAZ::UI::wire(kContactActions[i].command), expected[i].command) << expected[i].row;
    }
    // Each action's contact command goes out as a request of its own name.
    const char* const requests[] = {"CntFavoriteRequest", "CntFavoriteRequest",  "CntAddRequest",
                                    "CntDelRequest",      "CntSaveRequest",      "CntRequestToConnect",
                                    "CntApplyConnectRequest"};
    ASSERT_EQ(std::size(requests), std::size(kContactActions));
    for (size_t i = 0; i < std::size(requests); ++i) EXPECT_STREQ(kContactActions[i].request, requests[i]) << i;
}

TEST(ContactActionsTable, EachActionSendsItsOwnRequestClass)
{
    using namespace ZAZ::UI;
    // These checks run at compile time: an action tied to the wrong request class stops the build,
    // not just this test.
    static_assert(std::is_same_v<CntFavoriteAction::Request, CntFavoriteRequest>);
    static_assert(std::is_same_v<CntAddAction::Request, CntAddRequest>);
    static_assert(std::is_same_v<CntDelAction::Request, CntDelRequest>);
    static_assert(std::is_same_v<CntSaveAction::Request, CntSaveRequest>);
    static_assert(std::is_same_v<CntRequestToConnectAction::Request, CntRequestToConnectRequest>);
    static_assert(std::is_same_v<CntApplyConnectRequestAction::Request, CntApplyConnectRequestRequest>);
    static_assert(std::is_base_of_v<CntActionRequest, CntAddRequest> && std::is_base_of_v<ZAZRequest, CntAddRequest>);
    // The six classes are distinct, each under the request name of its row.
    const char* const names[] = {CntFavoriteRequest::kName,         CntAddRequest::kName,
                                 CntDelRequest::kName,              CntSaveRequest::kName,
                                 CntRequestToConnectRequest::kName, CntApplyConnectRequestRequest::kName};
    // The last two names are shorter than their classes: CntRequestToConnectRequest goes out as
    // CntRequestToConnect, and CntApplyConnectRequestRequest as CntApplyConnectRequest.
    const char* const expected[] = {"CntFavoriteRequest", "CntAddRequest",       "CntDelRequest",
                                    "CntSaveRequest",     "CntRequestToConnect", "CntApplyConnectRequest"};
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_STREQ(names[i], expected[i]) << i;
}

TEST(ContactActionsTable, EachRowSendsItsCommandUnderItsName)
{
    using namespace ZAZ::UI;
    using Make = AContactAction* (*)(Fixture&);
    // The order must follow kContactActions row by row, since one index picks both the maker and
    // the expected row. The first two differ only in the value: true must give command 5 and false
    // command 6.
    const Make makers[] = {
        [](Fixture& f) -> AContactAction* { return new CntFavoriteAction(f.contact, f.list.get(), nullptr, 0, true); },
        [](Fixture& f) -> AContactAction* { return new CntFavoriteAction(f.contact, f.list.get(), nullptr, 0, false); },
        [](Fixture& f) -> AContactAction* { return new CntAddAction(f.contact, f.list.get(), nullptr, 0, true); },
        [](Fixture& f) -> AContactAction* { return new CntDelAction(f.contact, f.list.get(), nullptr, 0); },
        [](Fixture& f) -> AContactAction* {
            // This local lets go of the record when the lambda returns, and makePacket runs later,
            // so the save has to rely on what it keeps itself.
            auto record = ContactInfo::Ptr::adopt(new ContactInfo());
            return new CntSaveAction(f.contact, f.list.get(), nullptr, 0, record.get());
        },
        [](Fixture& f) -> AContactAction* {
            return new CntRequestToConnectAction(f.contact, f.list.get(), nullptr, 0);
        },
        [](Fixture& f) -> AContactAction* {
            return new CntApplyConnectRequestAction(f.contact, f.list.get(), nullptr, 0, true);
        },
    };
    ASSERT_EQ(std::size(makers), std::size(kContactActions));
    for (size_t i = 0; i < std::size(makers); ++i) {
        const ContactActionRow& row = kContactActions[i];
        // Declared before the action so that it is destroyed after it, and the list and contact
        // outlive the action made for them.
        Fixture f;
        auto action = AContactAction::Ptr::adopt(makers[i](f));
        EXPECT_STREQ(action->requestName(), row.request) << i;
        UCP::PKT::KVPacket* p = action->makePacket(0);
        ASSERT_NE(p, nullptr) << row.row;
        // The next check reads bytes 16 and 17, so at least 18 are needed.
        ASSERT_GE(p->length(), 18u) << row.row;
        // Puts the little-endian command together from its two bytes: 0B 00 gives 11.
        EXPECT_EQ(uint16_t(p->data()[16] | (p->data()[17] << 8)), wire(row.command)) << row.row;
        p->release();
    }
}

// Actions can be made without a value and given one later, which must have the same effect on the
// contact. The second concern is applyPending, which lays the waiting value over a record arriving
// from the service, so an update does not undo what is already shown.
TEST(ContactActionsList, ValuesAreSetAfterMakingAndKeptOnIncomingRecords)
{
    using namespace ZAZ::UI;
    Fixture f;
    f.contact->abInfo.flags = 0;
    auto fav = RefObj::Ptr<CntFavoriteAction>::adopt(new CntFavoriteAction(f.contact, f.list.get(), nullptr, 0));
    EXPECT_FALSE(f.contact->abInfo.isFavorite()) << "made without a value";
    fav->setFavorite(true);
    EXPECT_TRUE(f.contact->abInfo.isFavorite());
    EXPECT_TRUE(f.contact->hasFlag(AContact::Favorite));
    ContactInfo incoming;
    incoming.id = 3;
    fav->applyPending(incoming);
    EXPECT_TRUE(incoming.isFavorite());
    auto clear = RefObj::Ptr<CntFavoriteAction>::adopt(new CntFavoriteAction(f.contact, f.list.get(), nullptr, 0));
    clear->setFavorite(false);
    // Absorbing takes over the later action's value, so the favourite that was on now says off.
    EXPECT_TRUE(fav->absorb(clear.get()));
    EXPECT_FALSE(fav->favorite());

    auto save = RefObj::Ptr<CntSaveAction>::adopt(new CntSaveAction(f.contact, f.list.get(), nullptr, 0));
    EXPECT_EQ(save->record(), nullptr);
    auto record = ContactInfo::Ptr::adopt(new ContactInfo());
    // Differs from the contact's id 3 on purpose, so the checks below can tell which way the id is
    // copied.
    record->id = 99;
    record->firstName = "Saved";
    // Copies the fields to the contact but leaves its id alone, as the contact is filed under 3.
    save->setRecord(record.get());
    EXPECT_EQ(f.contact->abInfo.firstName, "Saved");
    EXPECT_EQ(f.contact->abInfo.id, 3u) << "the id is not copied";
    ContactInfo arriving;
    arriving.id = 3;
    arriving.firstName = "Server";
    save->applyPending(arriving);
    EXPECT_EQ(arriving.firstName, "Saved");
    EXPECT_EQ(arriving.id, 99u) << "the held record goes over the incoming one, id included";
    // A save does not take in a favourite, which is why the first test finds the favourite queued
    // behind the save.
    EXPECT_FALSE(save->absorb(fav.get()));
}

TEST(ContactActionsList, MakingAndDestroyingAreLoggedWithOrWithoutAClient)
{
    using namespace ZAZ::UI;
    Fixture f;
    LogCapture log;
    auto* action = new CntDelAction(f.contact, f.list.get(), nullptr, 0);
    // Kept only to print the address. The action is destroyed by the release below, so this
    // pointer must never be followed.
    const void* at = action;
    action->release();
    // The number after the contact's address is its id, 3 in this fixture.
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI::CntDelAction[%p]::AContactAction(%p:3)", at,
                                      static_cast<void*>(f.contact))));
    EXPECT_TRUE(log.has(0x20000, Utils::format("ZAZ::UI::CntDelAction[%p]::~AContactAction()", at)));
}
