// The countries screen and the selector: rows, search, group letters, choosing and closing.
#include "PnvFixture.h"
#include "PnvViews.h"
#include "Tallik/Pnv/PNVCountriesList.h"
#include "Tallik/Pnv/PNVCountriesScreen.h"
#include "Tallik/Pnv/PNVCountrySelector.h"
#include "Tallik/Widgets/Dialogs/ModalRoute.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <gtest/gtest.h>

#include <set>

using namespace PnvSupport;
using Tallik::Pnv::PNVCountriesScreen;
using Tallik::Pnv::PNVCountrySelector;
using TallikUtils::CallingCodes;
using TallikUtils::CallingCodesEntry;

namespace {

// Rows are compared through this name, worked out from the entry's country code.
QString nameOf(const CallingCodesEntry& e)
{
    return TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(e.countryIsoCode());
}

class CountriesTest : public PnvFixture {
protected:
    // Closes a screen that a test left open. Its callback still writes to reports, so this has to
    // happen while the fixture is alive and before the base class tears down the context.
    void TearDown() override
    {
        if (auto* s = PNVCountriesScreen::current(ctx())) s->finish(std::nullopt);
        settle();
        PnvFixture::TearDown();
    }
    // Opens the screen and records each answer it gives. start is passed on as the initially
    // chosen id; by default there is none.
    PNVCountriesScreen* open(std::optional<int64_t> start = std::nullopt)
    {
        auto* screen = PNVCountriesScreen::show(
            ctx(), [this](std::optional<int64_t> id) { reports.push_back(id); }, start);
        turn();
        return screen;
    }
    // One element for each report, with nullopt for closing without a choice, so the size tells
    // how often the callback ran.
    std::vector<std::optional<int64_t>> reports;
};

TEST_F(CountriesTest, AnEmptySearchListsEachAssignedEntryOnceByName)
{
    const auto rows = PNVCountriesScreen::getEntries("");
    size_t assigned = 0;
    // Entries with a generated id are not offered as rows, so they are left out of the expected
    // count.
    for (const auto& e : CallingCodes::instance().entries()) assigned += e.generatedId() ? 0 : 1;
    EXPECT_EQ(rows.size(), assigned);
    std::set<int64_t> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].generatedId());
        // insert() gives false in second when the id is already in the set, which catches a row
        // listed twice.
        EXPECT_TRUE(ids.insert(rows[i].id()).second) << "once";
        if (i > 0) {
            // Neighbours may compare as equal, so two entries with the same country name are
            // allowed.
            EXPECT_LE(QString::compare(nameOf(rows[i - 1]), nameOf(rows[i])), 0);
        }
    }
}

TEST_F(CountriesTest, SearchIgnoresCaseAndDigitsFindNothing)
{
    const auto lower = PNVCountriesScreen::getEntries("ger");
    const auto upper = PNVCountriesScreen::getEntries("GER");
    ASSERT_FALSE(lower.empty());
    // Compares the whole lists, so the order has to match too and not just the set of countries
    // found.
    EXPECT_EQ(lower, upper);
    for (const auto& e : lower) EXPECT_TRUE(nameOf(e).startsWith("Ger"));
    // The search looks at names: 49 as a calling code must not bring up a country.
    EXPECT_TRUE(PNVCountriesScreen::getEntries("49").empty());
}

TEST_F(CountriesTest, GroupLettersShowAtEachNewInitial)
{
    auto* screen = open();
    ASSERT_TRUE(screen);
    auto* list = screen->list();
    const auto& rows = list->entries();
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(list->groupLetter(0), nameOf(rows[0]).left(1));
    for (size_t i = 1; i < rows.size(); ++i) {
        const bool newInitial = nameOf(rows[i]).left(1) != nameOf(rows[i - 1]).left(1);
        // A letter is expected exactly where the initial changes. With initials A, A, B, row 1 has
        // no letter and row 2 has one; row 0 is checked apart because it has no row before it.
        EXPECT_EQ(list->groupLetter(i).isEmpty(), !newInitial) << i;
    }
}

