/*
 * Builds the views of profile cards in a hidden-platform-free way, as real widgets in a host of
 * known size, and checks what they show, how they are laid out and what a tap does. Most tests
 * make a card with the fixture's helpers, pass it to `view` and look the parts up by object name.
 * Downloads run against a fake core whose calls are counted, and the fake clock moves progress and
 * warnings on. Expansion and a running open can live in a state object shared by successive views
 * of one card, which the last test relies on.
 */
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/ProfileCards/UgcDownloadSlots.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"
#include "TKD/TkdDownloader.h"
#include "TKDFake/PlayersFake.h"
#include "UiSupport/UiFixture.h"

#include "Tallik/Widgets/Progress/GrowingCircularProgressIndicator.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>

#include <algorithm>

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;
namespace Views = UserGeneratedContentViews;

namespace {

// Keeps one host at a time. A second call of `view` destroys the former host with its widgets, so
// pointers taken from an earlier view must not be used after it.
class CardViews : public UiSupport::UiFixture {
protected:
    // The card's view in a shown slot of its width.
    QWidget* view(const UserGeneratedContent::Ptr& card, bool interactive = true, bool dragging = false)
    {
        // Kept for the length of the test, since `build` gets the card by reference and many
        // callers pass a temporary.
        cards.push_back(card);
        host = std::make_unique<QWidget>();
        Views::Params p;
        // These widths, 220 for half and 450 for full, are the numbers behind the tile heights
        // checked below. The height of 600 is just a request: a card with a smaller maximum is
        // held to it.
        p.width = card->isHalf() ? 220 : 450;
        p.interactive = interactive;
        p.dragging = dragging;
        QWidget* v = Views::build(ctx(), *card, p);
        v->setParent(host.get());
        v->setGeometry(0, 0, p.width, 600);
        onWhite(*host);
        host->resize(460, 600);
        host->show();
        return v;
    }
    int shown(const char* name) const
    {
        int n = 0;
        // Counts widgets that would be seen with the host shown, so pages or rows that exist but
        // are hidden do not count.
        for (QWidget* w : host->findChildren<QWidget*>(name))
            if (w->isVisibleTo(host.get())) ++n;
        return n;
    }
    QString button() const
    {
        for (QWidget* w : host->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(host.get())) {
                auto* l = qobject_cast<QLabel*>(w);
                // The expand widget may be the label itself or hold one; both forms are read. An
                // empty string means that no button shows.
                if (!l) l = w->findChild<QLabel*>();
                if (l) return l->text();
            }
        return {};
    }
    void tapButton()
    {
        for (QWidget* w : host->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(host.get())) return QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static UserGeneratedContent::Ptr documents(int n, A a = A::fullWidth)
    {
        UserGeneratedContentDocumentsValue v;
        // All files share one address and differ in id and name, which is enough for counting
        // rows.
        for (int i = 0; i < n; ++i)
            v.documentFiles.push_back({"d" + QString::number(i), "https://files.test/d", "doc" + QString::number(i),
                                       1});
        return UserGeneratedContent::documents(a, v);
    }
    UserGeneratedContent::Ptr contacts(int n, A a, bool stacked)
    {
        UserGeneratedContentContactsValue v;
        v.displayStacked = stacked;
        for (int i = 0; i < n; ++i) {
            TKD::Zaz::ZazContact::SyntheticFields f;
            f.userId = 40 + i;
            f.displayName = "C" + QString::number(i);
            v.contacts.push_back({TKD::Zaz::ZazContact::synthetic(ctx(), f)});
        }
        return UserGeneratedContent::contacts(a, v);
    }
    UserGeneratedContent::Ptr numbers(int n, A a)
    {
        // The owner is built without these numbers; the card gets them as its own list. Zero is
        // allowed and gives a card with an empty list.
        std::vector<TKD::Zaz::ZazPhoneNumberInfo> list;
        for (int i = 0; i < n; ++i) {
            TKD::Zaz::ZazPhoneNumberInfo p;
            p.e164 = "1555010" + QString::number(i);
            p.display = "+" + p.e164;
            list.push_back(p);
        }
        TKD::Zaz::ZazContact::SyntheticFields f;
        f.userId = 7;
        return UserGeneratedContent::myPhoneNumbers(a, list, TKD::Zaz::ZazContact::synthetic(ctx(), f));
    }
    void TearDown() override
    {
        // The widgets go before the base class tears down, as they were built with its context;
        // left to the member's destructor they would outlive it.
        host.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<QWidget> host;
    UgcList cards;
};

} // namespace

TEST_F(CardViews, ContactsListOnAFullUnstackedCardAndPageOtherwise)
{
    struct Case {
        const char* name;
        int count;
        A alignment;
        bool stacked, dragging;
        // A pager shows one tile however many contacts it holds, so paged rows expect 1 and 1.
        // Listing needs all three conditions: full width, not stacked and no drag. A lone contact
        // on a half card gets no pager.
        int tiles, pagers;
    } cases[] = {
        {"full, listed", 3, A::fullWidth, false, false, 3, 0},
        {"full, while a card is dragged", 3, A::fullWidth, false, true, 1, 1},
        {"full, stacked", 3, A::fullWidth, true, false, 1, 1},
        {"half always pages", 2, A::halfWidth, false, false, 1, 1},
        {"half with one contact", 1, A::halfWidth, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        view(contacts(c.count, c.alignment, c.stacked), true, c.dragging);
        EXPECT_EQ(shown("ugcContact"), c.tiles) << c.name;
        EXPECT_EQ(shown("ugcPageView"), c.pagers) << c.name;
    }
    // Each contact is its picture tile filling the cell.
    view(contacts(3, A::fullWidth, false));
    // Lets the pending layout run, since the sizes compared below are not final before it.
    QApplication::processEvents();
    int tiles = 0;
    for (QWidget* cell : host->findChildren<QWidget*>("ugcContact")) {
        auto* tile = cell->findChild<QWidget*>("contactTile");
        if (!tile || !cell->isVisibleTo(host.get())) continue;
        ++tiles;
        EXPECT_EQ(tile->size(), cell->size());
    }
    EXPECT_EQ(tiles, 3);
    // Listed, each contact's slot is one tile (the card's width) high with a 12 gap at its end;
    // the last slot has no gap, so the last contact is a whole tile.
    QWidget* listed = view(contacts(3, A::fullWidth, false));
    // `view` set a height of 600; the list is resized to its own hint so that the slots get their
    // true height.
    listed->resize(450, listed->sizeHint().height());
    QApplication::processEvents();
    std::vector<QRect> cells;
    for (QWidget* cell : listed->findChildren<QWidget*>("ugcContact"))
        cells.push_back(QRect(cell->mapTo(listed, QPoint(0, 0)), cell->size()));
    // Sorted by position, because findChildren follows the object tree and not the screen.
    std::sort(cells.begin(), cells.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].height(), 450 - 12);
    // A slot is 450 high: the first tile takes 438 and the gap 12, so the next tile starts 450
    // further down.
    EXPECT_EQ(cells[1].top() - cells[0].top(), 450);
    EXPECT_EQ(cells[2].top() - cells[1].top(), 450);
    EXPECT_EQ(cells[2].height(), 450) << "the last slot has no gap";
    // QRect::bottom() is the last pixel inside, hence the extra 1. With insets of 12 the card is
    // 12 + 3 * 450 + 12 = 1374 high, the last tile ends at pixel 1361, and 1374 - 1361 - 1 = 12.
    EXPECT_EQ(listed->height() - cells[2].bottom() - 1, 12) << "the card's bottom inset";
    host->resize(460, listed->height());
    QApplication::processEvents();
    grab(*host, "ugc-view-contacts-listed");
    QWidget* half = view(contacts(1, A::halfWidth, false));
    half->setGeometry(0, 0, 220, 220);
    QApplication::processEvents();
    grab(*host, "ugc-view-contacts");
}

// Documents fold after three rows and numbers after four. The button appears once there is one row
// more than that, so exactly three documents or four numbers show none.
TEST_F(CardViews, FullWidthRowsShowThreeOrFourUntilShowMore)
{
    view(documents(4));
    EXPECT_EQ(shown("ugcDocumentItem"), 3);
    EXPECT_EQ(button(), "Show more");
    tapButton();
    EXPECT_EQ(shown("ugcDocumentItem"), 4);
    EXPECT_EQ(button(), "Hide");
    grab(*host, "ugc-view-documents");

    view(documents(3));
    EXPECT_EQ(button(), "");

    // Not interactive: the button is still drawn so that the preview looks like the card, but a
    // tap must leave the three rows as they are.
    view(documents(4), false);
    EXPECT_EQ(button(), "Show more") << "shown on a preview";
    tapButton();
    EXPECT_EQ(shown("ugcDocumentItem"), 3) << "but it does nothing";

    view(numbers(5, A::fullWidth));
    EXPECT_EQ(shown("ugcNumber"), 4);
    EXPECT_EQ(button(), "Show more");
    view(numbers(4, A::fullWidth));
    EXPECT_EQ(button(), "");
    view(numbers(0, A::halfWidth));
    EXPECT_EQ(shown("ugcNumber"), 0);
    // On a half card two numbers already go into a pager instead of rows.
    view(numbers(2, A::halfWidth));
    EXPECT_EQ(shown("ugcPageView"), 1);
}

// Full-width rows stand 6 apart with 6 under the last one shown while rows follow it, none once the
// whole list shows; the numbers' rows bring their own padding and stand flush.
TEST_F(CardViews, FullWidthRowsKeepAGapOnlyUnderRowsThatOthersFollow)
{
    // Gives the visible rows from top to bottom in the host's coordinates. Events are processed
    // first, because a tap or a new view leaves its layout pending.
    auto rows = [this](const char* name) {
        QApplication::processEvents();
        std::vector<QRect> out;
        for (QWidget* w : host->findChildren<QWidget*>(name))
            if (w->isVisibleTo(host.get())) out.push_back(QRect(w->mapTo(host.get(), QPoint(0, 0)), w->size()));
        std::sort(out.begin(), out.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return out;
    };
    auto buttonTop = [this] {
        for (QWidget* w : host->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(host.get())) return w->mapTo(host.get(), QPoint(0, 0)).y();
        // No button gives -1, which would make the gap checks fail instead of pass by chance.
        return -1;
    };
    view(documents(4));
    auto docs = rows("ugcDocumentItem");
    ASSERT_EQ(docs.size(), 3u);
    // The gap is the next top minus the last pixel of the row before minus 1: a row ending at
    // pixel 59 with the next starting at 66 leaves 66 - 59 - 1 = 6.
    EXPECT_EQ(docs[1].top() - docs[0].bottom() - 1, 6);
    EXPECT_EQ(buttonTop() - docs[2].bottom() - 1, 6) << "a fourth row follows the third";
    tapButton();
    docs = rows("ugcDocumentItem");
    ASSERT_EQ(docs.size(), 4u);
    // The fourth row was third-but-one before the tap and is now the end of the content, so the
    // button follows it directly.
    EXPECT_EQ(buttonTop() - docs[3].bottom() - 1, 0) << "the content's last row has no gap under it";
    grab(*host, "ugc-view-documents-expanded");

    view(numbers(5, A::fullWidth));
    const auto nums = rows("ugcNumber");
    ASSERT_EQ(nums.size(), 4u);
    for (size_t i = 1; i < nums.size(); ++i) EXPECT_EQ(nums[i].top() - nums[i - 1].bottom() - 1, 0) << i;
    grab(*host, "ugc-view-numbers-full");
}

// A half-width list that does not fit fills the space above "Show more"; its last rows are cut
// off at the list's edge rather than left out.
TEST_F(CardViews, AHalfWidthListThatOverflowsFillsTheSpaceAboveShowMoreAndCutsItsLastRows)
{
    QWidget* card = view(documents(9, A::halfWidth));
    EXPECT_EQ(card->maximumHeight(), 220) << "one tile high";
    card->resize(220, 220);
    // Delivers the layout request that the resize posted, so the list has its real height before
    // rows are measured.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(button(), "Show more");
    auto* list = host->findChild<QWidget*>("ugcClippedRows");
    ASSERT_TRUE(list);
    // Direct children only, so the count is of the rows laid out in the clipping list itself.
    const auto rows = list->findChildren<QWidget*>("ugcDocumentItem", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rows.size(), 9) << "every row is in the list";
    int cut = 0, hidden = 0, bottomOfWhole = 0;
    for (QWidget* r : rows) {
        // Sorts rows by the list's edge: with a height of 150 a row at 100 to 145 is whole, one at
        // 140 to 185 is cut, and one starting at 152 is hidden.
        if (r->geometry().bottom() < list->height()) bottomOfWhole = std::max(bottomOfWhole, r->geometry().bottom());
        else if (r->geometry().top() < list->height()) ++cut;
        else ++hidden;
    }
    EXPECT_GT(hidden, 0);
    // The edge may fall inside a row or inside the gap of 6 between two rows, depending on font
    // heights. In the second case no row is cut, and at most 6 pixels stay free under the last
    // whole one.
    EXPECT_TRUE(cut == 1 || list->height() - 1 - bottomOfWhole <= 6)
        << "the rows reach the list's edge: one is cut there, or the last whole one ends a gap above it";
    QWidget* more = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>("ugcExpand"))
        if (w->isVisibleTo(host.get())) more = w;
    ASSERT_TRUE(more);
    // Both points are mapped into the card, as the list and the button need not share a parent.
    EXPECT_GE(more->mapTo(card, QPoint(0, 0)).y(), list->mapTo(card, QPoint(0, list->height())).y())
        << "the button stays under the list";
    grab(*host, "ugc-view-documents-half-cut");

    view(documents(2, A::halfWidth));
    EXPECT_EQ(host->findChild<QWidget*>("ugcClippedRows"), nullptr) << "rows that fit are laid out as they are";
    EXPECT_EQ(shown("ugcDocumentItem"), 2);
}

// The expand button of a full-width card takes its new text in place: the tapped button stays
// ("Hide", then its first text again).
TEST_F(CardViews, TheExpandButtonTurnsIntoHideAndBackInPlace)
{
    QString longMemo;
    // Twelve lines are more than the folded memo shows, so the card has to offer "Read more".
    for (int i = 0; i < 12; ++i) longMemo += "Line " + QString::number(i) + "\n";
    const std::pair<UserGeneratedContent::Ptr, QString> cases[] = {
        {documents(4), "Show more"},
        {numbers(5, A::fullWidth), "Show more"},
        {UserGeneratedContent::memo(A::fullWidth, {"", longMemo}), "Read more"},
    };
    for (const auto& [card, more] : cases) {
        SCOPED_TRACE(more.toStdString());
        view(card);
        // A QPointer turns null when its widget is destroyed, which lets the checks below tell a
        // kept button from a replaced one with the same name.
        QPointer<QWidget> tapped;
        for (QWidget* w : host->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(host.get())) tapped = w;
        ASSERT_TRUE(tapped);
        tapButton();
        // A widget given up with deleteLater lives until this event is delivered. Without the call
        // the pointer could still look alive although the button had been replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(tapped);
        EXPECT_EQ(button(), "Hide");
        tapButton();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(tapped);
        EXPECT_EQ(button(), more);
    }
}

// While another card is dragged a full-width card shows its collapsed form: its first rows and the
// "Show more" or "Read more" that expands it in place.
TEST_F(CardViews, WhileADragRunsFullWidthCardsShowTheirCollapsedFormWithItsButton)
{
    // The last argument marks a drag in progress. For contacts that changes a list into a pager,
    // while documents keep their rows and their button.
    view(documents(4), true, true);
    EXPECT_EQ(shown("ugcDocumentItem"), 3);
    EXPECT_EQ(button(), "Show more");
    tapButton();
    EXPECT_EQ(shown("ugcDocumentItem"), 4) << "expands in place, as when no drag runs";
    EXPECT_EQ(button(), "Hide");

    QString longMemo;
    for (int i = 0; i < 12; ++i) longMemo += "Line " + QString::number(i) + "\n";
    view(UserGeneratedContent::memo(A::fullWidth, {"", longMemo}), true, true);
    EXPECT_EQ(button(), "Read more");
    auto* memo = host->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(memo, nullptr);
    // The label holds its wrapped lines joined with line breaks, so splitting the text counts the
    // lines shown.
    EXPECT_EQ(memo->text().split('\n').size(), Views::kCollapsedMemoLines);
    grab(*host, "ugc-view-memo-while-dragging");
}

TEST_F(CardViews, ALongMemoReadsMoreAndPayMeShowsItsRecommendedAmount)
{
    view(UserGeneratedContent::memo(A::fullWidth, {"", "short"}));
    EXPECT_EQ(button(), "");
    QString longMemo;
    for (int i = 0; i < 12; ++i) longMemo += "Line " + QString::number(i) + "\n";
    view(UserGeneratedContent::memo(A::fullWidth, {"", longMemo}));
    EXPECT_EQ(button(), "Read more");
    auto* memo = host->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(memo, nullptr);
    QStringList lines = memo->text().split('\n');
    ASSERT_EQ(lines.size(), Views::kCollapsedMemoLines) << memo->text().toStdString();
    EXPECT_TRUE(lines.back().startsWith("Line 5") && lines.back().endsWith(QChar(0x2026)))
        << "the last line shown is cut with an ellipsis: " << lines.back().toStdString();
    grab(*host, "ugc-view-memo-full");
    tapButton();
    EXPECT_EQ(button(), "Hide");
    // Looked up again, because expanding may have put a new label in place of the old one.
    memo = host->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->text().contains("Line 11")) << "expanded: every line";
    EXPECT_FALSE(memo->text().contains(QChar(0x2026)));
    QString veryLong;
    // 250 lines exceed the expanded limit as well, so even after the tap the memo is cut at
    // kExpandedMemoLines and ends in an ellipsis.
    for (int i = 0; i < 250; ++i) veryLong += "L" + QString::number(i) + "\n";
    view(UserGeneratedContent::memo(A::fullWidth, {"", veryLong}));
    tapButton();
    memo = host->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(memo, nullptr);
    lines = memo->text().split('\n');
    ASSERT_EQ(lines.size(), Views::kExpandedMemoLines);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));

    UserGeneratedContentPayMeValue v;
    v.fixed = false;
    // Amounts are whole cents: 1250 is shown as $12.50.
    v.variableRec = 1250;
    view(UserGeneratedContent::payMe(A::halfWidth, v, nullptr));
    auto* rec = host->findChild<QWidget*>("ugcRecommended");
    ASSERT_NE(rec, nullptr);
    auto* amount = rec->findChild<QLabel*>("ugcRecommendedAmount");
    ASSERT_NE(amount, nullptr);
    // The sentence is split over two labels, since the amount is set in a heavier weight than the
    // text before it. The space between them belongs to one of the labels.
    EXPECT_EQ(rec->findChild<QLabel*>("ugcRecommendedText")->text() + amount->text(), "Recommended amount $12.50");
    EXPECT_EQ(amount->font().weight(), QFont::DemiBold);
    EXPECT_EQ(host->findChild<QLabel*>("ugcPayMe")->text(), "Pay me");
    auto* pay = host->findChild<QWidget*>("ugcPay");
    ASSERT_NE(pay, nullptr);
    EXPECT_GE(pay->height(), 36);
    EXPECT_NE(pay->findChild<QLabel*>("ugcPayMe"), nullptr) << "the label is on the button";
    EXPECT_LT(pay->geometry().bottom(), rec->geometry().top());
    grab(*host, "ugc-view-pay-me");
    // A label on the card takes the place of the default "Pay me".
    v.label = "Tip the band";
    view(UserGeneratedContent::payMe(A::halfWidth, v, nullptr));
    EXPECT_EQ(host->findChild<QLabel*>("ugcPayMe")->text(), "Tip the band");
    v.fixed = true;
    view(UserGeneratedContent::payMe(A::halfWidth, v, nullptr));
    EXPECT_EQ(host->findChild<QWidget*>("ugcRecommended"), nullptr);
    // `fixed` has three states, and the recommended amount shows just for an explicit false.
    // Treating a missing value as false would bring the amount up on cards that never stated it.
    v.fixed = std::nullopt;
    view(UserGeneratedContent::payMe(A::halfWidth, v, nullptr));
    EXPECT_EQ(host->findChild<QWidget*>("ugcRecommended"), nullptr) << "missing is not false";
}

