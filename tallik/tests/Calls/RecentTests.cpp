/*
 * Checks the texts and lines of the call history: durations, costs, titles, colours, pictures and
 * taps. A local Group plays the native history item: its address is the handle, item() wraps and
 * loads it, and replies installed in SetUp turn the handle back into the data that Recent reads.
 * Contact answers come from two fixture members, which a test may change before it builds a line.
 * The widgets that Recent returns are owned by the test, through a unique_ptr or a parent widget.
 */
#include "CallsFixture.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Mw/RecentItemInfoEx.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QVBoxLayout>

using Tallik::Mw::Recent;
using Tallik::Widgets::AssetIcon;
using Tallik::Widgets::FadeText;
using Tallik::Widgets::RoundBox;

namespace CallsTest {

namespace {

// The data behind one fake handle. The replies cast a handle back to this type without a check, so
// a handle passed to them must point at a Group or be null, and the Group has to outlive the items
// made from it. Designated initialisers must keep the order of the fields; a skipped one takes its
// default, so kind is 1 unless given.
struct Group {
    uint64_t peer = 0;
    uint32_t flags = 0, kind = 1;
    std::string name = {}, number = {};
    tkd_zaz_PHGroupEntryInfo first{};
};

class RecentTest : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_ph_itemInfo, [](void* g) {
            tkd_zaz_PHItemInfo info{};
            // A null handle yields the zeroed info.
            if (auto* x = static_cast<Group*>(g)) {
                info.peerId = x->peer;
                info.groupKind = x->kind;
                info.flags = x->flags;
                // One entry per group, which is why the entry reply below can ignore its index and
                // return first.
                info.entriesCount = 1;
                info.name = view(x->name);
                info.callNumber = view(x->number);
            }
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_ph_groupEntryInfo, [](void* g, uint32_t) { return static_cast<Group*>(g)->first; });
        // Captures this and not a value, so a test that sets resolved or contactName after SetUp
        // changes the next answer.
        TKD_FAKE_ON(tkd_zaz_cnt_isResolved, [this](void*) -> int32_t { return resolved; });
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void*, void*) {
            tkd_zaz_ShortContactInfo s{};
            s.userId = 41;
            s.name = view(contactName);
            return s;
        });
    }
    TKD::TkdRecentItem item(Group& g)
    {
        TKD::TkdRecentItem i(*ctx, TKDFake::Handle{&g});
        // The item is filled here, so tests get one whose title, flags and number are already read
        // from the Group.
        i.loadZAZInfo();
        return i;
    }
    static QString titleIn(QWidget* line) { return Tallik::Widgets::childOf<FadeText>(line, "recentTitle")->text(); }
    static QRgb titleColor(QWidget* line)
    {
        return Tallik::Widgets::childOf<FadeText>(line, "recentTitle")->look().color;
    }

    int32_t resolved = 0;
    std::string contactName = "Ann Contact";
};

