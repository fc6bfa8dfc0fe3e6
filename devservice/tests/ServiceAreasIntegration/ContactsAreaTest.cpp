// The chat server's address books over loopback TLS: synchronisation by version (split over
// several answers), the contact commands, refusals and persistence.
#include "AreaTestSupport.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Roster.h"

namespace {

using namespace AreaTest;
using DevService::Chat::ContactRecord;
using DevService::Chat::Contacts;

// The tests drive the address book from two sides: contactCmd() sends requests as a client, while
// svc.chat->contacts() changes or inspects the same book inside the process. The id at packet
// offset 24 depends on the command: a contact, a book version, a group or a user. Answers of type
// 1 carry their entries from offset 16, whereas pushes of type 38 have a 32-byte fixed part first
// and carry them from 48. Requests are read to their final answer before the book is inspected, so
// the change has been made by then.
constexpr uint32_t kContactCmd = 38;

std::string contactCmd(uint32_t rid, uint16_t command, uint64_t id, const Body& body = {})
{
    Request r(kContactCmd, 32, command);
    r.at(24, le64(id));
    r.body = body;
    return r.bytes(rid);
}

// A contact is sent as a group with id 93, so counting the group openers counts contacts without
// counting their fields.
size_t records(const std::vector<Entry>& es)
{
    return groups(es, 93);
}

// The id stays at its default, which makes put() add a new contact and return its id. A caller
// that sets the id replaces that contact instead.
ContactRecord named(const std::string& first, uint64_t user = 0)
{
    ContactRecord r;
    r.firstName = first;
    r.userId = user;
    return r;
}

TEST(ContactsArea, SyncInThreeAnswersCarriesTheVersionOnlyInTheLastThenSendsOnlyChanges)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    Contacts& book = svc.chat->contacts();
    uint64_t ids[5];
    for (int i = 0; i < 5; ++i) ids[i] = book.put(alice, named("c" + std::to_string(i)));
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    // Five contacts spread over three answers show where the markers go: 103 only in the first, 13
    // and the final bit only in the last. A client that stops early therefore has no version to
    // store.
    book.knobs().split(Contacts::Sync, 3);
    a.write(contactCmd(7, Contacts::Sync, 0));
    const auto parts = answers(a, 7);
    ASSERT_EQ(parts.size(), 3u);
    size_t total = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto es = entries(parts[i], 16);
        EXPECT_EQ(typeOf(parts[i]), 1u);
        EXPECT_EQ(find(es, 103) != nullptr, i == 0) << "the whole book is announced first";
        EXPECT_EQ(find(es, 13) != nullptr, i == 2) << "the version comes with the last";
        EXPECT_EQ((flagsOf(parts[i]) & 2) != 0, i == 2);
        // How many contacts an answer holds is left open; only the sum has to be 5.
        total += records(es);
    }
    EXPECT_EQ(total, 5u);
    const uint64_t version = find(entries(parts[2], 16), 13)->num();
    EXPECT_EQ(version, book.version(alice));

    // One removal and one rename after the stored version must give exactly one 104 entry and one
    // record, with the three untouched contacts left out.
    book.remove(alice, ids[1]);
    ContactRecord changed = named("renamed");
    // With the existing id set, put() renames ids[3] rather than adding a sixth contact.
    changed.id = ids[3];
    book.put(alice, changed);
    // The version received last goes back as the id, and the answer holds what changed since. It
    // arrives in one piece without the split being reset.
    a.write(contactCmd(8, Contacts::Sync, version));
    const auto delta = answers(a, 8);
    ASSERT_EQ(delta.size(), 1u);
    const auto es = entries(delta[0], 16);
    EXPECT_EQ(find(es, 103), nullptr);
    ASSERT_NE(find(es, 104), nullptr);
    EXPECT_EQ(find(es, 104)->num(), ids[1]);
    EXPECT_EQ(records(es), 1u);
    EXPECT_EQ(str(find(es, 8)), "renamed");
    EXPECT_EQ(find(es, 13)->num(), book.version(alice));
}