TEST(CardItems, LinksShowWithoutSchemeAndAWwwLabelOfALongHost)
{
    namespace Items = UserGeneratedContentItems;
    struct Case {
        const char* stored;
        const char* shown; // empty: not a valid link
    } cases[] = {
        {"example.com/a?b=1", "example.com/a?b=1"},
        {"https://www.shop.example.com/x", "shop.example.com/x"},
        {"http://www.example/x", "www.example/x"},
        {"bad host", ""},
    };
    for (const Case& c : cases) {
        const auto url = Items::linkUrl(c.stored);
        EXPECT_EQ(url ? Items::_formatUrl(*url) : QString(), QString(c.shown)) << c.stored;
    }
}

TEST_F(CardViews, DocumentRowsShowTheSizeOnlyLargeAndLinksTheirPlaceholderGround)
{
    UserGeneratedContentDocumentsValue d;
    d.documentFiles = {{"d1", "https://files.test/d1", "plan.pdf", 2048}};
    view(UserGeneratedContent::documents(A::fullWidth, d));
    ASSERT_NE(host->findChild<QLabel*>("ugcDocumentSize"), nullptr);
    view(UserGeneratedContent::documents(A::halfWidth, d));
    EXPECT_EQ(host->findChild<QLabel*>("ugcDocumentSize"), nullptr) << "the small form has no size";

    UserGeneratedContentLinksValue l;
    // One valid and one invalid link on the same card, so the two grounds can be told apart: the
    // squares are found in row order, blue for the first and grey for the second.
    l.links = {"example.com", "bad host"};
    l.displayPreview = true;
    view(UserGeneratedContent::links(A::fullWidth, l));
    const auto squares = host->findChildren<QWidget*>("ugcLinkPlaceholder");
    ASSERT_EQ(squares.size(), 2);
    EXPECT_TRUE(squares[0]->styleSheet().contains("#6897f0"));
    EXPECT_TRUE(squares[1]->styleSheet().contains("#f3f4f6"));
    grab(*host, "ugc-view-links");
}