TEST(RecentText, DurationTexts)
{
    // Zero and negative durations give a dash. A part that is zero is dropped (60 gives "1 min"),
    // and minutes are not turned into hours: 3600 gives "60 min".
    const std::pair<int64_t, const char*> cases[] = {
        {-5, "-"},
        {0, "-"},
        {1, "1 sec"},
        {59, "59 sec"},
        {60, "1 min"},
        {61, "1 min 1 sec"},
        {3599, "59 min 59 sec"},
        {3600, "60 min"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(Recent::sec2str(s), text) << s;
}

TEST(RecentText, CostTextsRoundToCentsWithHalvesAwayFromZero)
{
    // A dollar is 100000 units, so a cent is 1000. 31500 is 31.5 cents and rounds to $0.32, 499
    // falls to $0 and 500 rises to $0.01. A positive cost is a charge and gets the minus sign, as
    // does zero. Whole dollars lose their cents. INT64_MIN has no positive counterpart in 64 bits,
    // so its amount cannot be had by plain negation.
    const std::pair<int64_t, const char*> cases[] = {
        {31500, "- $0.32"},
        {12345, "- $0.12"},
        {5000, "- $0.05"},
        {100000, "- $1"},
        {-250000, "+ $2.50"},
        {499, "- $0"},
        {500, "- $0.01"},
        {-500, "+ $0.01"},
        {-499, "+ $0"},
        {1234567, "- $12.35"},
        {INT64_MIN, "+ $92233720368547.76"},
        {0, "- $0"},
    };
    for (const auto& [c, text] : cases) EXPECT_EQ(Recent::costText(c), text) << c;
}

TEST_F(RecentTest, TheCostPillIsBlueForAChargeAndGreenForACredit)
{
    std::unique_ptr<QWidget> charge(Recent::buldCost(12345)), credit(Recent::buldCost(-250000));
    // The cast takes for granted that the pill's outermost widget is a RoundBox; static_cast does
    // not check this for a plain QWidget pointer.
    EXPECT_EQ(static_cast<RoundBox*>(charge.get())->fill(), QColor::fromRgba(0xFFECF2FF));
    EXPECT_EQ(static_cast<RoundBox*>(credit.get())->fill(), QColor::fromRgba(0xFFEDF9F3));
    EXPECT_EQ(charge->findChild<QLabel*>("recentCostText")->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFF6897F0));
    EXPECT_EQ(credit->findChild<QLabel*>("recentCostText")->palette().color(QPalette::WindowText),
              QColor::fromRgba(0xFF38A727));
    EXPECT_EQ(charge->height(), 20);
}

TEST_F(RecentTest, TitlesOfServiceUsersAndNumbers)
{
    // Bit 1 marks a service user, who is titled by name, or "Anonymous" without one. Other items
    // are titled by number, with a known name in brackets after it. Bit 8, the alert, leaves the
    // title's text alone.
    struct Case {
        uint32_t flags;
        std::string name;
        const char* title;
    } cases[] = {
        {1, "", "Anonymous"},          {1, "Ann", "Ann"},    {0, "", "+15550041"},
        {0, "Ann", "+15550041 (Ann)"}, {8, "", "+15550041"},
    };
    for (const Case& c : cases) {
        Group g{.peer = 41, .flags = c.flags, .name = c.name, .number = "+15550041", .first = {100, 60, 0, 1, 0}};
        EXPECT_EQ(Recent::titleOf(item(g)), c.title) << c.flags << c.name;
        // The built line must show the same title that titleOf returned, so the two ways to a
        // title are held together.
        std::unique_ptr<QWidget> line(Recent::build(*ctx, item(g), [] {}));
        EXPECT_EQ(titleIn(line.get()), c.title);
    }
}

TEST_F(RecentTest, AnAlertShowsTheTitleInRedOnlyInTheHistoryLine)
{
    // The same item goes to both builders: build keeps the normal title colour in spite of the
    // alert bit, and build2 turns it red.
    Group g{.peer = 41, .flags = 8, .name = "Ann", .number = "+15550041", .first = {100, 0, 0, 3, 0}};
    std::unique_ptr<QWidget> dialogLine(Recent::build(*ctx, item(g), [] {}));
    std::unique_ptr<QWidget> historyLine(Recent::build2(*ctx, item(g), [] {}));
    EXPECT_EQ(titleColor(dialogLine.get()), Recent::kTitleColor);
    EXPECT_EQ(titleColor(historyLine.get()), Recent::kAlertColor);
    // Missed: the time in red as well, the arrow of a missed call.
    EXPECT_EQ(historyLine->findChild<QLabel*>("recentTime")->palette().color(QPalette::WindowText),
              QColor::fromRgba(Recent::kAlertColor));
    EXPECT_EQ(Tallik::Widgets::childOf<AssetIcon>(historyLine, "recentIcon")->asset(), "assets/img/arrow-missed.svg");
}

TEST_F(RecentTest, AResolvedContactGivesTheHistoryLineItsNameExceptForAGroupItem)
{
    // A resolved contact overrides the item's name, even when the contact's own name is empty:
    // that gives "Anonymous" and not "Item name". Kind 2, a group, and an unresolved contact keep
    // the item's name.
    struct Case {
        int32_t resolved;
        uint32_t kind;
        std::string contact;
        const char* title;
    } cases[] = {
        {1, 1, "Ann Contact", "Ann Contact"},
        {1, 1, "", "Anonymous"},
        {1, 2, "Ann Contact", "Item name"},
        {0, 1, "Ann Contact", "Item name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        resolved = c.resolved;
        contactName = c.contact;
        // Cleared so that the comparison below covers this case alone: one request for user 41,
        // made for the group and the unresolved contact too.
        seen.clear();
        Group g{.peer = 41, .flags = 1, .kind = c.kind, .name = "Item name", .first = {100, 61, 0, 1, 0}};
        std::unique_ptr<QWidget> line(Recent::build2(*ctx, item(g), [] {}));
        EXPECT_EQ(titleIn(line.get()), c.title);
        EXPECT_EQ(seen, (std::vector<std::string>{"needForUser 41"}));
    }
}

TEST_F(RecentTest, AnUnresolvedItemsDefaultPictureIsChosenByItsWholeUserId)
{
    // A telephone id carries bit 56: its low 32 bits choose another of the seven gradients.
    const uint64_t uid = (uint64_t(1) << 56) + 3;
    Group g{.peer = uid, .flags = 0, .name = "", .number = "+15550041", .first = {100, 0, 0, 1, 0}};
    std::unique_ptr<QWidget> line(Recent::build2(*ctx, item(g), [] {}));
    QWidget* avatar = line->findChild<QWidget*>("recentAvatar");
    ASSERT_NE(avatar, nullptr);
    // Draws the default picture for an index at the avatar's own size, because two QImages are
    // equal only if their size and pixels both match.
    const auto tile = [this](int64_t index) {
        std::unique_ptr<QWidget> w(Tallik::Widgets::Avatar2::buildWidget(*ctx,
                                                                         TKD::TkdAvatarInfo{{}, {}, false, index, 0},
                                                                         40, 40));
        w->resize(40, 40);
        return w->grab().toImage();
    };
    avatar->resize(40, 40);
    const QImage shown = avatar->grab().toImage();
    EXPECT_EQ(shown, tile(int64_t(uid)));
    // The counter-check: it proves that the two indexes really give different pictures, without
    // which the equality above would say little.
    EXPECT_NE(shown, tile(int64_t(int32_t(uid))));
}

TEST_F(RecentTest, SecondLinesShowAPillOnlyForACostAndTheDurationText)
{
    // A cost of 400 is under half a cent and would read as $0, yet it still gets a pill: what
    // counts is the cost being other than zero, not the rounded amount.
    struct Case {
        int64_t cost;
        bool pill;
    } cases[] = {{0, false}, {400, true}, {-250000, true}};
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> second(Recent::buildItem2Ex(*ctx, c.cost, 61, 100, 2));
        EXPECT_EQ(second->findChild<QWidget*>("recentCost") != nullptr, c.pill) << c.cost;
        EXPECT_EQ(Tallik::Widgets::childOf<FadeText>(second, "recentDuration")->text(), "1 min 1 sec");
        EXPECT_EQ(Tallik::Widgets::childOf<AssetIcon>(second, "recentIcon")->asset(), "assets/img/arrow-up-right.svg");
    }
}

TEST_F(RecentTest, TappingALineRunsItsCallback)
{
    Group g{.peer = 41, .flags = 1, .name = "Ann", .first = {100, 60, 0, 1, 0}};
    int taps = 0;
    std::unique_ptr<QWidget> line(Recent::build(*ctx, item(g), [&] { ++taps; }));
    // The line needs a size before the click, which lands at its middle: 200, 24 in 400 by 48.
    line->resize(400, 48);
    line->show();
    QTest::mouseClick(line.get(), Qt::LeftButton, {}, QPoint(200, 24));
    EXPECT_EQ(taps, 1);
}

TEST_F(RecentTest, AReceivedItemStartsWithAnEmptyKeyAndTitle)
{
    Tallik::Mw::RecentItemInfoEx ex;
    // Filling in the info must leave the key, title and contact of the outer struct untouched.
    ex.info = {41, "Ann", "+15550041", 100, 60, 31500, 1};
    EXPECT_TRUE(ex.key.isEmpty());
    EXPECT_TRUE(ex.title.isEmpty());
    EXPECT_EQ(ex.contact, nullptr);
    EXPECT_EQ(ex.info.cost, 31500);
}

TEST_F(RecentTest, GalleryOfLines)
{
    // One charge, one credit and one nameless alert; flags 9 is the service user bit 1 together
    // with the alert bit 8.
    Group groups[] = {
        {.peer = 41, .flags = 1, .name = "Ann Lee", .first = {1700000000, 61, 0, 1, 31500}},
        {.peer = 42, .flags = 0, .name = "Bob", .number = "+15550042", .first = {1700003600, 3600, 0, 2, -250000}},
        {.peer = 43, .flags = 9, .name = "", .first = {1700007200, 0, 0, 3, 0}},
    };
    QWidget sheet;
    auto* v = new QVBoxLayout(&sheet);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(16);
    // The layout gives each line to the sheet as its parent, so the lines are freed with the
    // sheet, which is declared after the groups and thus ends before them.
    for (Group& g : groups) v->addWidget(Recent::build(*ctx, item(g), [] {}));
    for (Group& g : groups) v->addWidget(Recent::build2(*ctx, item(g), [] {}));
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(pal);
    // The height is asked for after the lines are in, so that the picture holds the six of them.
    sheet.resize(420, sheet.sizeHint().height());
    grab(sheet, "recent-lines");
    grab2x(sheet, "recent-lines");
}

} // namespace

} // namespace CallsTest
