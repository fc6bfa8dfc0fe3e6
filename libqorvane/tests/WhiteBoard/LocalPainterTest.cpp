/*
 * Drives a LocalPainter as the presenter's side of a shared whiteboard: participants' items are
 * serialised into records, fed in through onRemoteData, and judged by the pixels of the picture,
 * the item count and the reported draw states. Item ids count up per user, so two users may both
 * have an item 1, and an undo names an earlier item by id and version. The presenter's own arrow,
 * undo and clears are called on the painter directly. Arrows are painted into the same picture as
 * the strokes, so they count as ink until they are lifted or removed.
 */
#include "WhiteBoard/LocalPainter.h"

#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/Path.h"

#include "Exception.h"
#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

using namespace WhiteBoard;

namespace {

// The background the painters here are created with, so a pixel of another colour counts as ink.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The participant's side: items written as records the way its painter sends them.
struct Participant {
    uint32_t user;
    ItemBuffer out{256};
    explicit Participant(uint32_t user) : user(user) {}

    // Serialises what a receiver at the given state lacks; the default state asks for the whole
    // item. The buffer is reused and so emptied first, and the bytes are returned as a copy that
    // outlives the next call. An item with nothing new for that state fails the expectation.
    std::vector<uint8_t> record(const Item& item, const State& state = {})
    {
        out.clear();
        EXPECT_TRUE(out.write(item, state));
        return {out.data(), out.data() + out.length()};
    }
};

// Counts the pixels that differ from the background, arrows included, so 0 means that the picture
// is fully restored and not merely that the strokes are gone.
int32_t inked(Image& img)
{
    int32_t n = 0;
    for (int32_t i = 0; i < img.width() * img.height(); ++i) n += img.pixels()[i] != kWhite;
    return n;
}

// Hands the record over as if it had arrived from that user. An Exception raised for a malformed
// record passes through to the caller, which the tests for bad input rely on.
void send(LocalPainter& p, uint32_t user, const std::vector<uint8_t>& r)
{
    p.onRemoteData(user, r.data(), r.size());
}

} // namespace

TEST(LocalPainter, StrokesGrowUndoAndReportDrawStates)
{
    LocalPainter painter(1, 100, 160, 120, kWhite);
    Participant alice(5);
    Path stroke(1, 5, 20, 20, 0xFF0000FFu, 0);
    stroke.addPoint(20, 20, 60, 30, nullptr);
    stroke.addPoint(60, 30, 90, 30, nullptr);
    send(painter, 5, alice.record(stroke));
    const int32_t afterTwo = inked(painter.picture());
    EXPECT_GT(afterTwo, 100);
    State state;
    EXPECT_EQ(painter.takeChangedUser(state), 5u);
    // A state is an item id and its version, and a stroke's version is its number of points: item
    // 1 with two points.
    EXPECT_EQ(state, (State{1, 2}));
    // Taking the change consumed it; 0 says that no user is left with news.
    EXPECT_EQ(painter.takeChangedUser(state), 0u);
    // The stroke grows: only the new point travels.
    stroke.addPoint(90, 30, 90, 80, nullptr);
    // The state {1, 2} leaves out the first two points, so the painter has to continue the stroke
    // it already holds.
    send(painter, 5, alice.record(stroke, {1, 2}));
    EXPECT_GT(inked(painter.picture()), afterTwo);
    painter.takeChangedUser(state);
    EXPECT_EQ(state, (State{1, 3}));
    // Undo of something that is not the last item: ignored, the state still advances.
    UndoItem wrong(2, 5, 1, 2);
    wrong.version = 1;
    send(painter, 5, alice.record(wrong));
    // The undo names version 2, but the stroke has grown to version 3, so it does not match and
    // the stroke stays. The undo itself is not counted as an item.
    EXPECT_EQ(painter.itemCount(), 1u);
    painter.takeChangedUser(state);
    EXPECT_EQ(state, (State{2, 1}));
    // Undo of the stroke: the picture is white again.
    UndoItem right(3, 5, 1, 3);
    right.version = 1;
    send(painter, 5, alice.record(right));
    EXPECT_EQ(painter.itemCount(), 0u);
    EXPECT_EQ(inked(painter.picture()), 0);
}