TEST_F(CardViews, ALinkRowWithoutPreviewsKeepsTheIconSquaresHeight)
{
    UserGeneratedContentLinksValue l;
    l.links = {"example.com"};
    for (const bool large : {true, false}) {
        l.displayPreview = true;
        // Built without a parent, so the test owns both rows and deletes them at the end of each
        // round.
        QWidget* withPreview =
            UserGeneratedContentItems::linkItem(ctx(), *UserGeneratedContent::links(A::fullWidth, l), 0, true, large);
        l.displayPreview = false;
        QWidget* without =
            UserGeneratedContentItems::linkItem(ctx(), *UserGeneratedContent::links(A::fullWidth, l), 0, true, large);
        ASSERT_TRUE(withPreview && without);
        // Heights are compared with each other and not with a number, so the check holds whatever
        // the font measures, as long as turning previews off does not shrink the row.
        EXPECT_EQ(without->sizeHint().height(), withPreview->sizeHint().height()) << (large ? "large" : "small");
        delete withPreview;
        delete without;
    }
}

// Document rows are set in by 8 (large) or 6 (small), link rows by 8 or 4; a document's row shows
// its name, never its storage id.
TEST_F(CardViews, DocumentAndLinkRowsKeepTheirFormsInsetsAndADocumentShowsOnlyItsName)
{
    namespace Items = UserGeneratedContentItems;
    UserGeneratedContentDocumentsValue d;
    // The file has an id but no name. The name label must then stay empty; falling back to the id
    // would put a storage detail on the card.
    d.documentFiles = {{"file-id-7", "https://files.test/d7", "", 0}};
    const auto documents = UserGeneratedContent::documents(A::fullWidth, d);
    UserGeneratedContentLinksValue l;
    l.links = {"example.com"};
    const auto links = UserGeneratedContent::links(A::fullWidth, l);
    struct Case {
        bool link, large;
        int inset;
    } cases[] = {{false, true, 8}, {false, false, 6}, {true, true, 8}, {true, false, 4}};
    for (const Case& c : cases) {
        // The row has no parent, so the unique_ptr is what frees it.
        std::unique_ptr<QWidget> row(c.link ? Items::linkItem(ctx(), *links, 0, true, c.large)
                                            : Items::documentItem(ctx(), *documents, 0, true, c.large));
        ASSERT_TRUE(row && row->layout());
        const QMargins m = row->layout()->contentsMargins();
        EXPECT_EQ(m, QMargins(c.inset, c.inset, c.inset, c.inset))
            << (c.link ? "link" : "document") << (c.large ? " large" : " small");
        if (!c.link) {
            auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(row, "ugcDocumentName");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QString()) << "a file without a name shows none";
        }
    }
    UserGeneratedContentLinksValue half;
    half.links = {"example.com/a", "https://www.shop.example.com/x"};
    half.displayPreview = true;
    view(UserGeneratedContent::links(A::halfWidth, half));
    grab(*host, "ugc-view-links-half");
}

