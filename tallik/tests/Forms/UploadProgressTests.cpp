/*
 * Runs uploads against the native twins of the fixture and checks the dialog, the ring's
 * percentage and the one answer given to the caller. start() opens the dialog and collects answers
 * in results: an address after success, nothing after a cancel or a failure. Tests then set
 * progress and move the clock so the ring reads it, or end the upload by complete() or fail(),
 * which call the stored link directly. After a failure the answer waits until the warning is
 * closed, so those tests must close it before they look for one.
 */
#include "FormsFixture.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/UploadProgressIndicator.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <optional>
#include <vector>

using namespace Tallik::Widgets;

namespace {

class UploadProgressTest : public FormsFixture {
protected:
    void start(const QString& caption = "Uploading")
    {
        TallikProgressDialog::showUploadProgress(ctx(), "/tmp/greeting.mp3", 7, caption,
                                                 [this](const std::optional<QString>& url) { results.push_back(url); });
        turn();
    }
    UploadProgressIndicator* ring() { return childOf<UploadProgressIndicator>(root(), "uploadProgress"); }
    TallikWarningDialog* warning() { return childOf<TallikWarningDialog>(root(), "warningDialog"); }
    // Gives a marker text when the warning or the named label is missing, so a case can expect a
    // label to be absent in the same way as it expects a text.
    QString warningText(const char* name)
    {
        auto* l = warning() ? childOf<LinesLabel>(warning(), name) : nullptr;
        return l ? l->shownLines().join('\n') : QString("<none>");
    }
    // Needs a dialog that is showing, since the current one is used without a null check.
    void cancel() { clickOn(TallikProgressDialog::current(ctx())->cancelButton()); }

    std::vector<std::optional<QString>> results;
};

TEST_F(UploadProgressTest, TheDialogShowsTheCaptionTheRingAndCancelWhileTheFileGoesUp)
{
    start("Upload photo");
    ASSERT_TRUE(TallikProgressDialog::isShown(ctx()));
    TallikProgressDialog* dialog = TallikProgressDialog::current(ctx());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->card()->size(), QSize(300, 300));
    EXPECT_EQ(childOf<LinesLabel>(dialog, "progressCaption")->shownLines(), QStringList{"Upload photo"});
    ASSERT_NE(dialog->cancelButton(), nullptr);
    ASSERT_NE(ring(), nullptr);
    EXPECT_TRUE(dialog->isAncestorOf(ring()));
    EXPECT_EQ(ring()->size(), QSize(113, 113));
    const TKDFake::Call* started = TKDFake::Core::instance().last("tkd_rest_fu_start");
    ASSERT_NE(started, nullptr);
    // The twins record arguments as text: a string keeps its quotes, and the number 7 becomes
    // plain digits.
    EXPECT_EQ(started->args[1], "\"/tmp/greeting.mp3\"");
    EXPECT_EQ(started->args[2], "7");
    EXPECT_TRUE(results.empty());
}

TEST_F(UploadProgressTest, TheRingSpinsUntilTheFirstBytesThenShowsAWholePercent)
{
    start();
    clock().advance(90);
    EXPECT_FALSE(ring()->progress()) << "nothing sent yet";
    EXPECT_NE(ring()->findChild<QWidget*>("waitIndicator"), nullptr);
    EXPECT_EQ(ring()->percentText(), "");
    const struct Case {
        uint32_t thousandths;
        const char* text;
    } cases[] = {{416, "42%"}, {5, "1%"}, {994, "99%"}, {995, "100%"}, {1000, "100%"}};
    // Percentages are rounded to the nearest whole, halves upwards: 5 thousandths are 0.5 percent
    // and show as 1%, 994 are 99.4 and stay at 99%, and 995 are 99.5 and already show as 100%.
    for (const Case& c : cases) {
        progress = c.thousandths;
        // One poll interval is enough for the ring to read the new value.
        clock().advance(UploadProgressIndicator::kPollMs);
        EXPECT_DOUBLE_EQ(*ring()->progress(), c.thousandths / 1000.0);
        EXPECT_EQ(ring()->percentText(), c.text);
    }
    EXPECT_EQ(ring()->findChild<QWidget*>("waitIndicator"), nullptr);
    progress = 0;
    clock().advance(UploadProgressIndicator::kPollMs);
    EXPECT_EQ(ring()->percentText(), "100%") << "a zero after progress is ignored";
}