TEST(LocalPainter, ClearHidesAUsersItemsAndUndoShowsThemAgain)
{
    LocalPainter painter(1, 100, 160, 120, kWhite);
    Participant alice(5), bob(6);
    Path a(1, 5, 10, 10, 0xFF000000u, 0), b(1, 6, 10, 100, 0xFF000000u, 0);
    a.addPoint(10, 10, 100, 10, nullptr);
    b.addPoint(10, 100, 100, 100, nullptr);
    send(painter, 5, alice.record(a));
    send(painter, 6, bob.record(b));
    const int32_t both = inked(painter.picture());
    Clear clear(2, 5);
    clear.version = 1;
    send(painter, 5, alice.record(clear));
    // Alice's clear reaches only her own items. Bob's stroke stays although it has the same id 1
    // as hers.
    const int32_t onlyBob = inked(painter.picture());
    EXPECT_LT(onlyBob, both);
    EXPECT_GT(onlyBob, 0);
    UndoItem undo(3, 5, 2, 1);
    undo.version = 1;
    send(painter, 5, alice.record(undo));
    EXPECT_EQ(inked(painter.picture()), both);
    // Nearest item to a point on Bob's stroke is Bob's.
    LocalPainter::Nearest n{50, 101, 100, 1000000};
    painter.findNearest(n);
    EXPECT_EQ(n.owner, 6u);
    // The point is one row below Bob's line at y = 100, within the pen's half-width of 3, so the
    // distance is 0 and not 1.
    EXPECT_EQ(n.distance, 0u);
    EXPECT_TRUE(painter.clearAll());
    EXPECT_EQ(inked(painter.picture()), 0);
}

TEST(LocalPainter, ArrowsArePlacedRemovedAndRestored)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    Participant alice(5);
    ArrowItem place(1, 5);
    place.x = 100;
    place.y = 60;
    place.colour = 0x00FF0000u; // made opaque by the presenter
    place.version = 1;
    send(painter, 5, alice.record(place));
    EXPECT_EQ(painter.picture().at(100, 60), 0xFFFF0000u);
    ArrowItem removal(2, 5);
    // A removal is an arrow item whose colour is left at its initial 0; its position stays unset
    // too.
    removal.version = 1;
    send(painter, 5, alice.record(removal));
    EXPECT_EQ(inked(painter.picture()), 0);
    UndoItem undo(3, 5, 2, 1);
    undo.version = 1;
    // The undo names the removal, item 2, and not the placement. The painter has to find the
    // earlier placement in the user's history to know where the arrow goes and in which colour.
    send(painter, 5, alice.record(undo));
    EXPECT_EQ(painter.picture().at(100, 60), 0xFFFF0000u);
}