// A tappable document or link row shades its rounded box while it is held; a row that takes no
// taps never does.
TEST_F(CardViews, DocumentAndLinkRowsShadeWhileHeld)
{
    namespace Items = UserGeneratedContentItems;
    UserGeneratedContentDocumentsValue d;
    d.documentFiles = {{"file-id-8", "https://files.test/d8", "price.pdf", 10}};
    const auto documents = UserGeneratedContent::documents(A::fullWidth, d);
    UserGeneratedContentLinksValue l;
    l.links = {"example.com"};
    const auto links = UserGeneratedContent::links(A::fullWidth, l);
    struct Case {
        bool link, interactive;
    } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link ? "link" : "document") + (c.interactive ? "" : " not interactive"));
        // This local host hides the fixture's member. It is declared before the row and becomes
        // its parent, so it also deletes the row at the end of the round.
        QWidget host;
        onWhite(host);
        QWidget* row = c.link ? Items::linkItem(ctx(), *links, 0, c.interactive, true)
                              : Items::documentItem(ctx(), *documents, 0, c.interactive, true);
        ASSERT_NE(row, nullptr);
        row->setParent(&host);
        row->setGeometry(0, 0, 300, 48);
        host.resize(300, 48);
        host.show();
        const QPoint inset(3, 24); // inside the rounded box, left of the row's content
        // Sampled before the press as the colour to return to. The point lies left of the text and
        // icon, so only the box's own fill is measured.
        const QRgb idle = row->grab().toImage().pixel(inset);
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(150, 24));
        const QRgb held = row->grab().toImage().pixel(inset);
        if (c.interactive) grab(host, c.link ? "ugc-link-row-held" : "ugc-document-row-held");
        // The release at x = 400 is past the row's width of 300. It ends the press without
        // counting as a tap, so no link or document opens during the test.
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(400, 24)); // let go outside: no tap
        const QRgb after = row->grab().toImage().pixel(inset);
        if (c.interactive)
            EXPECT_EQ(held & 0xFFFFFF, Tallik::Widgets::KitColors::lightGreyFill & 0xFFFFFF);
        else
            EXPECT_EQ(held, idle);
        EXPECT_EQ(after, idle) << "the shade goes with the release";
    }
}

TEST_F(CardViews, ASharedVCardShowsTheLoadingBoxUntilReadAndFromAnUnsafeAddressNeverLoads)
{
    UserGeneratedContentContactsValue v;
    v.contacts.resize(1);
    // A file: address is not fetched, so the entry never gets a vCard to read and stays in its
    // loading form for good.
    v.contacts[0].vcfFile = UserGeneratedContentStorageFile{"v1", "file:///etc/passwd", "", 0};
    view(UserGeneratedContent::contacts(A::halfWidth, v));
    EXPECT_EQ(shown("ugcContactLoading"), 1);
    EXPECT_EQ(shown("ugcContactTile"), 0);
    // The count covers the whole test, so a fetch begun while the view was being built would be
    // caught too.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 0u) << "nothing is fetched";
    // The loading box holds a 42 px ring drawn with a stroke of 3.
    auto* ring = Tallik::Widgets::childOf<Tallik::Widgets::Spinner>(host, "ugcContactLoadingRing");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->size(), QSize(42, 42));
    EXPECT_EQ(ring->stroke(), 3.0);
}

