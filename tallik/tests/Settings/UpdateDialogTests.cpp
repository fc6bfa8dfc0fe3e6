/*
 * Drives the update dialog and the update section of the settings with a faked core, checking when
 * the proposal appears and closes, how both views look, and how they change while a download runs.
 * The fakes for the new version and the progress are what the views learn from, and a test moves
 * the manual scheduler forward to let them poll. Deferred deletions are then flushed by hand, so
 * that lookups by object name meet the current widgets. Views are put on white, shown and grabbed
 * as pictures once the checks that need no layout are done.
 */
#include "TKDFake/Core.h"
#include "TKD/ManualScheduler.h"
#include "Tallik/Settings/UpdateDialog.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "UiSupport/UiFixture.h"
#include "TestSupport/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

using Tallik::Settings::UpdateDialog;
using Tallik::Widgets::OverlayLayer;

namespace {
// A test that needs another progress installs its own fake for the same function in its body,
// after SetUp has set this one.
class UpdateDialogTest : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        TKD_FAKE_ON(tkd_us_progress, [] { return int32_t(-1); }); // no download runs
    }
};
} // namespace

TEST_F(UpdateDialogTest, OneProposalAtATimeNeverOverAnotherPopupAndLaterClosesIt)
{
    // Stands for some other popup: while it is in the overlay, a request to show the proposal must
    // leave no dialog id above 0.
    auto* busy = new QWidget;
    OverlayLayer::showDialog(ctx(), busy);
    UpdateDialog::_showUpdateProposal(ctx(), true);
    EXPECT_LE(UpdateDialog::dialogId(ctx()), 0); // the overlay shows something: wait
    OverlayLayer::removeWidget(ctx(), busy);
    // Objects released with deleteLater go away only when this event is delivered, and no event
    // loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(OverlayLayer::hasItem(ctx()));

    UpdateDialog::_showUpdateProposal(ctx(), true);
    const int64_t id = UpdateDialog::dialogId(ctx());
    EXPECT_GT(id, 0);
    // A repeated request must leave the open dialog alone: the same id shows that it was neither
    // closed nor replaced.
    UpdateDialog::_showUpdateProposal(ctx(), true);
    EXPECT_EQ(UpdateDialog::dialogId(ctx()), id); // not shown twice
    // Passing false closes the proposal: the id goes back to -1 and the overlay is empty, so a
    // later request could show it again.
    UpdateDialog::_showUpdateProposal(ctx(), false);
    EXPECT_EQ(UpdateDialog::dialogId(ctx()), -1);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));

    // This one is built directly, outside the overlay, so the picture holds the dialog alone.
    UpdateDialog dialog(ctx());
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/update-dialog.png"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("groupPrimary.Update now"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("updateLater"));
}

TEST_F(UpdateDialogTest, TheCardTheLogoAndTheNewVersionBoxAreRounded)
{
    TKD_FAKE_ON(tkd_us_getNewVersion, [this](tkd_string* str) { ctx().tkd.strcpy(str, QString("9.1.0")); });
    UpdateDialog dialog(ctx());
    Tallik::Settings::UpdateSettings section(ctx());
    // The service's check answers on its next poll: the section then shows the new version.
    static_cast<TKD::ManualScheduler*>(&ctx().scheduler())->advance(Tallik::Settings::UpdateSettings::kPollMs);
    // A widget awaiting deletion is still a child, and findChild could return it instead of its
    // replacement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    struct Case {
        QWidget* in;
        const char* name;
        bool shadow;
    } cases[] = {{&dialog, "updateDialogCard", true},
                 {&dialog, "updateNewVersion", false},
                 {&section, "updateLogo", false},
                 {&section, "updateNewVersion", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives null both when the name is missing and when it belongs to a widget of
        // another class, so the assertion below covers both.
        auto* box = dynamic_cast<Tallik::Widgets::RoundBox*>(c.in->findChild<QWidget*>(c.name));
        ASSERT_TRUE(box);
        EXPECT_GT(box->radius(), 0);
        // Compared both ways: the card must have an effect, and the other three boxes must have
        // none.
        EXPECT_EQ(box->graphicsEffect() != nullptr, c.shadow);
    }
    // The pointer needs no check of its own, because the loop has already asserted that the
    // section has this box.
    EXPECT_EQ(section.findChild<QWidget*>("updateLogo")->size(), QSize(200, 42));
    // Both buttons are rounded pills: "Update now" 120 x 30 with corners of 19, "Update" 36 high.
    auto* now = dynamic_cast<Tallik::Widgets::OvalLink*>(dialog.findChild<QWidget*>("groupPrimary.Update now"));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size(), QSize(120, 30));
    auto* update = dynamic_cast<Tallik::Widgets::OvalLink*>(section.findChild<QWidget*>("groupPrimary.Update"));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->height(), 36);
}

