/*
 * Opens card screens on a page stack and checks how they are laid out, how they close and what
 * they report. Each screen gets a callback that appends its outcome to a list in the fixture, so a
 * test can tell both what was reported and how often. Most tests use a probe screen whose content
 * comes from a lambda, which lets them try the shared view and edit scaffolds with chosen actions
 * and conditions. A pushed screen needs settle() before its widgets are looked up, and a screen
 * left on top makes the next push of the same kind end at once.
 */
#include "ChatPages/ChatPagesFixture.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentEditFrame.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentScreen.h"
#include "Tallik/Utils/Escapable.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;
using Common = UserGeneratedContentCommonWidgets;
using Outcome = UserGeneratedContentScreen::Outcome;
using Tallik::Utils::ViewPageTitleType;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// A screen whose scaffold the test builds.
class ProbeScreen : public UserGeneratedContentScreen {
public:
    using Build = std::function<QWidget*(ProbeScreen&)>;
    // The lambda receives the screen itself because the scaffold functions need it. It runs when
    // the page is built, not here, so whatever it captures by reference must still be alive at
    // that point.
    ProbeScreen(TKD::UiContext& ctx, std::function<void(Outcome)> onDone, Build build)
        : UserGeneratedContentScreen(ctx, std::move(onDone)), m_build(std::move(build))
    {}

protected:
    QWidget* buildScreen(QWidget*) override { return m_build(*this); }

private:
    Build m_build;
};

// The outcomes list is shared by all screens of one test and is never cleared, so the expected
// sizes count up across several screens.
class CardScreenBase : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        context = std::make_shared<UGCPageViewContext>(ctx(), &stack());
    }
    std::function<void(Outcome)> keep()
    {
        return [this](Outcome o) { outcomes.push_back(std::move(o)); };
    }
    std::shared_ptr<ProbeScreen> probe(ProbeScreen::Build build)
    {
        return std::make_shared<ProbeScreen>(ctx(), keep(), std::move(build));
    }
    // The shown title row's back button (a replaced page waits for its deletion hidden).
    QAbstractButton* backButton()
    {
        for (QWidget* bar : area().findChildren<QWidget*>("titleBar"))
            if (bar->isVisibleTo(&area())) return bar->findChild<QAbstractButton*>();
        return nullptr;
    }
    QWidget* body(const char* name)
    {
        auto* w = new QLabel("Body");
        w->setObjectName(name);
        w->setFixedHeight(40);
        return w;
    }

    std::shared_ptr<UGCPageViewContext> context;
    std::vector<Outcome> outcomes;
};

} // namespace

// An outcome has two levels. An empty outer optional means the screen closed with no value; a
// filled outer one with an empty inner one is a value in its own right, and a caller must not
// confuse the two.
TEST_F(CardScreenBase, PushOpensTheScreenOnTheNavigatorOrEndsAtOnceWithNoValue)
{
    auto view = [this](ProbeScreen& s) { return Common::buildViewScreenScaffold(s, body("probeBody"), "Probe"); };
    const size_t pages = stack().pages().size();

    // The outcome must be there as soon as push returns: a caller waiting for it would otherwise
    // never hear from a screen that could not open.
    probe(view)->push(nullptr);
    ASSERT_EQ(outcomes.size(), 1u) << "no context";
    EXPECT_FALSE(outcomes[0]);

    // A hosting page that is gone has no navigator.
    auto gone = std::make_shared<UGCPageViewContext>(ctx(), std::weak_ptr<Tallik::Utils::ViewPage>());
    probe(view)->push(gone);
    ASSERT_EQ(outcomes.size(), 2u) << "no navigator";
    EXPECT_FALSE(outcomes[1]);
    EXPECT_EQ(stack().pages().size(), pages) << "nothing is shown";

    auto shown = probe(view);
    shown->push(context);
    settle();
    EXPECT_EQ(stack().currentPage(), shown);
    EXPECT_EQ(outcomes.size(), 2u) << "the outcome comes when the page closes";
    ASSERT_NE(area().page(), nullptr);
    // The wrapper may be the page widget itself or one of its children, so both are tried.
    auto* escapable = dynamic_cast<Tallik::Utils::Escapable*>(area().page());
    if (!escapable) escapable = Tallik::Widgets::childOf<Tallik::Utils::Escapable>(area().page());
    ASSERT_NE(escapable, nullptr) << "the page is wrapped so that Escape closes it";
    EXPECT_NE(escapable->findChild<QWidget*>("probeBody"), nullptr);

    // The refused screen still reports once, with no value, and the screen already on top is left
    // untouched and has reported nothing yet.
    probe(view)->push(context);
    ASSERT_EQ(outcomes.size(), 3u) << "a screen of the same kind on top keeps its place";
    EXPECT_FALSE(outcomes[2]);
    EXPECT_EQ(stack().currentPage(), shown);

    // Passes an empty inner optional, which becomes a filled outcome. The second close carries no
    // value and must be ignored, so the first result stands.
    shown->close(std::optional<UserGeneratedContent::Ptr>());
    shown->close(std::nullopt);
    ASSERT_EQ(outcomes.size(), 4u) << "told once";
    ASSERT_TRUE(outcomes[3]);
    EXPECT_FALSE(*outcomes[3]);
    EXPECT_EQ(stack().pages().size(), pages);
}

