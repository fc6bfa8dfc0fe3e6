/*
 * Exercises the list of profile cards at two levels: the controller, which mixes real cards with
 * placeholders and edits them by shown index, and the store beneath it, which fetches, caches and
 * saves them. Requests go to a scripted transport and time is a manual clock, so a test answers a
 * request itself and then advances the clock to reach a retry or a cache expiry. Lists are
 * compared as short strings of memo texts, with "+" and "_" for placeholders. A helper request is
 * answered as the latest one sent, so the order of sending and answering matters.
 */
#include "TKD/ManualScheduler.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentStore.h"
#include "UiSupport/UiFixture.h"

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;
using Mode = UserGeneratedContentAccessMode;
using Kind = UserGeneratedContent::Kind;

namespace {

// %1 is the memo text and %2 the alignment, filled by number and not by position. The text goes in
// without JSON escaping, so the memos used here have to stay plain words.
const char* kMemo = R"({"type":"memo","alignment":"%2","caption":"","memo":"%1"})";

// Gives each test an owner with user id 7, a store that reads the fixture's clock, and controllers
// already filled through a real pull. Cards are told apart by their memo, so each helper card
// carries a short one.
class CardsTest : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Static because the faked function returns a pointer into this string, which has to
        // outlive every call. It also lets the lambda use the string without a capture.
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        // Cache age is measured with the manual clock, so advancing it is enough to make an entry
        // expire.
        UserGeneratedContentStore::of(ctx()).now = [this] { return clock().now(); };
        TKD::Zaz::ZazContact::SyntheticFields fields;
        fields.userId = 7;
        owner = TKD::Zaz::ZazContact::synthetic(ctx(), fields);
    }
    static UserGeneratedContent::Ptr half(const char* memo)
    {
        return UserGeneratedContent::memo(A::halfWidth, {"", memo});
    }
    static UserGeneratedContent::Ptr full(const char* memo)
    {
        return UserGeneratedContent::memo(A::fullWidth, {"", memo});
    }
    // The cards' memos, placeholders as "+" (new card) and "_" (empty).
    static std::string names(const UgcList& cards)
    {
        std::string out;
        for (const auto& c : cards) {
            if (c->kind() == Kind::newCard)
                out += "+";
            else if (c->kind() == Kind::empty)
                out += "_";
            else
                out += c->memoValue().memo.toStdString();
        }
        return out;
    }
    // A read-write controller whose real cards are these, as a pull gave them.
    std::unique_ptr<UserGeneratedContentController> controller(const UgcList& cards, Mode mode = Mode::readWrite)
    {
        auto c = std::make_unique<UserGeneratedContentController>(ctx(), mode, owner);
        // A persona of its own, so that the store's cache does not answer.
        auto pulled = c->pullContents(++m_persona);
        // Answers the newest request, so it has to follow the pull directly, before anything else
        // is sent.
        answerContents(cards);
        EXPECT_TRUE(pulled->done());
        return c;
    }
    void answerContents(const UgcList& cards)
    {
        std::string items;
        for (const auto& c : cards)
            items += (items.empty() ? "" : ",") +
                     QString(kMemo).arg(c->memoValue().memo, alignmentText(c->alignment())).toStdString();
        // Cards read back are new objects; the test keeps its own by memo.
        http().sent.back()->answer(200, R"({"retcode":0,"external_configuration":{"configuration":{"contents":[)" +
                                            items + "]}}}");
    }
    size_t requests(const char* method) const
    {
        size_t n = 0;
        // Only reads the list; the cast is there because http() cannot be called on a const
        // fixture.
        for (const auto& s : const_cast<CardsTest*>(this)->http().sent)
            if (s->request.method == method) ++n;
        return n;
    }

    std::shared_ptr<TKD::Zaz::ZazContact> owner;

private:
    // Raised before each pull, so the first controller of a test uses 101 and the next 102. The
    // low ids that tests pass themselves do not meet these.
    int64_t m_persona = 100;
};

} // namespace

