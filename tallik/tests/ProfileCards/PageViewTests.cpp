/*
 * Drives a card's swipeable pager with simulated mouse input and a clock that is advanced by hand,
 * then reads back the page position, the arrows and the dots. The fixture puts the pager in a card
 * on a host widget and counts the pages its callback builds. The position is a fractional page:
 * the arrows follow the rounded page, while a finished swipe or a tapped arrow animates to a whole
 * page, so the clock must be advanced before the result is read. The page listener is also
 * exercised alone, without a pager.
 */
#include "Tallik/ProfileCards/UGCPageListenerBuilder.h"
#include "Tallik/ProfileCards/UserGeneratedContentPageView.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace Tallik::ProfileCards;
using View = UserGeneratedContentPageView;

namespace {

// Ownership runs through Qt parents: the host owns the card and the card owns the pager, so the
// raw pointers stay valid until TearDown resets the host.
class CardPager : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->setObjectName("ugcLayout");
        host->resize(340, 200);
        onWhite(*host);
        card = new QWidget(host.get());
        card->setGeometry(20, 20, 300, 160);
    }
    void TearDown() override
    {
        host.reset(); // before the window's context
        UiFixture::TearDown();
    }
    // A pager of n coloured pages in the card, 12 px inset, on a tile 160 high.
    View* pager(int n, bool interactive = true)
    {
        auto* v = new View(
            ctx(), n, 12, 160, interactive,
            [this](int i) {
                ++built;
                auto* l = new QLabel(QString("Item %1").arg(i + 1));
                l->setAlignment(Qt::AlignCenter);
                l->setStyleSheet(QString("background:%1").arg(i % 2 ? "#dbe7fb" : "#fde3cf"));
                return l;
            },
            card);
        // The card is 300 by 160, so 12 + 276 leaves 12 px free on the right and 40 + 120 reaches
        // the card's bottom edge.
        v->setGeometry(12, 40, 276, 120);
        host->show();
        return v;
    }
    // Handles both ways an arrow can be absent: a pager that is not interactive has no builder at
    // all, and a builder may currently hold no button.
    static bool shows(UGCPageListenerBuilder* b) { return b && b->built() && b->built()->isVisible(); }

    std::unique_ptr<QWidget> host;
    QWidget* card = nullptr;
    int built = 0;
};

} // namespace

TEST_F(CardPager, OnePageHasNoDotsAndNoArrows)
{
    View* v = pager(1);
    EXPECT_EQ(v->dots()->size(), QSize(0, 0));
    EXPECT_FALSE(shows(v->previousButton()));
    EXPECT_FALSE(shows(v->nextButton()));
}

TEST_F(CardPager, ACardThatIsNotInteractiveNeitherSwipesNorShowsArrows)
{
    View* v = pager(3, false);
    EXPECT_EQ(v->previousButton(), nullptr);
    EXPECT_EQ(v->nextButton(), nullptr);
    // The drag covers 180 of the pager's 276 px, about 0.65 of a page, so it would end on page 1
    // if swiping were enabled.
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(200, 40));
    QTest::mouseMove(v, QPoint(20, 40));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(20, 40));
    clock().advance(View::kAnimationMs);
    EXPECT_EQ(v->controller().page(), 0.0);
    EXPECT_GT(v->dots()->width(), 0) << "the dots still mark the first page";
}

TEST_F(CardPager, TheArrowsSwitchWhenTheSwipePassesHalfAPage)
{
    View* v = pager(3);
    EXPECT_FALSE(shows(v->previousButton()));
    EXPECT_TRUE(shows(v->nextButton()));
    EXPECT_EQ(built, 1) << "pages are built when they come on screen";
    // 0.49 still rounds to page 0, so the arrows stay as they are, but part of the second page is
    // now on screen and gets built.
    v->setPosition(0.49);
    EXPECT_FALSE(shows(v->previousButton()));
    EXPECT_EQ(built, 2);
    v->setPosition(0.5);
    EXPECT_TRUE(shows(v->previousButton()));
    // A swipe ends on the nearer page.
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(200, 40));
    // The drag starts from position 0.5 and covers 160 of 276 px, about 0.58 of a page. That leads
    // to roughly 1.08, whose nearest page is 1.
    QTest::mouseMove(v, QPoint(40, 40));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(40, 40));
    clock().advance(View::kAnimationMs);
    EXPECT_EQ(v->controller().page(), 1.0);
}