TEST(ContactsArea, CommandsChangeTheBookAndRefusalsCarryTheirErrorFlag)
{
    TempDir dir;
    // Bob's id is fetched from a service of its own, which is destroyed when the lambda returns
    // and so has let go of the directory before the next one opens it.
    const uint64_t bobId = [&] {
        Service svc(dir.path);
        return svc.id("bob");
    }();
    uint64_t added = 0;
    {
        Service svc(dir.path);
        const uint64_t alice = svc.id("alice");
        ChatClient a(svc.server);
        a.login("/chat", "alice", svc.token("alice"));

        a.write(contactCmd(2, Contacts::Add, 0, Body().u64(65, bobId)));
        auto ok = answers(a, 2);
        ASSERT_EQ(ok.size(), 1u);
        ASSERT_NE(find(entries(ok[0], 16), 4), nullptr);
        // Entry 4 of the answer is the id given to the new contact; the later commands and the
        // check after the restart use it.
        added = find(entries(ok[0], 16), 4)->num();
        auto rec = svc.chat->contacts().find(alice, added);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->userId, bobId);

        a.write(contactCmd(3, Contacts::FavoriteOn, added));
        EXPECT_EQ(typeOf(answers(a, 3).at(0)), 1u);
        EXPECT_EQ(svc.chat->contacts().find(alice, added)->flags & Contacts::kFavorite, Contacts::kFavorite);

        // The telephone number is nested: the group 71 encloses entry 98, and close() has to end
        // it before the body is sent.
        const Body saved = Body().u32(56, 1).str(8, "Robert").open(71).str(98, "+15550001").close();
        a.write(contactCmd(4, Contacts::Save, added, saved));
        EXPECT_EQ(typeOf(answers(a, 4).at(0)), 1u);
        // find() is called again after the save, as rec still holds what was read before it.
        rec = svc.chat->contacts().find(alice, added);
        EXPECT_EQ(rec->firstName, "Robert");
        EXPECT_EQ(rec->phones, std::vector<std::string>{"+15550001"});

        // Refused with and without the service flag (header bit 16).
        for (bool flag : {true, false}) {
            // The refusal is armed anew on each pass. Request id 5 can be used twice because
            // answers() has read the first exchange to its final packet.
            svc.chat->contacts().knobs().refuse(Contacts::Delete, 1, 403, "no", flag);
            a.write(contactCmd(5, Contacts::Delete, added));
            const auto err = answers(a, 5);
            ASSERT_EQ(err.size(), 1u);
            EXPECT_EQ(typeOf(err[0]), 2u);
            EXPECT_EQ((get32(err[0], 4) & 0x10000) != 0, flag);
        }
        EXPECT_TRUE(svc.chat->contacts().find(alice, added)) << "a refused delete keeps the contact";

        a.write(contactCmd(6, Contacts::ApplyConnect, bobId));
        // The answer is read although nothing is checked in it, so that the command is done before
        // the next one is sent.
        answers(a, 6);
        // Ready goes out with request id 0 and nothing waits for it. The answer to request 9 then
        // shows that the connection still works.
        a.write(contactCmd(0, Contacts::Ready, alice));
        a.write(contactCmd(9, Contacts::Delete, 999));
        EXPECT_EQ(typeOf(answers(a, 9).at(0)), 2u) << "no answer to 12; an unknown contact is refused";
    }
    Service again(dir.path);
    const uint64_t alice = again.id("alice");
    auto kept = again.chat->contacts().find(alice, added);
    ASSERT_TRUE(kept) << "the book outlives a restart";
    EXPECT_EQ(kept->firstName, "Robert");
    EXPECT_EQ(again.chat->contacts().connects(alice), (std::vector<std::pair<uint64_t, bool>>{{bobId, false}}));
}