TEST_F(UpdateDialogTest, ADownloadShowsItsRingAtTheProgressInTheDialogAndTheSection)
{
    // The fake reads this variable by reference, so assigning to it sets what the next poll is
    // told.
    int32_t progress = -1;
    TKD_FAKE_ON(tkd_us_progress, [&progress] { return progress; });
    TKD_FAKE_ON(tkd_us_getNewVersion, [this](tkd_string* str) { ctx().tkd.strcpy(str, QString("9.1.0")); });
    UpdateDialog dialog(ctx());
    Tallik::Settings::UpdateSettings section(ctx());
    EXPECT_FALSE(dialog.findChild<QWidget*>("updateDialogProgress"));
    EXPECT_FALSE(section.findChild<QWidget*>("updateProgress"));
    dialog.updateNow();
    section.startUpdate();
    progress = 40;
    // One step of the section's interval has to be enough for the dialog too, as both rings are
    // looked up right after it.
    static_cast<TKD::ManualScheduler*>(&ctx().scheduler())->advance(Tallik::Settings::UpdateSettings::kPollMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The casts give both elements one type, which the braced list needs to be looped over.
    for (QWidget* shown : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&section)}) {
        auto* ring =
            dynamic_cast<Tallik::Widgets::Spinner*>(shown->findChild<QWidget*>(shown == &dialog ? "updateDialogProgress"
                                                                                                : "updateProgress"));
        ASSERT_TRUE(ring) << "the ring of the download";
        ASSERT_TRUE(ring->value().has_value());
        // The core reports percent and the ring takes a fraction: 40 becomes 0.4.
        EXPECT_DOUBLE_EQ(*ring->value(), 0.4);
        EXPECT_EQ(ring->size(), QSize(36, 36));
    }
    EXPECT_FALSE(dialog.findChild<QWidget*>("updateLater"));
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    grab(dialog, "update-dialog-progress");
    section.resize(480, 260);
    onWhite(section);
    section.show();
    QCoreApplication::processEvents();
    grab(section, "update-settings-progress");
}

namespace {
// A new version known or not; what stands below the section's divider.
struct BelowDivider {
    const char* version;
    // Object name of the widget expected under the divider; it also ends the picture's file name,
    // which keeps the two cases apart.
    const char* below;
};
// The fixture already derives from the test class, so the parameter comes in through the interface
// alone.
class UpdateSectionGapTest : public UpdateDialogTest, public ::testing::WithParamInterface<BelowDivider> {};
} // namespace