TEST_F(CardPager, NextOnThePageBeforeTheLastHidesOnlyNext)
{
    View* v = pager(3);
    v->setPosition(1);
    ASSERT_TRUE(shows(v->nextButton()));
    QTest::mouseClick(v->nextButton()->built(), Qt::LeftButton);
    // Half the duration must leave the page strictly between 1 and 2. The full duration added
    // afterwards runs past the end, which must stop at exactly 2.
    clock().advance(View::kAnimationMs / 2);
    EXPECT_GT(*v->controller().page(), 1.0);
    EXPECT_LT(*v->controller().page(), 2.0) << "linear over 250 ms";
    clock().advance(View::kAnimationMs);
    EXPECT_EQ(v->controller().page(), 2.0);
    EXPECT_FALSE(shows(v->nextButton()));
    EXPECT_TRUE(shows(v->previousButton()));
    grab(*host, "ugc-page-view");
}

// A page change keeps an arrow that its new page shows too: a press on it that outlasts the
// change still ends as a tap there.
TEST_F(CardPager, AnArrowThatStaysShownIsTheSameButtonAcrossAPageChange)
{
    // Four pages are needed: pages 1 and 2 both have a following page, so the next arrow has a
    // reason to stay through both changes.
    View* v = pager(4);
    QPointer<QWidget> next = v->nextButton()->built();
    ASSERT_TRUE(next);
    QTest::mousePress(next, Qt::LeftButton);
    v->setPosition(0.6); // the swipe passes half a page under the pressed arrow
    // Objects released with deleteLater stay alive until this event is delivered. Without the call
    // the QPointer could still be set for a button that is already on its way out, and the check
    // would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(next) << "page 1 shows the next arrow too: it stays";
    EXPECT_EQ(v->nextButton()->built(), next.data());
    EXPECT_TRUE(shows(v->previousButton()));
    QTest::mouseRelease(next, Qt::LeftButton);
    clock().advance(View::kAnimationMs);
    EXPECT_EQ(v->controller().page(), 2.0) << "the press ended as a tap: next from page 1";
    QPointer<QWidget> previous = v->previousButton()->built();
    v->setPosition(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(previous) << "page 0 shows no previous arrow";
    v->setPosition(1);
    EXPECT_TRUE(shows(v->previousButton())) << "it comes back as a new button";
    grab(*host, "ugc-page-view-arrows-kept");
}

TEST_F(CardPager, TheArrowsStickOutOfTheCardCentredInItsInsetAndOnTheTile)
{
    View* v = pager(3);
    v->setPosition(1);
    // (12 - 28) / 2 = -8 from the sides; bottoms (160 - 28) / 2 = 66 above the pager's bottom.
    EXPECT_EQ(v->previousButtonRect(), QRect(-8, 120 - 66 - 28, 28, 28));
    EXPECT_EQ(v->nextButtonRect(), QRect(276 + 8 - 28, 120 - 66 - 28, 28, 28));
    // Laid over the card layout, where they take taps outside the card.
    EXPECT_EQ(v->previousButton()->parentWidget(), host.get());
    EXPECT_EQ(v->previousButton()->geometry(), v->previousButtonRect().translated(v->mapTo(host.get(), QPoint())));
    // The arrows are children of the host, so Qt does not move them along with the card; their
    // geometry has to be updated when the card moves.
    card->move(10, 30);
    EXPECT_EQ(v->previousButton()->geometry(), v->previousButtonRect().translated(v->mapTo(host.get(), QPoint())))
        << "they follow the card";
    QTest::mouseClick(v->previousButton()->built(), Qt::LeftButton);
    clock().advance(View::kAnimationMs);
    EXPECT_EQ(v->controller().page(), 0.0);
}

TEST(CardPageListener, RoundsHalvesAwayFromZeroAndRebuildsOnlyOnAChange)
{
    Tallik::Widgets::PageController c;
    Tallik::Widgets::PageController other;
    std::vector<int> pages;
    // Declared after both controllers and the vector, so it is destroyed before the objects it
    // refers to.
    UGCPageListenerBuilder b(c, [&](int p) -> QWidget* {
        pages.push_back(p);
        return nullptr;
    });
    // 0.2 and 0.49 give page 0, then 0.5, 0.9 and 1.4 all give 1, and 2.5 gives 3 where rounding
    // to even would give 2. Six positions therefore cause three builds.
    for (double p : {0.2, 0.49, 0.5, 0.9, 1.4, 2.5}) c.setPage(p);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 3}));
    other.setPage(3.2);
    // Switching controllers compares rounded pages: the old 2.5 and the new 3.2 are both page 3,
    // so nothing is rebuilt.
    b.setController(other);
    EXPECT_EQ(pages.size(), 3u) << "3 either way";
    c.setPage(0);
    EXPECT_EQ(pages.size(), 3u) << "the old controller is no longer followed";
    // A controller without a page counts as page 0. The last recorded page was 3, so the 0 can
    // come only from a new build.
    other.setPage(std::nullopt);
    EXPECT_EQ(pages.back(), 0);
}