// Each kind's view is its own widget class holding the card it draws.
TEST_F(CardViews, EachKindIsDrawnByItsOwnView)
{
    const std::shared_ptr<TKD::Zaz::ZazContact> owner; // none: the views draw without one
    UserGeneratedContentLinksValue links;
    links.links = {"a.example.com"};
    UserGeneratedContentMemoValue memo{"", "Hello"};
    UserGeneratedContentPicturesValue pictures;
    pictures.pictureFiles = {{"p1", "https://files.test/p1.png"}};
    using Check = std::function<bool(QWidget*)>;
    // As with the cards, the typed null only names the class to test for. The check looks at the
    // widget that `build` returned, not at a child of it.
    auto is = []<class T>(T*) { return Check([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; }); };
    const std::vector<std::pair<UserGeneratedContent::Ptr, Check>> cases = {
        {UserGeneratedContent::links(A::halfWidth, links), is((UserGeneratedContentLinksWidget*)nullptr)},
        {documents(2), is((UserGeneratedContentDocumentsWidget*)nullptr)},
        {UserGeneratedContent::memo(A::fullWidth, memo), is((UserGeneratedContentMemoWidget*)nullptr)},
        {UserGeneratedContent::pictures(A::halfWidth, pictures), is((UserGeneratedContentPicturesWidget*)nullptr)},
        {contacts(2, A::fullWidth, false), is((UserGeneratedContentContactsWidget*)nullptr)},
        {UserGeneratedContent::myPhoneNumbers(A::fullWidth, {}, owner),
         is((UserGeneratedContentMyPhoneNumbersWidget*)nullptr)},
        {UserGeneratedContent::payMe(A::halfWidth, {}, owner), is((UserGeneratedContentPayMeWidget*)nullptr)},
        {UserGeneratedContent::newCard(A::halfWidth, owner), is((UserGeneratedContentNewWidget*)nullptr)},
    };
    for (const auto& [card, check] : cases) {
        // The placeholder card has no type text, so the trace calls it "new".
        SCOPED_TRACE(card->typeText().isEmpty() ? "new" : card->typeText().toStdString());
        QWidget* v = view(card);
        EXPECT_TRUE(check(v));
        // Views that derive from the common card widget must hold the very card object they were
        // built from; a view of another class is passed over.
        if (auto* c = dynamic_cast<UserGeneratedContentCardWidget*>(v)) EXPECT_EQ(c->content(), card);
    }
    EXPECT_TRUE(dynamic_cast<UserGeneratedContentDottedBorderWidget*>(view(UserGeneratedContent::newCard(A::halfWidth, owner))))
        << "the placeholder's frame is the layout's dotted border";
}

// A contact entry's vCard path: the remembered copy at once, else one fetch through the file
// cache; none without a vCard and for an address that is not http(s).
TEST_F(CardViews, AContactEntryGivesItsVCardsLocalPath)
{
    auto& cache = Tallik::Chat::Messages::AttachmentFileCache::of(ctx());
    // Only the pair of address and path is recorded. No such file is written here, so the
    // remembered path is handed back as it stands.
    cache.put("https://files.test/kept.vcf", "/tmp/kept.vcf");
    struct Case {
        const char* name;
        std::optional<QString> url;
        QString cached;
        QString downloaded;
    };
    const Case cases[] = {
        {"no vCard", std::nullopt, "", ""},
        {"remembered", QString("https://files.test/kept.vcf"), "/tmp/kept.vcf", "/tmp/kept.vcf"},
        {"unsafe address", QString("file:///etc/passwd"), "", ""},
        {"failed fetch", QString("https://files.test/gone.vcf"), "", ""},
    };
    auto pathOf = [this](const UserGeneratedContentContactEntry& e) {
        // Three outcomes can be told apart: no value while the callback has not run, "(failed)"
        // for an error, and otherwise the path. An empty path therefore means that the request
        // ended normally with nothing to give.
        std::optional<QString> got;
        e.downloadedVcfFilePath(ctx())->then([&got](const QString* path, std::exception_ptr) {
            got = path ? *path : QString("(failed)");
        });
        return got;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserGeneratedContentContactEntry e;
        if (c.url) e.vcfFile = UserGeneratedContentStorageFile{"v1", *c.url, "", 0};
        EXPECT_EQ(e.cachedDownloadedVcfFilePath(ctx()), c.cached);
        EXPECT_EQ(pathOf(e), c.downloaded);
    }
    // The fetch of gone.vcf leaves no start behind either: tkd_dnl_create is not faked until
    // below, and the entry ends with an empty path.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 0u) << "the unsafe address is never fetched";
    // Static, so that the lambda can return its address without capturing anything. The address
    // merely serves as a handle that is not null.
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    UserGeneratedContentContactEntry fresh;
    fresh.vcfFile = UserGeneratedContentStorageFile{"v2", "https://files.test/new.vcf", "", 0};
    // With a downloader in place the fetch begins and stays open, since nothing reports its end;
    // the callback has not run and no value is set.
    EXPECT_EQ(pathOf(fresh), std::nullopt) << "fetching";
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u);
}

TEST_F(CardViews, FiveDownloadsRunAtATimeAndTheRestWaitInOrder)
{
    // A slots object of its own, apart from the one that `of(ctx())` gives, so no other download
    // takes part in the counts.
    UgcDownloadSlots slots(ctx());
    EXPECT_EQ(slots.downloadSemaphore().maxCount(), 5) << "the slots are the shared semaphore";
    std::vector<UgcDownloadSlots::Release> releases;
    std::vector<int> started;
    for (int i = 0; i < 7; ++i)
        slots.acquire([&, i](UgcDownloadSlots::Release r) {
            // A free slot runs the callback within `acquire` itself, which is why 0 to 4 are
            // recorded as soon as the loop ends, while 5 and 6 wait.
            started.push_back(i);
            releases.push_back(std::move(r));
        });
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(slots.waiting(), 2);
    releases[2]();
    // Freeing one slot started number 5. If the second call freed another, number 6 would start
    // and break the limit.
    releases[2](); // a second release frees nothing more
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Still five: 0, 1, 3 and 4 keep their slots and 5 has taken the one that 2 gave back.
    EXPECT_EQ(slots.running(), 5);
}

TEST_F(CardViews, ADocumentOpensOnceAtATimeAndAFailureSaysSorry)
{
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    const UserGeneratedContentStorageFile doc{"d1", "https://files.test/d1.pdf", "d1.pdf", 10};
    // The flag is shared between calls and is what blocks a second open: the first call sets it,
    // and the next one with the same flag returns without starting a download.
    auto opening = std::make_shared<bool>(false);
    UserGeneratedContentItems::_openFile(ctx(), doc, opening);
    UserGeneratedContentItems::_openFile(ctx(), doc, opening);
    EXPECT_TRUE(*opening);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u) << "the second tap does nothing";

    auto other = std::make_shared<bool>(false);
    UserGeneratedContentItems::_openFile(ctx(), {"d2", "file:///etc/passwd", "x.pdf", 1}, other);
    // The refused address ends the open at once, so the flag is down again and a later tap is not
    // blocked.
    EXPECT_FALSE(*other);
    clock().advance(0);
    QString warning;
    // Searches every widget of the application, as no host exists in this test and the warning is
    // drawn in an overlay.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<Tallik::Widgets::LinesLabel*>(w); l && l->objectName() == "warningMessage")
            warning = l->shownLines().join(" ");
    EXPECT_EQ(warning, "Failed to open file. Please try again later.");
}

TEST_F(CardViews, StoredPicturesAreFetchedOnlyFromWebAddresses)
{
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    UserGeneratedContentPicturesValue v;
    // One address of each sort. Both pictures keep their tile, but the download count has to be 1.
    v.pictureFiles = {{"p1", "file:///home/ann/secret.png", "a.png", 0},
                      {"p2", "https://files.test/p2.png", "b.png", 0}};
    view(UserGeneratedContent::pictures(A::fullWidth, v));
    EXPECT_EQ(shown("ugcPictureTile"), 2) << "listed, both with the picture icon until loaded";
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u) << "the file: address is never fetched";
}