// The book holds Dana without a user, Carol linked to her user, and Zed without a user but with
// Bob's number. A suggestion is dropped when the book has that name, number or user, yet Zed's
// entry must not hide Bob. No access setting is written here and Bob is found by name; the next
// test stores one that hides him.
TEST(ContactsArea, SuggestionsLeaveOutTheCallersBookAndPushesReachTheOwner)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ContactRecord dana = named("Dana");
    // The numbers are stored with spaces and searched without them, so the comparison must not
    // depend on the spacing.
    dana.phones = {"+1 555 0100"};
    svc.chat->contacts().put(alice, dana);
    ContactRecord carol = named("Carol", svc.id("carol"));
    carol.phones = {"+1 555 0103"};
    svc.chat->contacts().put(alice, carol);
    // A telephone contact that shares Bob's number: Bob himself is not in the book.
    ContactRecord zed = named("Zed");
    zed.phones = {"+1 555 0102"};
    svc.chat->contacts().put(alice, zed);
    svc.chat->setUserAccess(svc.id("bob"), uint64_t{1000} << 32);
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    // The book's own entries are on the client already: none comes back as a suggestion.
    const struct {
        const char* what;
        uint32_t key;
        const char* value;
        uint64_t user;          // the one record's user, 0: no record
        const char* numberOnly; // the one record of the number alone, or null
    } cases[] = {
        {"a name of the book", 15, "DAN", 0, nullptr},
        {"a name of the book and a service user", 15, "CAROL", 0, nullptr},
        {"a telephone contact's number", 71, "+15550100", 0, nullptr},
        {"the number of a user in the book", 71, "+15550103", 0, nullptr},
        {"the number of a user outside the book", 71, "+15550102", svc.id("bob"), nullptr},
        {"the name of a user outside the book", 15, "BOB", svc.id("bob"), nullptr},
        {"a name too short to look users up by", 15, "BO", 0, nullptr},
        {"a number of no user nor of the book", 71, "+12125550199", 0, "12125550199"},
    };
    uint32_t rid = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a.write(contactCmd(++rid, Contacts::Suggest, 0, Body().str(c.key, c.value)));
        const auto es = entries(answers(a, rid).at(0), 16);
        // A case expects one record if it names a user or a bare number, and none otherwise.
        EXPECT_EQ(records(es), c.user || c.numberOnly ? 1u : 0u);
        if (c.user) {
            // For a user the entry 26 is present with the value 0; for a bare number it is missing
            // altogether. The two forms are checked separately for that reason.
            EXPECT_EQ(find(es, 26)->num(), 0u) << "no address-book id";
            EXPECT_EQ(find(es, 65)->num(), c.user);
            EXPECT_EQ(str(find(es, 8)), "Bob");
            EXPECT_EQ(find(es, 95)->num(), uint64_t{1000} << 32) << "the access word";
        }
        if (c.numberOnly) {
            EXPECT_EQ(find(es, 26), nullptr) << "no address-book id";
            EXPECT_EQ(find(es, 65), nullptr) << "no user";
            EXPECT_EQ(find(es, 8), nullptr) << "no name";
            // The searched +12125550199 comes back twice: as digits alone in 92 and with the plus
            // sign in 98.
            EXPECT_EQ(str(find(es, 92)), c.numberOnly);
            EXPECT_EQ(str(find(es, 98)), std::string("+") + c.numberOnly);
            EXPECT_EQ(str(find(es, 97)), "US");
        }
    }

    DevService::Chat::RosterGroup team, other;
    team.id = 7;
    other.id = 8;
    svc.chat->roster().putGroup(team);
    svc.chat->roster().putGroup(other);
    // Alice and Bob are both in group 7, which gives two records, while group 8 has Bob alone, so
    // Alice's request for it must be refused.
    svc.chat->roster().addMember(7, alice);
    svc.chat->roster().addMember(7, svc.id("bob"));
    svc.chat->roster().addMember(8, svc.id("bob"));
    a.write(contactCmd(4, Contacts::LoadGroup, 7));
    EXPECT_EQ(records(entries(answers(a, 4).at(0), 16)), 2u);
    a.write(contactCmd(5, Contacts::LoadGroup, 8));
    EXPECT_EQ(typeOf(answers(a, 5).at(0)), 2u) << "only a member learns a group's members";
    a.kept.clear(); // the roster pushes of the new groups

    // The changed records and the removed ids travel in one push: 42 is a removed id and comes
    // back as entry 104.
    svc.chat->contacts().pushRecords(alice, {named("Pushed")}, {42});
    auto push = a.take(kContactCmd);
    ASSERT_TRUE(push);
    EXPECT_EQ(get32(*push, 16) & 0xFFFF, 4u);
    const auto es = entries(*push, 48);
    EXPECT_EQ(find(es, 104)->num(), 42u);
    EXPECT_EQ(find(es, 13), nullptr) << "a push without a version";

    svc.chat->contacts().pushSuggested(alice, 77, {{1, 2}, {3}});
    auto list = a.take(kContactCmd);
    ASSERT_TRUE(list);
    EXPECT_EQ(get32(*list, 16) & 0xFFFF, 12u);
    EXPECT_EQ(get64(*list, 24), 77u);
    const auto listEntries = entries(*list, 48);
    const auto lists = all(listEntries, 152);
    ASSERT_EQ(lists.size(), 2u);
    // Each list is one entry 152 with its ids packed as 8 little-endian bytes, so the list {1, 2}
    // is a value of 16 bytes.
    EXPECT_EQ(lists[0]->value, le64(1) + le64(2));
}