TEST_F(CardsTest, FillersTakeTheFreeRightHalfOfARow)
{
    // A half card in the left half leaves the right half free when the next card is full width or
    // the list ends. For [half A, full B], B needs a row of its own, so the filler stands between
    // them: "A+B". The filler is a new-card tile in readWrite and an empty one in the other two
    // modes. An empty list has no row and gets no filler.
    struct Case {
        UgcList cards;
        Mode mode;
        const char* shown;
    } cases[] = {
        {{half("A")}, Mode::readWrite, "A+"},
        {{half("A"), full("B")}, Mode::readWrite, "A+B"},
        {{half("A"), half("B"), full("C")}, Mode::readWrite, "ABC"},
        {{full("A"), half("B")}, Mode::readWrite, "AB+"},
        {{}, Mode::readWrite, ""},
        {{half("A"), full("B")}, Mode::readOnly, "A_B"},
        {{half("A"), half("B"), half("C")}, Mode::preview, "ABC_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(UserGeneratedContentController::fillEmptySpots(c.cards, c.mode, owner)), c.shown) << c.shown;
    // Nineteen full cards and one half card make twenty, the most a list holds. The half card
    // still leaves a gap, but no further card may be added, so even readWrite fills it with the
    // empty tile.
    UgcList twenty;
    for (int i = 0; i < 19; ++i) twenty.push_back(full("F"));
    twenty.push_back(half("H"));
    EXPECT_EQ(names(UserGeneratedContentController::fillEmptySpots(twenty, Mode::readWrite, owner)).back(), '_');
}

// Callers pass indexes of the shown list, placeholders included, while the edits land in the
// internal list, which holds real cards only. The result of a move is again a shown index,
// computed after the placeholders were laid out anew.
TEST_F(CardsTest, MovesUpdatesAndDeletesWorkOnShownIndexes)
{
    // Shown [A, +, C, D, +]: D onto the first placeholder.
    auto c = controller({half("A"), full("C"), half("D")});
    ASSERT_EQ(names(c->contents()), "A+CD+");
    // Shown index 3 is D, and index 1 is the gap beside A. D fills that gap, so the internal order
    // becomes A, D, C and no placeholder is left in the first row.
    EXPECT_EQ(c->moveUserGeneratedContent(3, 1), 1);
    EXPECT_EQ(names(c->internalContents()), "ADC");
    EXPECT_TRUE(c->updated());

    auto d = controller({half("A"), half("B"), full("C")});
    EXPECT_EQ(d->moveUserGeneratedContent(2, 0), 0);
    EXPECT_EQ(names(d->internalContents()), "CAB");
    auto e = controller({half("A"), half("B"), full("C")});
    // The result is not the requested 2: B now stands alone before the full card C, so a filler
    // appears after it and pushes A from internal index 2 to shown index 3.
    EXPECT_EQ(e->moveUserGeneratedContent(0, 2), 3); // shown [B, +, C, A, +]
    EXPECT_EQ(names(e->internalContents()), "BCA");
    // A move onto itself and a target outside the list both give -1.
    EXPECT_EQ(e->moveUserGeneratedContent(1, 1), -1);
    EXPECT_EQ(e->moveUserGeneratedContent(0, 9), -1);

    auto f = controller({half("A")});
    auto added = half("N");
    // Index 1 is the placeholder beside A, so the update adds the card there instead of replacing
    // one.
    EXPECT_EQ(f->updateUserGeneratedContent(added, 1), 1);
    EXPECT_EQ(names(f->internalContents()), "AN");
    EXPECT_EQ(f->contents()[1], added) << "found by identity";

    auto g = controller({half("A")});
    // The shown list is [A, +]: -1 and 2 are outside it and 1 is the placeholder. None of them
    // deletes anything or marks the list as updated.
    for (int index : {-1, 2, 1}) EXPECT_FALSE(g->deleteUserGeneratedContent(index)) << index;
    EXPECT_FALSE(g->updated());
    EXPECT_TRUE(g->deleteUserGeneratedContent(0));
    EXPECT_EQ(names(g->contents()), "");

    UgcList many;
    for (int i = 0; i < 20; ++i) many.push_back(full("F"));
    auto h = controller(many);
    // The list is already at its limit of twenty, so the card is dropped without an exception and
    // the list does not count as changed.
    h->addUserGeneratedContent(half("X"));
    EXPECT_EQ(h->internalContents().size(), 20u);
    EXPECT_FALSE(h->updated());
}

TEST_F(CardsTest, ReadOnlyControllersRefuseChangesAndAnUnchangedListIsNotSent)
{
    auto c = controller({half("A")}, Mode::readOnly);
    EXPECT_THROW(c->addUserGeneratedContent(half("B")), std::logic_error);
    EXPECT_THROW(c->deleteUserGeneratedContent(0), std::logic_error);
    EXPECT_THROW(c->moveUserGeneratedContent(0, 1), std::logic_error);
    try {
        c->updateUserGeneratedContent(half("B"), 0);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Method is allowed only for readWrite accessMode.");
    }
    auto w = controller({half("A")});
    const size_t before = http().sent.size();
    // Nothing was edited since the pull, so the push is done at once with the value false and
    // sends no request.
    auto pushed = w->pushContents(1);
    ASSERT_TRUE(pushed->done());
    EXPECT_FALSE(*pushed->value());
    EXPECT_EQ(http().sent.size(), before);
}

TEST_F(CardsTest, AFailedPullRetriesAtFiveTenTwentyFortySecondsAndThenRefusesToPush)
{
    auto c = std::make_unique<UserGeneratedContentController>(ctx(), Mode::readWrite, owner);
    auto pulled = c->pullContents(1);
    // Milliseconds from each failure to the next attempt. The loop checks both sides of every
    // wait: nothing is sent at one millisecond less, and exactly one request once the last
    // millisecond has passed.
    const uint64_t waits[] = {5000, 10000, 20000, 40000};
    for (uint64_t wait : waits) {
        const size_t sent = http().sent.size();
        http().sent.back()->answer(500, R"({"retcode":1})");
        clock().advance(wait - 1);
        EXPECT_EQ(http().sent.size(), sent) << wait;
        clock().advance(1);
        ASSERT_EQ(http().sent.size(), sent + 1) << wait;
    }
    // The first attempt plus one after each of the four waits.
    EXPECT_EQ(requests("GET"), 5u);
    http().sent.back()->answer(500, R"({"retcode":1})");
    // The caller's result is finished only here, after the fifth failure; until then the pull is
    // still running.
    ASSERT_TRUE(pulled->done());
    EXPECT_TRUE(c->pullFailed());
    clock().advance(100000);
    EXPECT_EQ(requests("GET"), 5u) << "five runs at most";

    // The empty list on show was never read: its save would wipe the stored cards.
    c->addUserGeneratedContent(half("X"));
    auto pushed = c->pushContents(1);
    ASSERT_TRUE(pushed->done());
    EXPECT_FALSE(*pushed->value());
    EXPECT_EQ(requests("PUT"), 0u);

    // A later pull that succeeds lifts the refusal, and the push after it sends the list.
    auto again = c->pullContents(1);
    answerContents({half("A")});
    EXPECT_FALSE(c->pullFailed());
    c->addUserGeneratedContent(half("X"));
    c->pushContents(1);
    EXPECT_EQ(requests("PUT"), 1u);
}

TEST_F(CardsTest, DisposingStopsTheRetriesOfThePullOfTheGivenPersona)
{
    // The profile editor pulls with the persona's own id, which need not be the selected one.
    auto c = std::make_unique<UserGeneratedContentController>(ctx(), Mode::readWrite, owner);
    auto pulled = c->pullContents(31);
    http().sent.back()->answer(500, R"({"retcode":1})");
    ASSERT_EQ(requests("GET"), 1u);
    c->dispose();
    clock().advance(100000);
    EXPECT_EQ(requests("GET"), 1u) << "no retry after the page went away";
    // Disposing also finishes the waiting result, although no cards ever came, so nobody is left
    // waiting for it.
    EXPECT_TRUE(pulled->done());
}

TEST_F(CardsTest, FetchesAreCachedFourHoursJoinedWhileRunningAndKeyedByPersonaAndUser)
{
    UserGeneratedContentStore& store = UserGeneratedContentStore::of(ctx());
    auto first = store.fetch(owner, 1);
    // Joins the request that is still running for persona 1, so the one answer below finishes both
    // results. Persona 2 has a request of its own.
    auto second = store.fetch(owner, 1);
    auto other = store.fetch(owner, 2);
    ASSERT_EQ(requests("GET"), 2u) << "one per persona";
    EXPECT_TRUE(http().sent[0]->request.url.contains("/subscriptions/7/"));
    http().sent[0]->answer(200, R"({"external_configuration":{"configuration":{"contents":[)" +
                                    QString(kMemo).arg("one", "half_width").toStdString() + "]}}}");
    ASSERT_TRUE(second->done());
    EXPECT_EQ(names(*second->value()), "one");
    EXPECT_FALSE(other->done()) << "another persona's cards are not these";
    http().sent[1]->answer(200, R"({"external_configuration":{"configuration":{"contents":[]}}})");
    EXPECT_TRUE(other->value()->empty());
    // One millisecond before the end of its life the entry still answers at once. The next
    // millisecond expires it, and the fetch then needs a third request.
    clock().advance(UserGeneratedContentStore::kAliveMs - 1);
    EXPECT_TRUE(store.fetch(owner, 1)->done());
    EXPECT_EQ(requests("GET"), 2u);
    clock().advance(1);
    EXPECT_FALSE(store.fetch(owner, 1)->done());
    EXPECT_EQ(requests("GET"), 3u);
}

TEST_F(CardsTest, ASaveDeletesOrphanedFilesAndAFailedSaveRestoresTheCache)
{
    UserGeneratedContentStore& store = UserGeneratedContentStore::of(ctx());
    auto fetched = store.fetch(owner, 1);
    http().sent.back()->answer(
        200,
        R"({"external_configuration":{"configuration":{"contents":[{"type":"documents","document_files":[{"id":"f1","url":"https://s/f1"},{"id":"f2","url":"https://s/f2"}]}]}}})");
    ASSERT_TRUE(fetched->value());
    const UgcList before = *fetched->value();
    const UgcList same = store.getFromCache(owner, 1);
    EXPECT_TRUE(store.update(owner, same, 1)->done()) << "the cached list is not sent";
    EXPECT_EQ(requests("PUT"), 0u);

    // Keeps f2 and leaves out f1, which no card refers to any more. The file is deleted once the
    // save has been accepted.
    auto kept = UserGeneratedContent::documents(A::halfWidth, {"", {{"f2", "https://s/f2"}}});
    auto saved = store.update(owner, {kept}, 1);
    ASSERT_EQ(requests("PUT"), 1u);
    EXPECT_EQ(
        http().sent.back()->request.body.toStdString(),
        R"({"configuration":{"contents":[{"type":"documents","alignment":"half_width","caption":"","document_files":[{"id":"f2","url":"https://s/f2"}]}]}})");
    // The service echoes what was saved. The request body begins with {"configuration": which is
    // 17 characters, so substr(17) leaves the inner object and the body's own last brace. That
    // brace closes external_configuration, and the one added here closes the whole answer.
    http().sent.back()->answer(200, R"({"external_configuration":{"configuration":)" +
                                        http().sent.back()->request.body.toStdString().substr(17) + "}");
    ASSERT_TRUE(saved->done());
    ASSERT_EQ(requests("DELETE"), 1u);
    EXPECT_TRUE(http().sent.back()->request.url.endsWith("storage/files/f1"));

    // A save that fails all seven runs leaves the cache as it was before it.
    const UgcList stored = store.getFromCache(owner, 1);
    auto failing = store.update(owner, {half("lost")}, 1);
    // The cache takes the new list as soon as the save starts, before the service has answered, so
    // it has to be put back if the save fails.
    EXPECT_EQ(names(store.getFromCache(owner, 1)), "lost");
    for (int run = 0; run < UserGeneratedContentStore::kSaveRuns; ++run) {
        http().sent.back()->refuse();
        // The wait doubles with each run: kFirstWaitMs after run 0, twice that after run 1, four
        // times after run 2.
        clock().advance(UserGeneratedContentStore::kFirstWaitMs << run);
    }
    ASSERT_TRUE(failing->done());
    EXPECT_FALSE(failing->value());
    // The 1 is the successful save above.
    EXPECT_EQ(requests("PUT"), 1u + UserGeneratedContentStore::kSaveRuns);
    EXPECT_EQ(store.getFromCache(owner, 1), stored);
}