TEST_F(CardViews, LinkPreviewsLoadOnlyFromWebAddresses)
{
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    UserGeneratedContentLinksValue l;
    l.links = {"a.example.com", "b.example.com"};
    // Each preview is keyed by the index of its link. The second has a scheme that is not a web
    // address, so just the first is fetched.
    l.previews = {{0, "https://a.example.com/icon.png"}, {1, "qrc:/secret.png"}};
    l.displayPreview = true;
    view(UserGeneratedContent::links(A::fullWidth, l));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u);
}

TEST(CardViewsMemo, LinesBreakAtWordsAndLineBreaksAndTheLastShownOneEndsInAnEllipsis)
{
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics fm(font);
    // Two short words to a line.
    const int width = std::max(fm.horizontalAdvance("alpha beta"), fm.horizontalAdvance("gamma delta")) + 2;
    // A blank line in the memo counts as a row of its own. Text that fills the allowed rows
    // exactly is not cut: four words in two rows keep both rows whole and get no ellipsis.
    struct Case {
        QString memo;
        int maxLines;
        QStringList lines;
        bool cut;
    } cases[] = {
        {"alpha", 3, {"alpha"}, false},
        {"alpha beta gamma", 3, {"alpha beta", "gamma"}, false},
        {"alpha\nbeta", 3, {"alpha", "beta"}, false},
        {"alpha\n\nbeta", 3, {"alpha", "", "beta"}, false},
        {"alpha beta gamma delta", 2, {"alpha beta", "gamma delta"}, false},
        // What follows the last line fits beside it: the line still shows that it was cut.
        {"alpha beta\ngamma\ndelta", 2, {"alpha beta", QString("gamma") + QChar(0x2026)}, true},
    };
    for (const Case& c : cases) {
        const auto got = Views::memoLines(c.memo, font, width, c.maxLines);
        EXPECT_EQ(got.lines, c.lines) << c.memo.toStdString();
        EXPECT_EQ(got.cut, c.cut) << c.memo.toStdString();
    }
    // Five words for two rows. Which letters survive beside the ellipsis depends on the font, so
    // just the row count and the ending are checked.
    const auto cut = Views::memoLines("alpha beta gamma delta epsilon", font, width, 2);
    ASSERT_EQ(cut.lines.size(), 2);
    EXPECT_TRUE(cut.lines[1].endsWith(QChar(0x2026))) << cut.lines[1].toStdString();
}

TEST_F(CardViews, AHalfWidthMemoShowsTheLinesThatFitUnderItsCaptionThenReadMore)
{
    QString longMemo;
    // One long paragraph without line breaks, so every row comes from wrapping at the card's
    // width.
    for (int i = 0; i < 40; ++i) longMemo += "word" + QString::number(i) + " ";
    QWidget* card = view(UserGeneratedContent::memo(A::halfWidth, {"About", longMemo}));
    auto* memo = host->findChild<QLabel*>("ugcMemo");
    ASSERT_NE(memo, nullptr);
    const QStringList lines = memo->text().split('\n');
    // An upper bound, since the caption takes part of the square and the number of rows left
    // depends on the font's height.
    EXPECT_LE(lines.size(), Views::kHalfMemoLines);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << memo->text().toStdString();
    EXPECT_EQ(button(), "Read more");
    // Runs the layout now, so that the button's geometry is final when its bottom edge is read.
    card->layout()->activate();
    auto* more = host->findChild<QWidget*>("ugcExpand");
    ASSERT_NE(more, nullptr);
    EXPECT_LE(more->geometry().bottom(), 220) << "everything within the square slot";
    grab(*host, "ugc-view-memo-half");

    view(UserGeneratedContent::memo(A::halfWidth, {"", "short memo"}));
    EXPECT_EQ(host->findChild<QLabel*>("ugcMemo")->text(), "short memo");
    EXPECT_EQ(button(), "");
}

TEST_F(CardViews, ADocumentThatDownloadsShowsARingInItsIconsPlaceUntilItEnds)
{
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    // The fake returns this variable by reference capture, so changing it between two clock steps
    // plays the part of a running download.
    tkd_dnl_Status status{};
    TKD_FAKE_ON(tkd_dnl_status, [&](void*) { return status; });
    UserGeneratedContentDocumentsValue v;
    v.documentFiles = {{"d1", "https://files.test/ring.pdf", "ring.pdf", 10}};
    view(UserGeneratedContent::documents(A::fullWidth, v));
    auto* row = host->findChild<QWidget*>("ugcDocumentItem");
    ASSERT_NE(row, nullptr);
    // Before the tap no ring exists; it is created when the open begins and starts at 0.
    EXPECT_EQ(host->findChild<QWidget*>("ugcDocumentProgress"), nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    auto* ring =
        Tallik::Widgets::childOf<Tallik::Widgets::GrowingCircularProgressIndicator>(host, "ugcDocumentProgress");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisibleTo(host.get()));
    EXPECT_EQ(ring->value(), 0.0);
    grab(*host, "ugc-document-downloading");
    // While it opens the row takes no taps: a press leaves its box unshaded.
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_FALSE(row->property("pressed").toBool());
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());

    // The share follows the bytes written: against the file's stored size while the answer
    // announces none, then against the announced size; a total below one byte moves nothing.
    const int tick = Tallik::Chat::Messages::AttachmentFileCache::kProgressMs;
    // 5 bytes of the stored size 10 give 0.5, as no size has been announced yet.
    status.downloaded = 5;
    clock().advance(tick);
    EXPECT_EQ(ring->value(), 0.5);
    // From here the announced 20 replaces the stored 10: 15 of 20 gives 0.75, while against the
    // stored size it would be more than the whole.
    status.expectedSize = 20;
    status.downloaded = 15;
    clock().advance(tick);
    EXPECT_EQ(ring->value(), 0.75);
}

// A number's call on a card runs the host's action (the contact card closes its page); on a
// preview the number does nothing.
TEST_F(CardViews, ACallFromANumbersCardRunsTheHostsAction)
{
    for (const bool interactive : {true, false}) {
        int actions = 0;
        // Built by hand instead of through `view`, which has no way to pass an `onAction`.
        host = std::make_unique<QWidget>();
        Views::Params p;
        p.width = 220;
        p.interactive = interactive;
        p.onAction = [&actions] { ++actions; };
        const auto card = numbers(1, A::halfWidth); // a half card's number shows its buttons
        QWidget* v = Views::build(ctx(), *card, p);
        v->setParent(host.get());
        v->setGeometry(0, 0, p.width, 600);
        host->resize(460, 600);
        host->show();
        QCoreApplication::processEvents();
        auto* call = host->findChild<QWidget*>("numberCall");
        ASSERT_NE(call, nullptr);
        QTest::mouseClick(call, Qt::LeftButton, {}, call->rect().center());
        // The call button exists in both rounds; what differs is that a card which is not
        // interactive leaves the counter at 0.
        EXPECT_EQ(actions, interactive ? 1 : 0) << interactive;
    }
}