TEST(ContactsArea, ATextFindsTheAccountsWhoseFindByNameIsEverybody)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    // Returns the user ids (entry 65) suggested for a text, in the order of the answer.
    auto suggested = [&](uint32_t rid, const char* text) {
        a.write(contactCmd(rid, Contacts::Suggest, 0, Body().str(15, text)));
        std::vector<uint64_t> users;
        const auto es = entries(answers(a, rid).at(0), 16);
        for (const Entry* user : all(es, 65)) users.push_back(user->num());
        return users;
    };
    // Bob's account keeps "Contacts and Community"; Carol's "Everybody".
    DevService::Store& store = svc.server.store();
    // Creating the table only if it is absent lets the inserts below work whether or not the
    // service has made it.
    store.execScript("CREATE TABLE IF NOT EXISTS webapi_access_controls(id INTEGER PRIMARY KEY, json TEXT NOT NULL);");
    // The setting is reached in two steps: chat_accounts ties the user to a subscription, and that
    // subscription's number is the id of the row with the JSON. Both rows must carry the same
    // number, 9002 for Bob and 9003 for Carol.
    store.exec("INSERT INTO chat_accounts(subscription_id, user_id) VALUES(9002, ?)", {int64_t(svc.id("bob"))});
    store.exec("INSERT INTO chat_accounts(subscription_id, user_id) VALUES(9003, ?)", {int64_t(svc.id("carol"))});
    store.exec(R"(INSERT INTO webapi_access_controls(id, json) VALUES(9002, '{"summary":{"find_by_name":"contacts"}}'))");
    store.exec(R"(INSERT INTO webapi_access_controls(id, json) VALUES(9003, '{"summary":{"find_by_name":"allow"}}'))");

    const struct {
        const char* text;
        std::vector<uint64_t> users;
    } cases[] = {
        {"car", {svc.id("carol")}},                 // part of a first name, any case
        {"DEMO", {svc.id("carol")}},                // the caller and Bob are left out
        {"bob", {}},                                // findable by his contacts only
        {"ca", {}},                                 // too short to search
        {"zzz", {}},
    };
    uint32_t rid = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(suggested(++rid, c.text), c.users);
    }
    a.write(contactCmd(++rid, Contacts::Suggest, 0, Body().str(15, "carol")));
    const auto es = entries(answers(a, rid).at(0), 16);
    EXPECT_EQ(str(find(es, 8)), "Carol");
    EXPECT_EQ(str(find(es, 9)), "Demo");
    EXPECT_EQ(find(es, 26)->num(), 0u) << "no address-book id";

    // Once Carol is in Alice's book her name is the book's own entry.
    svc.chat->contacts().put(alice, named("Carol", svc.id("carol")));
    // The same text that found Carol above now finds nobody, because the new contact is linked to
    // her user.
    EXPECT_EQ(suggested(++rid, "carol"), std::vector<uint64_t>{});
}

} // namespace