TEST_F(CountriesTest, TheScreenLiesOnTheRouteLayerWithItsGreyBarrier)
{
    auto* screen = open();
    auto* route = dynamic_cast<Tallik::Widgets::ModalRoute*>(ctx().single<Tallik::Widgets::OverlayRoot>().route());
    ASSERT_TRUE(route);
    // The route covers the whole of root() and holds the screen as its child, while the panel
    // within keeps its fixed 600 x 600.
    EXPECT_EQ(route->child(), screen);
    EXPECT_EQ(route->color(), QColor::fromRgba(PNVCountriesScreen::kBarrier));
    EXPECT_EQ(route->color().alpha(), 77);
    EXPECT_EQ(route->geometry(), root()->rect());
    EXPECT_EQ(screen->panel()->size(), QSize(600, 600));
    grab(*root(), "pnv_countries");
    grab2x(*root(), "pnv_countries", Qt::white);
    QTest::keyClicks(screen->search()->field(), "uni");
    turn();
    // Needed before the loop, which would pass without checking anything if the search had emptied
    // the list.
    EXPECT_FALSE(screen->list()->entries().empty());
    for (const auto& e : screen->list()->entries()) EXPECT_TRUE(nameOf(e).startsWith("Uni"));
    grab(*root(), "pnv_countries_search");
}

TEST_F(CountriesTest, CloseAndEscapeReportNone)
{
    auto* screen = open();
    click(screen->closeButton());
    settle();
    EXPECT_EQ(reports, (std::vector<std::optional<int64_t>>{std::nullopt}));
    EXPECT_FALSE(PNVCountriesScreen::current(ctx()));
    EXPECT_FALSE(ctx().single<Tallik::Widgets::OverlayRoot>().route());
    open();
    // routeEscape() returns the handler, and the second pair of brackets calls it, standing in for
    // a press of the key.
    ctx().single<Tallik::Widgets::OverlayRoot>().routeEscape()();
    settle();
    EXPECT_EQ(reports.size(), 2u);
    // An empty optional reads as false, so this asks for a second report without a choice.
    EXPECT_FALSE(reports.back());
    EXPECT_FALSE(PNVCountriesScreen::current(ctx()));
}

TEST_F(CountriesTest, ChoosingARowReportsItsIdOnceAndTheSelectorHandsOverTheEntry)
{
    std::vector<CallingCodesEntry> changes;
    auto* selector = new PNVCountrySelector(
        ctx(), std::nullopt, [&](const CallingCodesEntry& e) { changes.push_back(e); }, {}, root());
    selector->show();
    EXPECT_EQ(selector->shownText(), "Select your country");
    click(selector);
    auto* screen = PNVCountriesScreen::current(ctx());
    ASSERT_TRUE(screen);
    // Fixes the list's width, so that the centre of the row used for the click lies inside the
    // list.
    screen->list()->resize(440, screen->list()->height());
    const auto row = screen->list()->rowRect(2);
    // The row and its entry are copied before the click, because the screen goes away once a
    // choice is made.
    const auto expected = screen->list()->entries().at(2);
    click(screen->list(), row.center());
    // The second click comes before settle(), while the closing screen can still receive it. It
    // must not cause a second change.
    click(screen->list(), row.center());
    settle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.front(), expected);
    EXPECT_FALSE(PNVCountriesScreen::current(ctx()));
    // Deleted by hand while changes, which its callback refers to, still exists.
    delete selector;
}

TEST_F(CountriesTest, TheSelectorNamesTheCountryOrWhyThereIsNone)
{
    struct Case {
        std::optional<QString> iso;
        bool invalid;
        QString text;
    };
    // The last case sets both: a known country wins over the invalid flag, so the selector shows
    // "France" and not the error text.
    for (const Case& c : {Case{std::nullopt, false, "Select your country"},
                          Case{std::nullopt, true, "Invalid country code"}, Case{QString("FR"), true, "France"}}) {
        std::optional<CallingCodesEntry> entry;
        // The lookup gives a list of entries for one country code; the first is enough because
        // only the name is compared.
        if (c.iso) entry = CallingCodes::instance().findEntriesByCountryIsoCode(*c.iso).front();
        PNVCountrySelector selector(ctx(), entry, {}, {.invalid = c.invalid});
        EXPECT_EQ(selector.shownText(), c.text);
    }
}

TEST_F(CountriesTest, ALongNameIsScaledDownInTheSelector)
{
    const auto entry = CallingCodes::instance().findEntriesByCountryIsoCode("VC").front();
    PNVCountrySelector selector(ctx(), entry, {});
    // Too narrow for this country's name at full size, so the text has to shrink and its scale
    // falls below 1.
    selector.resize(200, 52);
    selector.show();
    auto* name = dynamic_cast<Tallik::Pnv::FittedText*>(selector.findChild<QWidget*>("countryName"));
    ASSERT_TRUE(name);
    EXPECT_LT(name->scale(), 1.0) << nameOf(entry).toStdString();
    grab(selector, "pnv_selector_long");
}

} // namespace