TEST_F(CardScreenBase, TheEditScaffoldIsTheTitleRowTheBodyAndTheButtonRow)
{
    // The expected columns follow two rules: the button row shows if there is a delete action or
    // the condition holds, and Save is enabled if the condition holds and there is a save action.
    // In the busy case both Delete and the condition keep the row, but the absent save action
    // disables Save.
    struct Case {
        bool withDelete;
        bool condition;
        bool withSave;
        bool rowShown;
        bool saveEnabled;
    };
    const Case cases[] = {
        {false, false, true, false, false}, // a new card with nothing valid yet
        {false, true, true, true, true},    // a new valid card: only Save
        {true, false, true, true, false},   // an unchanged card: Delete and a disabled Save
        {true, true, true, true, true},     // a changed card
        {true, true, false, true, false},   // busy: no save action
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withDelete << c.condition << c.withSave);
        // Filled in by the lambda once the push builds the page, hence the null check after
        // settle().
        UserGeneratedContentEditFrame* frame = nullptr;
        auto screen = probe([&](ProbeScreen& s) {
            frame = Common::buildEditScreenScaffold(
                s, body("probeBody"), c.withDelete ? std::function<void()>([] {}) : nullptr,
                c.withSave ? std::function<void()>([] {}) : nullptr, [&c] { return c.condition; }, "Probe");
            return frame;
        });
        screen->push(context);
        settle();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->buttonRowShown(), c.rowShown);
        EXPECT_EQ(frame->deleteButton() != nullptr, c.withDelete);
        // Save is read in the first case too, where the row is hidden, so the frame must have the
        // button even then.
        EXPECT_EQ(frame->saveButton()->isEnabled(), c.saveEnabled);

        // Top to bottom: the title row, the body, the buttons.
        QWidget* title = frame->title();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(frame->isAncestorOf(title));
        auto* label = title->findChild<QLabel*>("pageTitle");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Probe");
        // The back button on the left, balanced on the right, so the title stays centred.
        EXPECT_NEAR(label->mapTo(frame, QPoint(0, 0)).x() + label->width() / 2.0, frame->width() / 2.0, 1);
        QWidget* probeBody = frame->findChild<QWidget*>("probeBody");
        ASSERT_NE(probeBody, nullptr);
        EXPECT_GE(probeBody->mapTo(frame, QPoint(0, 0)).y(), title->geometry().bottom());
        // The position of the buttons is compared only when their row is shown, because a hidden
        // row need not have been laid out.
        if (c.rowShown)
            EXPECT_GT(frame->saveButton()->mapTo(frame, QPoint(0, 0)).y(),
                      probeBody->mapTo(frame, QPoint(0, probeBody->height())).y());
        // Closes the page before the next case; left on top, it would make the next probe's push
        // end at once without building a frame.
        screen->escape();
    }
}