TEST_F(UploadProgressTest, ACompletedUploadHidesTheDialogAndHandsOverTheAddress)
{
    start();
    progress = 1000;
    complete();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], QString("https://files.test/f/1"));
    EXPECT_EQ(warning(), nullptr);
    settle();
    EXPECT_EQ(ring(), nullptr);
    // Counted after the dialog is deleted, so any later read would come from a timer that outlived
    // it.
    const size_t polls = calls("tkd_rest_fu_progress");
    clock().advance(300);
    EXPECT_EQ(calls("tkd_rest_fu_progress"), polls) << "the ring stopped reading with its dialog";
}

TEST_F(UploadProgressTest, CancelDropsTheRequestAndGivesNothingThenHidesTheDialog)
{
    start();
    results.clear();
    cancel();
    // The native request is given up exactly once.
    EXPECT_EQ(calls("tkd_rest_destroy"), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(warning(), nullptr) << "no message";
    // A completion the native side still had on its way changes nothing.
    complete();
    // The fixture's copy of the link survives the cancel, so the late completion really is
    // delivered; a second answer would raise the count to 2.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(UploadProgressTest, AFailureAnswersNothingOnlyOnceItsWarningIsClosed)
{
    const struct Case {
        const char* how;
        int32_t type, code;
        const char* title;
        const char* subTitle;
        const char* message;
    } cases[] = {
        {"button", 1, 0, "Network error", "Upload failed",
         "It appears you are not connected to the Internet,\nplease check the connection and try again."},
        {"close", 3, 500, "Error", "Upload failed",
         "We are experiencing technical difficulties,\nplease try again later."},
        {"escape", 4, 99, "Upload failed", "<none>", "Something went wrong"},
    };
    // Each round pairs one kind of failure with one way to close the warning; whichever way is
    // used, exactly one empty answer must follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        results.clear();
        start();
        fail(c.type, c.code);
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
        // The progress dialog goes at once, but the warning is looked for only after a turn.
        turn();
        ASSERT_NE(warning(), nullptr);
        EXPECT_EQ(warningText("warningTitle"), c.title);
        EXPECT_EQ(warningText("warningSubTitle"), c.subTitle);
        EXPECT_EQ(warningText("warningMessage"), c.message);
        EXPECT_TRUE(results.empty()) << "not before the warning goes";
        // Compared as strings, because comparing two character pointers would compare addresses.
        if (std::string(c.how) == "button")
            clickOn(warning()->actionButton());
        else if (std::string(c.how) == "close")
            clickOn(warning()->closeButton());
        else
            key(Qt::Key_Escape, true, true);
        turn();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], std::nullopt);
        // Deletes the closed warning, so the next round's lookup by name can't find it.
        settle();
        EXPECT_EQ(warning(), nullptr);
    }
}

TEST_F(UploadProgressTest, AnAnswerWithoutAFileAddressIsAFailedUpload)
{
    // The twin reads this when the address is asked for, so it has to be empty before the upload
    // completes.
    fileURL.clear();
    start();
    complete();
    turn();
    ASSERT_NE(warning(), nullptr);
    EXPECT_EQ(warningText("warningTitle"), "Upload failed");
    EXPECT_EQ(warningText("warningMessage"), "Something went wrong");
    // Although the native side reported completion, the caller hears nothing until the warning is
    // closed, as with any other failure here.
    EXPECT_TRUE(results.empty());
    clickOn(warning()->actionButton());
    turn();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
}

} // namespace