TEST_F(CardViews, ADocumentWhoseRowLeftTheScreenDownloadsOnButIsNeitherOpenedNorReported)
{
    // Plays the native downloader, with `path` as the place of the finished file. The test decides
    // through `downloadReports` when the download ends.
    TKDFake::Players::NativePlayers native;
    native.path = "/tmp/dl/doc0.pdf";
    view(documents(1));
    QWidget* row = host->findChild<QWidget*>("ugcDocumentItem");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u);
    // The row is destroyed while its download runs, so the completion that follows must cope with
    // a row that no longer exists.
    host.reset(); // the page closed while the file downloads
    native.downloadReports(TKD::TkdDownloader::kFinished, 1, 1);
    clock().advance(0);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openFile"), 0u);
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), "warningMessage") << "no failure is reported";
    // The slot has to come back even though nobody waits for the file; otherwise five closed pages
    // would block every later download.
    EXPECT_EQ(UgcDownloadSlots::of(ctx()).running(), 0) << "the slot is free again";
}

// A document item keeps whether it opens, whether it downloads and the share so far; once the
// download ends (here in a failure to open) it is idle again.
TEST_F(CardViews, ADocumentItemKeepsItsOpenStateUntilTheOpenEnds)
{
    TKDFake::Players::NativePlayers native;
    native.path = "/tmp/dl/missing.pdf";
    UserGeneratedContentDocumentsValue v;
    v.documentFiles = {{"d1", "https://files.test/state.pdf", "state.pdf", 10}};
    const auto card = UserGeneratedContent::documents(A::fullWidth, v);
    host = std::make_unique<QWidget>();
    // The host is the parent and owns the item. It is made directly, without a card view around
    // it, so its state can be read from its own accessors.
    auto* item = new UserGeneratedContentDocumentItem(ctx(), card, 0, true, std::nullopt, host.get());
    item->setGeometry(0, 0, 400, 48);
    host->show();
    EXPECT_EQ(item->content(), card);
    EXPECT_FALSE(item->opening());
    EXPECT_FALSE(item->downloading());
    // No value means that no download runs, which differs from the 0.0 expected right after the
    // tap, when one has started without any bytes.
    EXPECT_EQ(item->progress(), std::nullopt);
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    EXPECT_TRUE(item->opening());
    EXPECT_TRUE(item->downloading());
    EXPECT_EQ(item->progress(), 0.0);
    // The download itself succeeds, but no file exists at the given path, so the open fails and
    // has to reset all three states.
    native.downloadReports(TKD::TkdDownloader::kFinished, 10, 10);
    clock().advance(0);
    EXPECT_FALSE(item->opening());
    EXPECT_FALSE(item->downloading());
    EXPECT_EQ(item->progress(), std::nullopt);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openFile"), 0u) << "the missing file is not opened";
}

// Contact and link items are their own views too.
TEST_F(CardViews, ContactAndLinkItemsAreTheirOwnViews)
{
    std::vector<UserGeneratedContentContactEntry> entries(1);
    entries[0].vcfFile = UserGeneratedContentStorageFile{"v1", "file:///etc/passwd", "", 0};
    // The factory returns a plain QWidget without a parent; the unique_ptr owns it, and the cast
    // shows which class was made.
    std::unique_ptr<QWidget> contact(UserGeneratedContentItems::contactItem(ctx(), entries, 0, true, nullptr));
    auto* c = dynamic_cast<UserGeneratedContentContactItem*>(contact.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->entry().vcfFile, entries[0].vcfFile);
    UserGeneratedContentLinksValue l;
    l.links = {"a.example.com", "b.example.com"};
    const auto card = UserGeneratedContent::links(A::halfWidth, l);
    std::unique_ptr<QWidget> link(UserGeneratedContentItems::linkItem(ctx(), *card, 1, true));
    auto* li = dynamic_cast<UserGeneratedContentLinkItem*>(link.get());
    ASSERT_NE(li, nullptr);
    // Index 1 picks the second link, so an item that always took the first would be noticed.
    EXPECT_EQ(li->index(), 1);
    EXPECT_EQ(li->content(), card);
}

// The card's insets by kind: 2 under a Show more / Read more / Hide, none under a pager's dots,
// 16 above and below a full-width numbers card; tiles, pagers and number rows reach the card's
// sides (the pager's arrows then stick out of the card by 8). Cards of tiles are one tile high.
TEST_F(CardViews, EachKindKeepsItsOwnInsets)
{
    UserGeneratedContentMemoValue longMemo{"About", {}};
    // Forty lines are too many for a full card and for a half one, so the same value serves both
    // "Read more" rows.
    for (int i = 0; i < 40; ++i) longMemo.memo += "line " + QString::number(i) + "\n";
    struct Case {
        const char* name;
        UserGeneratedContent::Ptr card;
        // In Qt's order of left, top, right, bottom. Documents show the rule: with Show more the
        // bottom is 2, because the button brings its own space, and without it the bottom is 12
        // like the other sides.
        QMargins margins;
    } cases[] = {
        {"documents with Show more", documents(4), {12, 12, 12, 2}},
        {"documents without", documents(3), {12, 12, 12, 12}},
        {"memo with Read more", UserGeneratedContent::memo(A::fullWidth, longMemo), {12, 12, 12, 2}},
        {"half memo with Read more", UserGeneratedContent::memo(A::halfWidth, longMemo), {12, 12, 12, 0}},
        {"contacts listed", contacts(3, A::fullWidth, false), {0, 12, 0, 12}},
        {"contacts paged", contacts(3, A::fullWidth, true), {0, 12, 0, 0}},
        {"one contact", contacts(1, A::halfWidth, false), {0, 12, 0, 12}},
        {"numbers with Show more", numbers(5, A::fullWidth), {0, 16, 0, 2}},
        {"numbers without", numbers(4, A::fullWidth), {0, 16, 0, 16}},
        {"half numbers paged", numbers(2, A::halfWidth), {0, 12, 0, 0}},
        {"half number alone", numbers(1, A::halfWidth), {0, 12, 0, 12}},
    };
    for (const Case& c : cases) {
        QWidget* v = view(c.card);
        ASSERT_TRUE(v->layout()) << c.name;
        EXPECT_EQ(v->layout()->contentsMargins(), c.margins) << c.name;
    }
    // Cards of tiles are one tile high (their slot's width), unless they list several tiles.
    EXPECT_EQ(view(contacts(3, A::halfWidth, false))->height(), 220);
    EXPECT_EQ(view(numbers(2, A::halfWidth))->height(), 220);
    // `view` asks for a height of 600, so reading 450 here, or 220 for the half cards, shows that
    // the card itself limits its height to one tile.
    EXPECT_EQ(view(contacts(3, A::fullWidth, true))->height(), 450);
    EXPECT_EQ(view(contacts(1, A::fullWidth, false))->height(), 450);
    EXPECT_GT(view(contacts(3, A::fullWidth, false))->maximumHeight(), 450) << "listed: grows with its tiles";
    // A half-width slot is square, and every half-width card fills it, whatever it holds; a
    // full-width documents, memo or pay-me card is as high as its content.
    UserGeneratedContentLinksValue oneLink{"", {"https://a.test"}, {}, false};
    struct Height {
        const char* name;
        UserGeneratedContent::Ptr card;
        // True expects a minimum and a maximum of 220, which fixes the height whatever the
        // content. False expects a hint below 220 and a maximum above 450, so the card follows its
        // content.
        bool square;
    } heights[] = {
        {"half documents that fit", documents(1, A::halfWidth), true},
        {"half links that fit", UserGeneratedContent::links(A::halfWidth, oneLink), true},
        {"half short memo", UserGeneratedContent::memo(A::halfWidth, {"", "short memo"}), true},
        {"half memo that reads more", UserGeneratedContent::memo(A::halfWidth, longMemo), true},
        {"half pay me", UserGeneratedContent::payMe(A::halfWidth, {}, nullptr), true},
        {"full documents", documents(1), false},
        {"full pay me", UserGeneratedContent::payMe(A::fullWidth, {}, nullptr), false},
    };
    for (const Height& c : heights) {
        QWidget* card = view(c.card);
        if (c.square) {
            EXPECT_EQ(card->minimumHeight(), 220) << c.name;
            EXPECT_EQ(card->maximumHeight(), 220) << c.name;
        } else {
            EXPECT_LT(card->sizeHint().height(), 220) << c.name;
            EXPECT_GT(card->maximumHeight(), 450) << c.name;
        }
    }
    // Its rows or text stay at the top of the square at their own height.
    struct Top {
        const char* name;
        UserGeneratedContent::Ptr card;
        const char* first;
    } tops[] = {
        {"half documents", documents(1, A::halfWidth), "ugcDocumentItem"},
        {"half memo", UserGeneratedContent::memo(A::halfWidth, {"", "short memo"}), "ugcMemo"},
    };
    for (const Top& c : tops) {
        QWidget* card = view(c.card);
        card->setGeometry(0, 0, 220, 220);
        QApplication::processEvents();
        auto* first = card->findChild<QWidget*>(c.first);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->mapTo(card, QPoint(0, 0)).y(), 12) << c.name;
        // The square has far more room than one row or one line needs. The limit of 60 shows that
        // the spare space stays below the first item and does not stretch it.
        EXPECT_LT(first->height(), 60) << c.name;
    }
    grab(*host, "ugc-view-memo-half-short");
    QWidget* v = view(contacts(3, A::halfWidth, false));
    v->setGeometry(0, 0, 220, 220);
    QApplication::processEvents();
    auto* pager = host->findChild<QWidget*>("ugcPageView");
    ASSERT_NE(pager, nullptr);
    // The pager starts at the card's edge and spans all 220 pixels, while the contact inside it
    // starts at 12. The side inset therefore belongs to the page and not to the card's layout,
    // whose side margins are 0.
    EXPECT_EQ(pager->mapTo(v, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(pager->width(), 220);
    auto* cell = host->findChild<QWidget*>("ugcContact");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mapTo(v, QPoint(0, 0)).x(), 12) << "the contact keeps the card's side inset";
    grab(*host, "ugc-view-contacts-paged");
}