TEST_P(UpdateSectionGapTest, WhatFollowsTheDividerStands32Below)
{
    const QString version = GetParam().version;
    TKD_FAKE_ON(tkd_us_getNewVersion, [this, version](tkd_string* str) { ctx().tkd.strcpy(str, version); });
    Tallik::Settings::UpdateSettings section(ctx());
    static_cast<TKD::ManualScheduler*>(&ctx().scheduler())->advance(Tallik::Settings::UpdateSettings::kPollMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Positions are read only after the section has a size, is shown and has handled its events,
    // since the layout is settled by then.
    section.resize(480, 320);
    onWhite(section);
    section.show();
    QCoreApplication::processEvents();
    auto* divider = section.findChild<QWidget*>("updateDivider");
    auto* below = section.findChild<QWidget*>(GetParam().below);
    ASSERT_TRUE(divider && below);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a divider ending at
    // row 100 and a widget starting at 133 leave 133 - 100 - 1 = 32 free rows.
    EXPECT_EQ(below->geometry().top() - divider->geometry().bottom() - 1, 32);
    grab(section, QString("update-settings-") + GetParam().below);
}

INSTANTIATE_TEST_SUITE_P(UpdateSection, UpdateSectionGapTest,
                         ::testing::Values(BelowDivider{"", "updateNone"}, BelowDivider{"9.1.0", "updateNewVersion"}));

// The polls after an update press bring both views up to date in place: until the download
// starts, "Update now" and "update later" are the same widgets (a press that spans a poll still
// clicks), and the section's version line (with its selection) and the download's ring stay too.
TEST_F(UpdateDialogTest, ThePollsKeepTheButtonsTheVersionLineAndTheRing)
{
    int32_t progress = -1;
    TKD_FAKE_ON(tkd_us_progress, [&progress] { return progress; });
    TKD_FAKE_ON(tkd_us_getNewVersion, [this](tkd_string* str) { ctx().tkd.strcpy(str, QString("9.1.0")); });
    auto& clock = *static_cast<TKD::ManualScheduler*>(&ctx().scheduler());
    auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    UpdateDialog dialog(ctx());
    Tallik::Settings::UpdateSettings section(ctx());
    clock.advance(Tallik::Settings::UpdateSettings::kPollMs);
    settle();
    // A QPointer turns null when its widget is destroyed, which tells a widget that was kept from
    // a new one with the same name.
    QPointer<QWidget> now = dialog.findChild<QWidget*>("groupPrimary.Update now");
    QPointer<QWidget> later = dialog.findChild<QWidget*>("updateLater");
    QPointer<QLabel> version = section.findChild<QLabel*>("updateVersion");
    ASSERT_TRUE(now && later && version);
    // Selects the first six characters, read back at the end as "Tallik".
    version->setSelection(0, 6);
    dialog.updateNow();
    section.startUpdate();
    // Taken after the two direct starts, so the comparison below counts the mouse click alone.
    const int updatesAsked = int(TKDFake::Core::instance().count("tkd_us_startUpdate"));
    // A press on "Update now" held across three polls still ends in a click.
    QTest::mousePress(now, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) clock.advance(UpdateDialog::kPollMs);
    settle();
    ASSERT_TRUE(now) << "the button outlives the polls";
    // A click needs press and release on the same button, so one rebuilt by a poll in between
    // would lose it.
    QTest::mouseRelease(now, Qt::LeftButton);
    EXPECT_EQ(int(TKDFake::Core::instance().count("tkd_us_startUpdate")), updatesAsked + 1);
    EXPECT_TRUE(later);

    // From here a download is reported, and the next poll swaps the buttons for the rings.
    progress = 40;
    clock.advance(Tallik::Settings::UpdateSettings::kPollMs);
    settle();
    EXPECT_FALSE(now) << "the download's ring takes the buttons' place";
    QPointer<Tallik::Widgets::Spinner> dialogRing =
        dynamic_cast<Tallik::Widgets::Spinner*>(dialog.findChild<QWidget*>("updateDialogProgress"));
    QPointer<Tallik::Widgets::Spinner> sectionRing =
        dynamic_cast<Tallik::Widgets::Spinner*>(section.findChild<QWidget*>("updateProgress"));
    ASSERT_TRUE(dialogRing && sectionRing);
    // The rings must move from 0.4 to 0.6 as the same objects; a rebuilt ring would leave its
    // pointer null.
    progress = 60;
    clock.advance(Tallik::Settings::UpdateSettings::kPollMs);
    settle();
    ASSERT_TRUE(dialogRing && sectionRing) << "the rings stay and turn on";
    // A ring without a value counts as 0 and fails the comparison, with no empty optional read.
    EXPECT_DOUBLE_EQ(dialogRing->value().value_or(0), 0.6);
    EXPECT_DOUBLE_EQ(sectionRing->value().value_or(0), 0.6);
    ASSERT_TRUE(version) << "the version line stays";
    EXPECT_EQ(version->selectedText(), "Tallik");
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    grab(dialog, "update-dialog-progress-in-place");
    section.resize(480, 260);
    onWhite(section);
    section.show();
    QCoreApplication::processEvents();
    grab(section, "update-settings-progress-in-place");
}