TEST(LocalPainter, MalformedRecordsRaiseAndLeaveThePainterUsable)
{
    LocalPainter painter(1, 100, 64, 64, kWhite);
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        const char* message;
    };
    // An undo header without the undone id and version, an arrow without its position.
    const Case cases[] = {
        {"short", {2, 0, 1, 0}, "Too small data for WB Item 4"},
        {"undo", {1, 0, 1, 0, 9, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "Too small data for WB Undo 16"},
        {"arrow", {4, 0, 1, 0, 9, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, "Too small data for WB Arrow 20"},
    };
    // The number in each message is the length received: 4 bytes where a header takes 12, 16 where
    // a whole undo takes 20, and 20 where a whole arrow record takes 24.
    for (const Case& c : cases) {
        try {
            send(painter, 5, c.record);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    // The user's stroke points are capped.
    Participant alice(5);
    uint32_t id = 10;
    size_t sent = 0;
    bool refused = false;
    // The second condition ends the loop if the cap is never enforced, so that case fails the
    // expectation below instead of running on.
    while (!refused && sent <= LocalPainter::kMaxPointsPerUser) {
        Path p(id++, 5, 1, 1, 0xFF000000u, 0);
        // A record holds its point count in two bytes, so 60000 points still fit into one stroke
        // and the cap has to be reached over several.
        for (int32_t i = 0; i < 60000; ++i) p.addPoint(1, 1, 1, 1, nullptr);
        try {
            send(painter, 5, alice.record(p));
            // Reached only when the record was accepted, so the total leaves out the refused
            // stroke and must not exceed the cap.
            sent += 60000;
        } catch (const Exception& e) {
            refused = std::string(e.what()).find("too many stroke points") != std::string::npos;
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_LE(sent, LocalPainter::kMaxPointsPerUser);
    // The lock was released: the painter goes on.
    EXPECT_TRUE(painter.clearAll());
}

TEST(LocalPainter, AMovedArrowReplacesItsPlacementAndAnUndoneClearGivesItBack)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    Participant alice(5);
    uint32_t id = 0;
    const auto place = [&](int32_t x, int32_t y) {
        ArrowItem a(++id, 5);
        a.x = x;
        a.y = y;
        a.colour = 0xFF00FF00u;
        send(painter, 5, alice.record(a));
    };
    // Every move is a new item; the user's history keeps only the last placement, so moving
    // never runs into the cap on a user's items.
    for (size_t i = 0; i <= LocalPainter::kMaxItemsPerUser; ++i) place(40 + static_cast<int32_t>(i % 2) * 80, 60);
    EXPECT_EQ(painter.picture().at(40, 60), 0xFF00FF00u);
    EXPECT_EQ(painter.picture().at(120, 60), kWhite);

    Clear clear(++id, 5);
    send(painter, 5, alice.record(clear));
    EXPECT_EQ(inked(painter.picture()), 0);
    // The clear was sent with its version still 0, and the undo has to name that same version to
    // match it.
    UndoItem undo(++id, 5, clear.id, 0);
    undo.version = 1;
    send(painter, 5, alice.record(undo));
    EXPECT_EQ(painter.picture().at(40, 60), 0xFF00FF00u) << "the arrow the clear took";
}

TEST(LocalPainter, ThePresentersOwnArrowMovesAndArrowsAreRemoved)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    EXPECT_FALSE(painter.dellMyArrow());
    EXPECT_FALSE(painter.dellAllArrows());
    const uint32_t before = painter.changeCount();
    painter.moveMyArrow(40, 40);
    EXPECT_EQ(painter.picture().at(40, 40), LocalPainter::kArrowColour);
    painter.setArrowColour(0xFF00FF00u);
    painter.moveMyArrow(150, 80);
    EXPECT_EQ(painter.picture().at(40, 40), kWhite);
    EXPECT_EQ(painter.picture().at(150, 80), 0xFF00FF00u);
    // Only the two moves count as changes; choosing another colour does not.
    EXPECT_EQ(painter.changeCount(), before + 2);
    LocalPainter::Nearest n;
    n.x = 150;
    n.y = 80;
    painter.findNearest(n);
    // The presenter's own arrow is reported under the user id given to the constructor, 100.
    EXPECT_EQ(n.owner, 100u);
    EXPECT_EQ(n.distance, 0u);

    ASSERT_TRUE(painter.dellMyArrow());
    EXPECT_FALSE(painter.hasMyArrow());
    EXPECT_EQ(inked(painter.picture()), 0);
    EXPECT_FALSE(painter.dellMyArrow());

    // A participant's arrow and the own one both go with dellAllArrows.
    Participant alice(5);
    ArrowItem a(1, 5);
    a.x = 60;
    a.y = 30;
    a.colour = 0xFFFF0000u;
    send(painter, 5, alice.record(a));
    painter.moveMyArrow(150, 80);
    ASSERT_TRUE(painter.dellAllArrows());
    EXPECT_FALSE(painter.hasMyArrow());
    EXPECT_EQ(inked(painter.picture()), 0);
    EXPECT_FALSE(painter.dellAllArrows());
}

TEST(LocalPainter, UndoingTheGlobalClearBringsBackTheStrokesAndTheArrowsStillFree)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    EXPECT_FALSE(painter.undo()) << "no own item";
    EXPECT_FALSE(painter.clearMy());
    Participant alice(5), bob(6);
    Path stroke(1, 5, 10, 100, 0xFF000000u, 0);
    stroke.addPoint(10, 100, 190, 100, nullptr);
    send(painter, 5, alice.record(stroke));
    // The caller passes the id because each participant has a sequence of its own, and a later
    // item of the same user needs a higher one.
    const auto arrowOf = [&](Participant& who, uint32_t id, int32_t x, uint32_t colour) {
        ArrowItem a(id, who.user);
        a.x = x;
        a.y = 40;
        a.colour = colour;
        send(painter, who.user, who.record(a));
    };
    arrowOf(alice, 2, 40, 0xFFFF0000u);
    arrowOf(bob, 1, 120, 0xFF00FF00u);
    const int32_t before = inked(painter.picture());

    ASSERT_TRUE(painter.clearAll());
    EXPECT_EQ(inked(painter.picture()), 0);
    arrowOf(bob, 2, 160, 0xFF0000FFu); // Bob places a new arrow meanwhile: his old one stays gone

    ASSERT_TRUE(painter.undo());
    EXPECT_EQ(painter.picture().at(100, 100), 0xFF000000u) << "the stroke is visible again";
    EXPECT_EQ(painter.picture().at(40, 40), 0xFFFF0000u) << "Alice's arrow is back";
    // Bob's new arrow at 160 starts at column 160 - 31 = 129, so it cannot cover column 120: white
    // here shows that the old arrow really stayed away.
    EXPECT_EQ(painter.picture().at(120, 40), kWhite) << "Bob's old arrow is not";
    EXPECT_EQ(painter.picture().at(160, 40), 0xFF0000FFu);
    EXPECT_GT(inked(painter.picture()), 0);
    EXPECT_NE(before, 0);

    // The own arrow: cleared by clearMy, back with its undo, gone with the undo of its placement.
    painter.moveMyArrow(100, 20);
    ASSERT_TRUE(painter.clearMy());
    EXPECT_FALSE(painter.hasMyArrow());
    // Undo takes back the presenter's latest own item first: this call reverts the clear, and the
    // next one the placement of the arrow.
    ASSERT_TRUE(painter.undo());
    EXPECT_TRUE(painter.hasMyArrow());
    EXPECT_EQ(painter.picture().at(100, 20), LocalPainter::kArrowColour);
    ASSERT_TRUE(painter.undo());
    EXPECT_FALSE(painter.hasMyArrow());
    EXPECT_NE(painter.picture().at(100, 20), LocalPainter::kArrowColour);
}

TEST(LocalPainter, UndoingARemovalWithoutAPlacementSaysSoAfterTheRestoreLine)
{
    TestSupport::LogCapture log;
    LocalPainter painter(1, 100, 200, 120, kWhite);
    Participant alice(5);
    ArrowItem removal(1, 5); // never placed
    removal.version = 1;
    send(painter, 5, alice.record(removal));
    UndoItem undo(2, 5, 1, 1);
    undo.version = 1;
    send(painter, 5, alice.record(undo));
    const auto texts = log.texts();
    const auto restore = std::find(texts.begin(), texts.end(), "WB: restore user arrow by UNDO request ...");
    ASSERT_NE(restore, texts.end());
    // The search starts at the restore line and not at the beginning, so the message is found only
    // if it was logged after it.
    EXPECT_NE(std::find(restore, texts.end(), "WB: UserHistory restoreArrowFromHistory - arrow item not found"),
              texts.end());
    EXPECT_EQ(inked(painter.picture()), 0);
}

TEST(LocalPainter, ThePlacedArrowIsOnTopAndAnUndoneGlobalClearStacksTheArrowsAsTheyWere)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    Participant alice(5), bob(6);
    const auto arrowOf = [&](Participant& who, uint32_t colour) {
        ArrowItem a(1, who.user);
        a.x = 100;
        a.y = 60;
        a.colour = colour;
        send(painter, who.user, who.record(a));
    };
    // Bob has the higher user id but places first. Stacking by user id instead of by time of
    // placement would put his arrow on top, and the checks would notice.
    arrowOf(bob, 0xFF00FF00u);   // older, below
    arrowOf(alice, 0xFFFF0000u); // newer, on top
    EXPECT_EQ(painter.picture().at(100, 60), 0xFFFF0000u) << "the newest arrow is drawn on top";
    ASSERT_TRUE(painter.clearAll());
    ASSERT_TRUE(painter.undo());
    EXPECT_EQ(painter.picture().at(100, 60), 0xFFFF0000u) << "Alice's arrow stays on top of Bob's";
}

TEST(LocalPainter, LiftingTakesOffTheArrowsFromTheNewestDownToTheOldestTheBoxTouches)
{
    LocalPainter painter(1, 100, 200, 120, kWhite);
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (uint32_t i = 0; i < 3; ++i) {
        Participant p(5 + i);
        ArrowItem place(1, 5 + i);
        place.x = 40 + 60 * static_cast<int32_t>(i);
        place.y = 60;
        place.colour = colours[i];
        place.version = 1;
        send(painter, 5 + i, p.record(place));
    }
    for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(painter.picture().at(40 + 60 * static_cast<int32_t>(i), 60), colours[i]);

    // A box over the middle arrow only: it and the newer one come off, the older one stays.
    painter.liftArrows(95, 55, 105, 65);
    EXPECT_EQ(painter.picture().at(40, 60), colours[0]);
    EXPECT_EQ(painter.picture().at(100, 60), kWhite);
    EXPECT_EQ(painter.picture().at(160, 60), kWhite);
    // A box that touches none lifts nothing more.
    painter.liftArrows(0, 0, 5, 5);
    EXPECT_EQ(painter.picture().at(40, 60), colours[0]);
}

namespace {

// The application's own item being completed on the presenter's painter.
class DrawingLocalPainter : public LocalPainter {
public:
    using LocalPainter::LocalPainter;

    // Puts the painter into the state of having an own item under way. The item and the pending
    // request belong together and are both set under the picture's lock.
    void beginItem(uint32_t id)
    {
        std::lock_guard<std::mutex> lock(m_picture.lock);
        m_current = RefObj::Ptr<Item>::adopt(new ArrowItem(id, m_userId));
        m_pendingRequest = NewItem;
    }
};

} // namespace

TEST(LocalPainter, AnItemBeingCompletedRefusesUndoAndTheClearsCompleteIt)
{
    TestSupport::LogCapture log;
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global);
        DrawingLocalPainter painter(1, 100, 200, 120, kWhite);
        painter.moveMyArrow(40, 40);
        painter.beginItem(77);
        EXPECT_FALSE(painter.undo());
        // The refused undo changes nothing: the arrow stays and the item is still pending.
        EXPECT_TRUE(painter.hasMyArrow());
        EXPECT_EQ(painter.pendingRequest(), Painter::NewItem);
        ASSERT_TRUE(global ? painter.clearAll() : painter.clearMy());
        // The clear first completes the pending item, which puts it into the history ahead of the
        // clear, and leaves no request behind.
        EXPECT_EQ(painter.pendingRequest(), Painter::NoRequest);
        EXPECT_FALSE(painter.hasMyArrow());
        // The clear is undone, not the completed item: the arrow comes back.
        ASSERT_TRUE(painter.undo());
        EXPECT_TRUE(painter.hasMyArrow());
    }
    const auto texts = log.texts();
    // The log is captured across both passes, so each message is expected twice, once for clearMy
    // and once for clearAll. In the second message 77:0 is the item's id and its version, still 0.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "WB: LocalPainter undo with pending item 77"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "New item 77:0 completed"), 2);
}
