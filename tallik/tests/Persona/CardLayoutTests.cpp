/*
 * Checks the contact card's layout and the parts placed in it: the scrolled column with avatar,
 * header and content, the title and bio texts, the photo selector, the selection dots and the
 * verified mark. Sizes are tested twice where possible, through the static functions that compute
 * them and on a shown card. Geometry is read after pending events have run, since Qt applies
 * layout changes through posted events. Several tests also save grabs of what they built.
 */
#include "PersonaFixture.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Lists/ListDotIndicator.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/SelectableFadeText.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace Tallik::Widgets;

namespace {

// Builds cards from plain widgets of known size, so that each expected position can be worked out
// by hand. The object names are what find() looks the parts up by.
class CardLayoutTest : public PersonaFixture {
protected:
    // A card with fixed-size parts; the content is named "content".
    std::unique_ptr<CardLayoutWidget> card(QSize size, bool header, double minContent = 0)
    {
        CardLayoutWidget::Config c;
        c.avatarBuilder = [](double w, double h) {
            auto* a = new QWidget;
            a->setObjectName("avatar");
            a->setFixedSize(int(w), int(h));
            return a;
        };
        if (header)
            c.headerBuilder = [](double) {
                auto* h = new QWidget;
                h->setObjectName("header");
                h->setFixedHeight(40);
                return h;
            };
        c.infoBuilder = [](double) {
            auto* i = new QWidget;
            i->setObjectName("content");
            i->setMinimumHeight(100);
            return i;
        };
        // A minimum of 0 leaves the column without a computed height, as columnHeight() then
        // returns nullopt.
        c.minContentHeight = minContent;
        auto w = std::make_unique<CardLayoutWidget>(std::move(c));
        w->resize(size);
        w->show();
        // Runs the posted layout requests, without which the tests could read geometry from before
        // the layout.
        QCoreApplication::processEvents();
        return w;
    }
};

TEST_F(CardLayoutTest, ColumnIsCentredWithRightPaddingByWidth)
{
    struct Case {
        int width, left, padding;
    };
    // The left edge is (width - 450) / 2 and goes negative in a card narrower than the column: 440
    // gives -5. The right padding is what the width leaves beyond 450, held between 0 and 20: 460
    // gives 10, 470 and 800 give 20, 440 gives 0.
    for (const Case c : {Case{800, 175, 20}, Case{460, 5, 10}, Case{440, -5, 0}, Case{470, 10, 20}}) {
        EXPECT_EQ(CardLayoutWidget::rightPadding(c.width), c.padding) << c.width;
        const QRect r = CardLayoutWidget::scrollRect({c.width, 600});
        EXPECT_EQ(r, QRect(c.left, 0, 450 + c.padding, 590)) << c.width;
    }
    auto w = card({800, 600}, true);
    EXPECT_EQ(w->scrollArea()->geometry(), QRect(175, 0, 470, 590));
    // The padding widens the scroll area only on the right, so the content still starts at the
    // centred column's left edge.
    EXPECT_EQ(find(w.get(), "content")->mapTo(w.get(), QPoint(0, 0)).x(), 175);
}

TEST_F(CardLayoutTest, WithoutHeaderTheContentFollowsTheGap)
{
    auto w = card({800, 600}, false);
    // The avatar is centred in the column of 450: (450 - 200) / 2 = 125. Below it comes a gap of
    // 30, so the next part starts at 230, and a header of 40 moves the content to 270.
    EXPECT_EQ(find(w.get(), "avatar")->geometry(), QRect(125, 0, 200, 200));
    EXPECT_EQ(find(w.get(), "content")->geometry().top(), 230);
    auto h = card({800, 600}, true);
    EXPECT_EQ(find(h.get(), "header")->geometry().top(), 230);
    EXPECT_EQ(find(h.get(), "content")->geometry().top(), 270);
    EXPECT_EQ(find(h.get(), "content")->width(), 450);
}

TEST_F(CardLayoutTest, MinimumContentHeightSizesTheColumn)
{
    // The column takes the larger of the view's height, which is the card's less 10, and the
    // avatar's 200 plus the minimum. At 600 that is 720 against 590, at 900 it is 890 against 720.
    EXPECT_EQ(CardLayoutWidget::columnHeight(600, 520), 720);
    EXPECT_EQ(CardLayoutWidget::columnHeight(900, 520), 890);
    EXPECT_EQ(CardLayoutWidget::columnHeight(900, 0), std::nullopt);

    auto small = card({800, 600}, true, 520);
    EXPECT_EQ(small->column()->height(), 720);
    EXPECT_GT(small->scrollArea()->verticalScrollBar()->maximum(), 0) << "the column scrolls";
    auto tall = card({800, 900}, true, 520);
    EXPECT_EQ(tall->column()->height(), 890);
    // The content fills what is left under the avatar, the gap and the header.
    EXPECT_EQ(find(tall.get(), "content")->height(), 890 - 200 - 30 - 40);
}

TEST_F(CardLayoutTest, AnInitialOffsetBeyondTheContentStopsAtItsEndUntilTheContentGrows)
{
    // Both rounds ask for offset 400 in content too short for it. Left alone, the card goes there
    // once the content has grown; a scroll in between cancels that, and the position stays at 100.
    const struct {
        bool userScrolls;
        int afterGrowth;
    } cases[] = {{false, 400}, {true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userScrolls);
        // The builder stores its widget here so that the test can resize it later; the card owns
        // it. This pointer and the list are declared before the card, so they outlive the
        // callbacks that refer to them.
        QWidget* content = nullptr;
        std::vector<double> reported;
        CardLayoutWidget::Config config;
        config.avatarBuilder = [](double w, double h) {
            auto* a = new QWidget;
            a->setFixedSize(int(w), int(h));
            return a;
        };
        config.infoBuilder = [&content](double) {
            content = new QWidget;
            content->setFixedHeight(600);
            return content;
        };
        config.initialScrollOffset = 400;
        config.onScroll = [&reported](double offset) { reported.push_back(offset); };
        CardLayoutWidget w(std::move(config));
        w.resize(800, 600);
        w.show();
        QCoreApplication::processEvents();
        QScrollBar* bar = w.scrollArea()->verticalScrollBar();
        // 200 + 30 + 600 in a view of 590.
        ASSERT_EQ(bar->maximum(), 240);
        EXPECT_EQ(bar->value(), 240) << "the content's end";
        ASSERT_FALSE(reported.empty());
        // The offset reported is the one reached, not the 400 asked for.
        EXPECT_EQ(reported.back(), 240);
        // Moving the bar away from the end stands for the user's own scroll.
        if (c.userScrolls) bar->setValue(100);
        // The column's layout request, then the scroll area's.
        const auto relayout = [] {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        // The column is now 200 + 30 + 900 = 1130 high, which leaves 540 to scroll in a view of
        // 590, so 400 has come within reach.
        content->setFixedHeight(900);
        relayout();
        EXPECT_EQ(bar->maximum(), 540);
        EXPECT_EQ(bar->value(), c.afterGrowth);
        // Once reached (or scrolled away from), the offset no longer follows the content.
        content->setFixedHeight(1200);
        relayout();
        EXPECT_EQ(bar->value(), c.afterGrowth);
    }
}

TEST_F(CardLayoutTest, TitleAndVerifiedInfoLinesTakeTheirLineHeights)
{
    // The static builders return widgets without a parent, so the test has to own them.
    std::unique_ptr<QWidget> title(CardLayoutWidget::titleText("Ann Smith", 50));
    EXPECT_EQ(title->sizeHint().height(), 32) << "20 px at line height 1.6";
    std::unique_ptr<QWidget> info(VerifiedInfo::_createInfo());
    info->adjustSize();
    const QList<QLabel*> labels = info->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->height(), 24) << "16 px at line height 1.5";
    // The second line starts below the first line's 24 px and a gap of 4.
    EXPECT_EQ(labels[1]->geometry().top(), 24 + 4);
    EXPECT_EQ(labels[1]->height(), 20) << "16 px at line height 1.256875";
    grab(*info, "verified_info");
}

TEST_F(CardLayoutTest, TitleWeightsFollowThePosition)
{
    // The two weights add up to 200 and the first is 100 times the position, so 1 gives equal
    // sides and centres the title, while 0 puts all the space after it.
    EXPECT_EQ(CardLayoutWidget::titleWeights(0.5), std::make_pair(50, 150));
    EXPECT_EQ(CardLayoutWidget::titleWeights(1), std::make_pair(100, 100));
    EXPECT_EQ(CardLayoutWidget::titleWeights(0), std::make_pair(0, 200));
    std::unique_ptr<QWidget> left(CardLayoutWidget::buildTitle(new QWidget, 0));
    // At position 0 the leading space is left out of the layout, not added with a weight of zero.
    EXPECT_EQ(left->layout()->count(), 2) << "no space before a control at the left";
}

TEST_F(CardLayoutTest, BioIsCentredAtTheLayoutsPositionAndCutAtTwentyLines)
{
    std::unique_ptr<QWidget> centred(CardLayoutWidget::buildBIO("Hello", false));
    // The builder returns a plain QWidget pointer, and static_cast does not check it, so this
    // holds only while the bio is a QLabel.
    EXPECT_TRUE(static_cast<QLabel*>(centred.get())->alignment() & Qt::AlignHCenter);
    std::unique_ptr<QWidget> header(CardLayoutWidget::buildContactHeader3(*ctx, "Ann", "Bio", 1));
    auto* bio = find<QLabel>(header.get(), "cardBio");
    ASSERT_NE(bio, nullptr);
    EXPECT_TRUE(bio->alignment() & Qt::AlignHCenter);
    std::unique_ptr<QWidget> start(CardLayoutWidget::buildContactHeader3(*ctx, "Ann", "Bio", 0));
    EXPECT_TRUE(find<QLabel>(start.get(), "cardBio")->alignment() & Qt::AlignLeft);

    QStringList many;
    for (int i = 0; i < 30; ++i) many << QString("line %1").arg(i);
    // Of the 30 lines, numbers 0 to 19 fit the limit of 20, and the ellipsis marks the cut. Text
    // within the limit comes back unchanged.
    const QString cut = CardLayoutWidget::elideLines(many.join('\n'), KitFont::regular(16), 450, 20);
    EXPECT_TRUE(cut.startsWith("line 0\n"));
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_FALSE(cut.contains("line 20"));
    EXPECT_EQ(CardLayoutWidget::elideLines("short", KitFont::regular(16), 450, 20), "short");
}

TEST_F(CardLayoutTest, BioLinesAreTheirStylesLineHeightApartAndKeepTheTextAsTyped)
{
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QString("line %1").arg(i);
    // This makes 21 lines, one over the limit, so that the height below also shows the cut: about
    // 402 px for twenty lines, where one more would add 20.
    const QString text = lines.join('\n') + "\nline 20";
    std::unique_ptr<QWidget> bio(CardLayoutWidget::buildBIO(text, false));
    auto* label = static_cast<QLabel*>(bio.get());
    const int height = label->heightForWidth(CardLayoutWidget::kColumnWidth);
    // Twenty lines of 16 px at line height 1.256875, the last cut with an ellipsis.
    EXPECT_NEAR(height, 20 * 16 * 1.256875, 1.0);
    label->setFixedSize(CardLayoutWidget::kColumnWidth, height);
    // Read as rich text, this would lose its tags, turn the entity into an ampersand and merge the
    // two spaces.
    const QString typed = "a  <b>&amp;</b>";
    std::unique_ptr<QLabel> one(static_cast<QLabel*>(CardLayoutWidget::buildBIO(typed, true)));
    one->show();
    // QLabel::setSelection() works only on a label whose text can be selected, so an empty result
    // here can also mean that the label's interaction flags have changed.
    one->setSelection(0, typed.size());
    EXPECT_EQ(one->selectedText(), typed) << "markup and spaces stay as typed";
    grab(*label, "card_bio_lines");
}

TEST_F(CardLayoutTest, ChangeButtonSitsSixteenInsideTheAvatar)
{
    auto* avatar = new QWidget;
    avatar->setFixedSize(200, 200);
    int taps = 0;
    std::unique_ptr<QWidget> box(CardLayoutWidget::avatarWithChangeButton(*ctx, avatar, [&] { ++taps; }));
    QWidget* button = find(box.get(), "photoSelector");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry().left(), 16);
    // right() and bottom() name the last pixel inside the button, hence the extra 1: a margin of
    // 16 in an avatar of 200 ends at 183.
    EXPECT_EQ(button->geometry().right(), 200 - 16 - 1);
    EXPECT_EQ(button->geometry().bottom(), 200 - 16 - 1);
    box->show();
    clickOn(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(CardLayoutTest, ThePictureChoiceRunsFromThePhotoSelectorBehindTheProgressDialog)
{
    // An empty answer stands for a cancelled choice. The picker below captures it by reference, so
    // setting it later changes what the second click returns.
    std::optional<QString> answer;
    bool shownWhilePicking = false;
    ctx->single<Tallik::Utils::ImagePicker>().picker = [&](auto done) {
        // Sampled before done() is called, because the answer closes the dialog. done() runs
        // within the click, so the results can be checked right after it without waiting.
        shownWhilePicking = TallikProgressDialog::isShown(*ctx);
        done(answer);
    };
    auto* avatar = new QWidget;
    avatar->setFixedSize(200, 200);
    QStringList picked;
    std::unique_ptr<QWidget> box(CardLayoutWidget::avatarWithSelector(*ctx, avatar,
                                                                      [&](const QString& file) { picked << file; }));
    QWidget* button = find(box.get(), "photoSelector");
    ASSERT_NE(button, nullptr) << "the kit's photo selector";
    EXPECT_EQ(button->geometry().left(), 16);
    EXPECT_EQ(button->geometry().bottom(), 200 - 16 - 1);
    box->show();
    clickOn(button);
    EXPECT_TRUE(shownWhilePicking);
    EXPECT_FALSE(TallikProgressDialog::isShown(*ctx)) << "a cancel closes the progress dialog";
    EXPECT_TRUE(picked.isEmpty());
    answer = QString("/tmp/me.png");
    clickOn(button);
    EXPECT_FALSE(TallikProgressDialog::isShown(*ctx));
    // One entry after two clicks: the cancelled choice must not have reported a file.
    EXPECT_EQ(picked, QStringList{"/tmp/me.png"});
}

TEST_F(CardLayoutTest, TheTitleIsSelectedWithTheMouseAndCopiedThroughTheSelectionMenu)
{
    std::unique_ptr<QWidget> title(CardLayoutWidget::titleText("Ann Smith", 50));
    // Only the concrete type offers the selection, and dynamic_cast turns a change of the returned
    // widget into a clear failure at the assertion.
    auto* text = dynamic_cast<SelectableFadeText*>(title.get());
    ASSERT_NE(text, nullptr);
    // The title may take the column's 450 less the 50 passed in.
    EXPECT_EQ(title->maximumWidth(), 400);
    title->resize(title->sizeHint());
    title->show();
    const double y = title->height() / 2.0;
    // Measured in the widget's own font, so the drag ends right behind "Ann" whichever font is
    // installed.
    const double ann = QFontMetricsF(text->look().font()).horizontalAdvance("Ann");
    auto send = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        // The event goes straight to the widget and is handled before sendEvent() returns. The
        // held buttons are passed separately from the button that caused the event, since none is
        // held any more at the release.
        QMouseEvent e(type, QPointF(x, y), title->mapToGlobal(QPointF(x, y)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(title.get(), &e);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    send(QEvent::MouseMove, ann, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ann, Qt::NoButton);
    EXPECT_EQ(text->selectedText(), "Ann");

    std::unique_ptr<QMenu> menu(text->createSelectionMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Copy");
    EXPECT_EQ(actions[1]->text(), "Select All");
    // Copy has to run while "Ann" is still selected; Select All then replaces the selection for
    // the key test below.
    actions[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ann");
    actions[1]->trigger();
    EXPECT_EQ(text->selectedText(), "Ann Smith");
    // Sent directly to the title, so the copy shortcut is tested without the widget having the
    // keyboard focus.
    QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(title.get(), &copyKey);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ann Smith");
    grab(*title, "card_title_selected");
}

TEST_F(CardLayoutTest, SelectionDotsPaintTheirColours)
{
    std::unique_ptr<QWidget> on(ListDotIndicator::selected()), off(ListDotIndicator::deSelected());
    EXPECT_EQ(on->size(), QSize(15, 15));
    const QImage a = on->grab().toImage(), b = off->grab().toImage();
    // In a dot of 15 px the centre is pixel 7. Pixel 1 of the same column lies in the coloured
    // ring near the top edge.
    EXPECT_EQ(a.pixel(7, 7), qRgb(255, 255, 255));
    EXPECT_EQ(QColor(a.pixel(7, 1)).rgb(), QColor::fromRgba(0xFF3740F2).rgb());
    EXPECT_EQ(QColor(b.pixel(7, 1)).rgb(), QColor::fromRgba(0xFFD7D8DB).rgb());
    // The white centre: 6 px when selected, 9 px when not.
    EXPECT_NE(a.pixel(7, 3), qRgb(255, 255, 255));
    // This pixel is 3 px above the centre, inside a white disc of radius 4.5. The one checked
    // before is 4 px above it, beyond the selected dot's radius of 3.
    EXPECT_EQ(b.pixel(7, 4), qRgb(255, 255, 255));
}

TEST_F(CardLayoutTest, VerifiedMarkExplainsItselfOnHover)
{
    std::unique_ptr<QWidget> mark(VerifiedInfo::mark(*ctx, "mark", 16));
    EXPECT_EQ(mark->objectName(), "mark");
    EXPECT_EQ(mark->size(), QSize(16, 16));
    bool owner = false;
    // The tooltip comes from a helper object among the mark's direct children; without it the mark
    // would still paint but explain nothing on hover.
    for (QObject* o : mark->children()) owner = owner || dynamic_cast<TooltipOwner*>(o) != nullptr;
    EXPECT_TRUE(owner);
    std::unique_ptr<QWidget> info(VerifiedInfo::_createInfo());
    QStringList texts;
    for (auto* l : info->findChildren<QLabel*>()) texts << l->text();
    // The comparison covers the order as well: the heading comes before the explanation.
    EXPECT_EQ(texts, QStringList({"Verified account", "This account meets Tallik eligibility requirements"}));
}

TEST_F(CardLayoutTest, GrabsOfTheCard)
{
    auto w = card({800, 600}, true);
    grab(*w, "card_800");
    std::unique_ptr<QWidget> header(CardLayoutWidget::buildContactHeader2(
        CardLayoutWidget::buildTextTitle(*ctx, "Ann Verified", true, 1), "A short bio\nof two lines", 1));
    header->setFixedWidth(450);
    // With the width fixed at the column's 450, adjustSize() only has the height left to fit to
    // the wrapped text.
    header->adjustSize();
    grab(*header, "card_header");
    std::unique_ptr<QWidget> dots(new QWidget);
    auto* h = new QHBoxLayout(dots.get());
    h->addWidget(ListDotIndicator::selected());
    h->addWidget(ListDotIndicator::deSelected());
    h->addWidget(VerifiedInfo::mark(*ctx));
    dots->adjustSize();
    grab(*dots, "card_dots");
}

} // namespace