TEST_F(CardScreenBase, TheTitleRowTakesTheKindOfBarOfItsArea)
{
    auto screen = probe([this](ProbeScreen& s) { return Common::buildViewScreenScaffold(s, body("probeBody"), "P"); });
    screen->push(context);
    settle();
    auto* bar = area().findChild<QWidget*>("titleBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), Tallik::Utils::ViewController::kFullTitleHeight);

    // An area with small title bars, as a group's or a contact's page has.
    auto* small = stack().createWidgetWithTitle(root(), ViewPageTitleType::small);
    EXPECT_EQ(screen->titleType(), ViewPageTitleType::small);
    auto* smallBar = small->findChild<QWidget*>("titleBar");
    ASSERT_NE(smallBar, nullptr);
    EXPECT_EQ(smallBar->layout()->contentsMargins(), QMargins(16, 36, 16, 30));
    small->setGeometry(0, 0, 900, 400);
    onWhite(*small);
    small->show();
    settle();
    grab(*small, "ugc-view-screen-small-bar");
    delete small;
}

TEST_F(CardScreenBase, TheTitleRowsBackAsksOnlyWhileTheSaveConditionHolds)
{
    // Captured by reference, so the test can change the condition after the screen has been built.
    bool condition = false;
    int saves = 0;
    // The previous screen has to be closed before this is called again. The save action just
    // counts and does not close, so the test can see what the scaffold does by itself.
    auto open = [&] {
        auto s = probe([&](ProbeScreen& screen) {
            return Common::buildEditScreenScaffold(
                screen, body("probeBody"), nullptr, [&saves] { ++saves; }, [&condition] { return condition; }, "P");
        });
        s->push(context);
        settle();
        return s;
    };

    auto screen = open();
    ASSERT_NE(backButton(), nullptr);
    backButton()->click();
    ASSERT_EQ(outcomes.size(), 1u) << "nothing to save: back closes at once";
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));

    screen = open();
    condition = true; // evaluated at the press
    backButton()->click();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "You have unsaved changes");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Do you want to save it?");
    // Since the counting action leaves the screen open, no new outcome arrives and the same screen
    // can be used for the second press on back.
    TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(saves, 1) << "Save runs the save action";
    EXPECT_EQ(outcomes.size(), 1u) << "the save action closes the page itself";

    // The condition still holds, so the question appears again. Declining it closes the page with
    // an empty outcome and must not run the save action.
    backButton()->click();
    TallikConfirmDialog::answer(ctx(), false);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[1]) << "No closes with no value";
    EXPECT_EQ(saves, 1);
}

TEST_F(CardScreenBase, TheViewScaffoldHasNoButtonsAndItsBackClosesAtOnce)
{
    // Twelve repeats make a caption far longer than the title may show. The label's text holds its
    // own line breaks, so the limit can be checked by splitting it, and the last line must end in
    // an ellipsis.
    QString caption;
    for (int i = 0; i < 12; ++i) caption += "Opening hours and prices ";
    auto screen = probe([&](ProbeScreen& s) { return Common::buildViewScreenScaffold(s, body("probeBody"), caption); });
    screen->push(context);
    settle();
    EXPECT_EQ(area().findChild<QWidget*>("ugcEditButtons"), nullptr);
    auto* scroll = area().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isAncestorOf(area().findChild<QWidget*>("probeBody"))) << "the body scrolls";
    auto* label = area().findChild<QLabel*>("pageTitle");
    ASSERT_NE(label, nullptr);
    const QStringList lines = label->text().split('\n');
    EXPECT_EQ(lines.size(), Common::kTitleLines);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();

    ASSERT_NE(backButton(), nullptr);
    backButton()->click();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
}

// Escape differs from the title row's back button here: it drops the changes without asking, even
// though the save condition holds.
TEST_F(CardScreenBase, EscapeInAFieldClosesAnEditScreenWithNoValueDespiteChanges)
{
    auto card = UserGeneratedContent::memo(A::halfWidth, {"", "Plumber"});
    auto screen = std::make_shared<UserGeneratedContentMemoEditScreen>(ctx(), card, false, keep());
    screen->push(context);
    settle();
    // Only the caption changes, from empty to \"Who\", which is enough to meet the save condition.
    // The check after it makes sure there really are changes to lose.
    screen->setTexts("Who", "Plumber");
    ASSERT_TRUE(screen->saveCondition());
    auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
    ASSERT_NE(caption, nullptr);
    // The key goes to the line edit, not to the page, so it must travel past the focused field to
    // whatever closes the screen.
    QTest::keyClick(caption, Qt::Key_Escape);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    EXPECT_NE(stack().currentPage(), screen);
}