// The caption's gap of 6 is there only above items: a full-width card with a caption and nothing
// under it is its insets and the caption line.
TEST_F(CardViews, ACaptionWithNothingUnderItHasNoGapBelowIt)
{
    UserGeneratedContentDocumentsValue docs;
    docs.caption = "Files";
    UserGeneratedContentLinksValue links;
    links.caption = "Links";
    // Each card has a caption and an empty body: no files, no links, no memo text.
    struct Case {
        const char* name;
        UserGeneratedContent::Ptr card;
    } cases[] = {
        {"documents", UserGeneratedContent::documents(A::fullWidth, docs)},
        {"links", UserGeneratedContent::links(A::fullWidth, links)},
        {"memo", UserGeneratedContent::memo(A::fullWidth, {"Notes", ""})},
    };
    for (const Case& c : cases) {
        QWidget* v = view(c.card);
        auto* caption = v->findChild<QWidget*>("ugcCaption");
        ASSERT_NE(caption, nullptr) << c.name;
        // Top inset, caption and bottom inset, nothing else. Adding the gap whenever a caption
        // exists would make the hint 6 larger.
        EXPECT_EQ(v->sizeHint().height(), 12 + caption->sizeHint().height() + 12) << c.name;
    }
    // Half width the card still fills its square, the caption at its top.
    QWidget* half = view(UserGeneratedContent::memo(A::halfWidth, {"Notes", ""}));
    half->setGeometry(0, 0, 220, 220);
    QApplication::processEvents();
    // An empty body does not shrink a half card: the maximum stays at 220 and the caption sits at
    // the inset of 12.
    EXPECT_EQ(half->maximumHeight(), 220);
    auto* caption = half->findChild<QWidget*>("ugcCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->mapTo(half, QPoint(0, 0)).y(), 12);
    grab(*host, "ugc-view-memo-half-caption-only");
}

// A document's open belongs to its card while the card is shown: "Show more" keeps the tapped
// row, and a card drawn again (the layout reflows, the window is resized) shows the download
// and opens the file when it ends.
TEST_F(CardViews, ADocumentsOpenGoesOnThroughShowMoreAndARedrawOfItsCard)
{
    // The file really exists here, since a finished download whose file is missing is not opened.
    QTemporaryDir dir;
    const QString path = dir.path() + "/doc0.pdf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pdf");
    file.close();
    TKDFake::Players::NativePlayers native;
    native.path = path.toStdString();
    const auto card = documents(5);
    // One state object is passed to both builds. It is what carries the expansion and the running
    // open from the first view to the second.
    const auto state = std::make_shared<Views::CardState>();
    host = std::make_unique<QWidget>();
    const auto build = [&] {
        Views::Params p;
        p.width = 450;
        p.state = state;
        QWidget* v = Views::build(ctx(), *card, p);
        v->setParent(host.get());
        v->setGeometry(0, 0, 450, 600);
        v->show();
        return v;
    };
    // QPointers, so that the test can tell whether the view and the tapped row still exist after
    // each step.
    QPointer<QWidget> first = build();
    host->resize(460, 600);
    host->show();
    QPointer<QWidget> row = host->findChild<QWidget*>("ugcDocumentItem");
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_dnl_start"), 1u);
    EXPECT_EQ(shown("ugcDocumentProgress"), 1);

    tapButton(); // Show more
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown("ugcDocumentItem"), 5);
    // The row must be the same object as before, not just one that looks alike: a rebuilt row
    // would leave this pointer null.
    EXPECT_TRUE(row && row->isVisibleTo(host.get())) << "the tapped row stays";
    EXPECT_EQ(shown("ugcDocumentProgress"), 1);

    // The second view is made while the first is still there, and the first is deleted after it.
    // The open has to survive the loss of the row that began it.
    build(); // the card drawn again
    delete first.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown("ugcDocumentItem"), 5) << "still expanded";
    EXPECT_EQ(shown("ugcDocumentProgress"), 1) << "the new row shows the download";
    // Finds the first row of the new view, which stands for the same document as the tapped one;
    // its `opening()` comes from the shared state.
    auto* again = Tallik::Widgets::childOf<UserGeneratedContentDocumentItem>(host.get(), "ugcDocumentItem");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->opening()) << "a tap on it does not start a second open";
    grab(*host, "ugc-document-download-kept");

    native.downloadReports(TKD::TkdDownloader::kFinished, 3, 3);
    clock().advance(0);
    // Exactly one open, although two views of the card have shown this download.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openFile"), 1u) << "the file opens when it is down";
    EXPECT_EQ(shown("ugcDocumentProgress"), 0);
    EXPECT_FALSE(again->opening());
}