// The delete button beside a control answers a press: darker red while held, its red again and
// the delete run once let go inside it.
TEST_F(CardScreenBase, TheDeleteButtonBesideAControlDarkensWhileHeld)
{
    int deletes = 0;
    auto* field = new QLineEdit("Plumber");
    // The row has no parent, so the test owns it and gives it a size itself; the height comes from
    // the row's own hint.
    std::unique_ptr<QWidget> row(Common::buildExpandedChildWithDeleteButton(ctx(), field, [&] { ++deletes; }));
    row->resize(300, row->sizeHint().height());
    row->show();
    settle();
    auto* button = row->findChild<QWidget*>("ugcDeleteItem");
    ASSERT_NE(button, nullptr);
    // Without focus of its own, the button does not take the keyboard away from the field when it
    // is pressed.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // A point of the red ground clear of the corner rounding and the trash icon.
    const QPoint ground(button->width() / 2, 3);
    const QColor idle = button->grab().toImage().pixelColor(ground);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    const QColor held = button->grab().toImage().pixelColor(ground);
    UiSupport::UiFixture::grab(*row, "ugc-delete-beside-held");
    EXPECT_LT(held.lightness(), idle.lightness()) << "darker while held";
    EXPECT_EQ(deletes, 0) << "a press alone deletes nothing";
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(deletes, 1);
    // The colour must match exactly, which shows that the held state is fully undone after the
    // tap.
    EXPECT_EQ(button->grab().toImage().pixelColor(ground), idle);
}

// A change that leaves the buttons as they are keeps them: a press on Delete while the screen
// redraws (a keystroke, a favicon that arrives) ends in its tap; Save is built again only when it
// turns enabled or disabled.
TEST_F(CardScreenBase, TheButtonsOutliveARefreshThatLeavesThemAsTheyAre)
{
    bool valid = false;
    int deletes = 0;
    UserGeneratedContentEditFrame* frame = nullptr;
    auto screen = probe([&](ProbeScreen& s) {
        // The save action is always present, so whether Save is enabled depends on the condition
        // alone.
        frame = Common::buildEditScreenScaffold(
            s, body("probeBody"), [&] { ++deletes; }, [] {}, [&valid] { return valid; }, "Probe");
        return frame;
    });
    screen->push(context);
    settle();
    ASSERT_NE(frame, nullptr);
    // QPointers turn null when their widget is destroyed, which tells a kept button from one that
    // was replaced. Comparing plain addresses could be fooled by a new button at the old address.
    QPointer<QWidget> del = frame->deleteButton();
    QPointer<QWidget> save = frame->saveButton();
    ASSERT_TRUE(del && save);
    QTest::mousePress(del, Qt::LeftButton, {}, del->rect().center());
    // Refreshes between press and release. If Delete were rebuilt here, the release would have no
    // pressed button to reach and the tap would be lost.
    frame->refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(del) << "Delete stays";
    EXPECT_EQ(save, frame->saveButton()) << "a disabled Save that stays disabled stays";
    QTest::mouseRelease(del, Qt::LeftButton, {}, del->rect().center());
    EXPECT_EQ(deletes, 1) << "the press ends in a tap";

    valid = true;
    frame->refresh();
    // Lets the replaced Save really be destroyed, so that its QPointer can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(save) << "Save turned enabled";
    ASSERT_TRUE(frame->saveButton());
    EXPECT_TRUE(frame->saveButton()->isEnabled());
    EXPECT_TRUE(frame->saveButton()->isVisible());
    EXPECT_EQ(frame->deleteButton(), del.data());
    // Follows the new Save from here on, to show that an enabled button also survives a refresh
    // that changes nothing.
    save = frame->saveButton();
    frame->refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(save, frame->saveButton());
    grab(area(), "ugc-edit-frame-kept");
    screen->escape();
}
