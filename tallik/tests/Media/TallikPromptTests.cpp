/*
 * Checks the editor for a voice prompt, which is an automatic text, a custom text or an audio
 * file. make() builds a shown TallikPrompt whose three callbacks write to one list, told, so tests
 * can check the order of reports as well as their content; reported keeps the latest prompt.
 * Speaking a text runs in steps that the tests play by hand: a tap sends a web request,
 * answerSpeech() replies with an address, the native download starts, and natives reports its end.
 * After that the editor polls the native player, so a test sets natives->apInfo and advances the
 * clock. Choosing a file goes through the picker in ctx(), which has to be replaced before the
 * tap.
 */
#include "MediaFixture.h"
#include "TKD/TkdAudioPlayer.h"
#include "Tallik/Widgets/Media/AudioFilePicker.h"
#include "Tallik/Widgets/Media/AudioPlayButton.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/PromptTextField.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tallik::Widgets;
using TKD::TkdAudioPlayerState;
using TKL::Ivr::IvrPrompt;

namespace {

class TallikPromptTest : public MediaFixture {
protected:
    // The callbacks capture the fixture, so the editor must not outlive it. The editor is shown at
    // once, since isVisible() on a child is false as long as its window is hidden.
    std::unique_ptr<TallikPrompt> make(const IvrPrompt& prompt, int options = 1)
    {
        TallikPrompt::Labels labels;
        labels.defaultMessageTitle = "Default message";
        labels.customMessageTitle = "Custom message";
        labels.hintText = "Enter something";
        auto editor = std::make_unique<TallikPrompt>(
            ctx(), [this](const IvrPrompt& p) { told.push_back("prompt " + p.prefer.toStdString()), reported = p; },
            [this](std::optional<QString> f) { told.push_back(f ? "recorded " + f->toStdString() : "recorded none"); },
            [this](std::optional<QString> f) { told.push_back(f ? "file " + f->toStdString() : "file none"); }, options,
            prompt, labels);
        editor->resize(600, 700);
        onWhite(*editor);
        editor->show();
        return editor;
    }
    static IvrPrompt prompt(QString prefer, QString textAuto, QString text = {}, QString url = {})
    {
        IvrPrompt p;
        p.prefer = std::move(prefer);
        p.textAuto = std::move(textAuto);
        p.text = std::move(text);
        p.url = std::move(url);
        return p;
    }
    // A null widget fails the assertion, but that leaves only tap(); the test itself runs on.
    static void tap(QWidget* w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Counts by the end of the address, so other web requests don't disturb the number.
    size_t speechRequests()
    {
        size_t n = 0;
        for (const auto& s : http().sent) n += s->request.url.endsWith("/text_to_speech");
        return n;
    }
    // Answers the request sent last, so a speak button must have been tapped before.
    void answerSpeech(const std::string& body) { http().sent.back()->answer(200, body); }

    std::vector<std::string> told;
    IvrPrompt reported;
};

} // namespace

TEST_F(TallikPromptTest, OptionsTwoOffersOnlyTheCustomTextAndTheAudioFile)
{
    // With kNoAutoText the automatic kind isn't built at all and its accessors return null. An
    // automatic text that is merely empty keeps its choice and a hidden field.
    auto editor = make(prompt("text", "Welcome to Acme", "Hi"), TallikPrompt::kNoAutoText);
    EXPECT_FALSE(editor->autoField());
    EXPECT_FALSE(editor->radio("text_auto"));
    ASSERT_TRUE(editor->customField());
    EXPECT_TRUE(editor->radio("text")->checked());
    EXPECT_FALSE(editor->radio("url")->checked());
    ASSERT_TRUE(editor->chooseFileButton());
}

TEST_F(TallikPromptTest, ChooseFileIsALightAccentPillWithDarkSemiboldText)
{
    auto editor = make(prompt("text", "", "Hi"));
    QWidget* pill = editor->chooseFileButton();
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->size(), QSize(450, 36));
    auto* label = pill->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Choose file");
    EXPECT_EQ(label->font(), KitFont::semibold(16));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(KitColors::darkText));
}

TEST_F(TallikPromptTest, EmptyAutomaticTextShowsItsChoiceWithoutAField)
{
    auto editor = make(prompt("text", "", "Hi"));
    editor->show();
    ASSERT_TRUE(editor->radio("text_auto"));
    EXPECT_TRUE(editor->kindLabel("text_auto")->isVisible());
    // The field exists here but is hidden, so the test asks for visibility and not for null.
    EXPECT_FALSE(editor->autoField()->isVisible());
    EXPECT_TRUE(editor->customField()->isVisible());
}

TEST_F(TallikPromptTest, SelectingTheCustomKindCopiesTheAutomaticTextOnlyIntoAnEmptyCustomText)
{
    struct Case {
        const char* custom;
        const char* after;
    } cases[] = {{"", "Welcome to Acme"}, {"Mine", "Mine"}};
    for (const Case& c : cases) {
        told.clear();
        auto editor = make(prompt("text_auto", "Welcome to Acme", c.custom));
        // The tap goes to the label, which must select the kind just as its radio button would.
        tap(editor->kindLabel("text"));
        EXPECT_EQ(reported.text, QString(c.after));
        EXPECT_EQ(reported.prefer, "text");
        EXPECT_EQ(editor->customField()->text(), QString(c.after));
        EXPECT_TRUE(editor->radio("text")->checked());
        EXPECT_FALSE(editor->radio("text_auto")->checked());
        // The two resets come before the prompt, so a listener that handles the prompt last no
        // longer holds a file or a recording from another kind.
        EXPECT_EQ(told, (std::vector<std::string>{"file none", "recorded none", "prompt text"})) << c.custom;
    }
}

TEST_F(TallikPromptTest, FieldsKeepOnlyTheAllowedCharactersAndAtMost1024)
{
    auto editor = make(prompt("text", "Auto"));
    editor->customField()->insertPlainText(QString::fromUtf8("caf\u00e9 \xF0\x9F\x98\x80 <a/b> = +1;[x]{y}~`^|\\"));
    // Traced through: the accented letter and the emoji go but the spaces around them stay, which
    // leaves two spaces after "caf". "<a/b>" loses only its ">", and "[x]{y}" becomes "xy". The
    // filter has to work on insertion, not just on typed keys.
    EXPECT_EQ(reported.text, "caf  <a/b = +1;xy");
    EXPECT_EQ(editor->customField()->text(), reported.text);

    editor->customField()->setPlainText(QString(1025, 'a'));
    // 1025 characters are cut to 1024; the text is not refused as a whole.
    EXPECT_EQ(reported.text.size(), 1024);
    for (QChar c : QString("aZ09 \n@\"!#%&$*()_;':,.?+,-./:;<="))
        EXPECT_TRUE(PromptTextField::allowed(c)) << int(c.unicode());
    // ">" is barred although "<" is allowed, and tab is barred although newline is allowed.
    for (QChar c : QString("[]{}~`^|\\>\t")) EXPECT_FALSE(PromptTextField::allowed(c)) << int(c.unicode());
    EXPECT_TRUE(editor->autoField()->isReadOnly());
    EXPECT_FALSE(editor->customField()->isReadOnly());
}

TEST_F(TallikPromptTest, FieldShowsThreeToFiveLines)
{
    auto editor = make(prompt("text", "Auto"));
    PromptTextField* field = editor->customField();
    // The height of a field with no text serves as the measure for three lines, the minimum it
    // must return to when it is cleared.
    const int three = field->height();
    field->setPlainText("1\n2\n3\n4");
    EXPECT_EQ(field->shownLines(), 4);
    EXPECT_GT(field->height(), three);
    field->setPlainText("1\n2\n3\n4\n5\n6\n7");
    // Seven lines of text still show five; the field stops growing there.
    EXPECT_EQ(field->shownLines(), 5);
    field->setPlainText("");
    EXPECT_EQ(field->height(), three);
}

TEST_F(TallikPromptTest, SpeakingTheSameTextTwiceAsksTheServiceOnce)
{
    auto editor = make(prompt("text", "Auto", "Hello there"));
    tap(editor->speakButton("text"));
    // The progress dialog stays up from the tap until the reply arrives.
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(speechRequests(), 1u);
    EXPECT_EQ(http().sent.back()->request.body, R"({"text":"Hello there"})");
    answerSpeech(R"({"retcode":0,"publish_uri":"https://cdn.test/tts/1.mp3"})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The fake core records text arguments inside double quotes, so the expected value carries
    // them too.
    EXPECT_EQ(last("tkd_dnl_start")->args[1], "\"https://cdn.test/tts/1.mp3\"");
    // The address is known but the download hasn't finished, so playing is requested and not yet
    // under way.
    EXPECT_EQ(editor->speechPlayer("text").state().status, TkdAudioPlayerState::playRequested);
    EXPECT_TRUE(editor->refreshing());

    tap(editor->speakButton("text"));
    // The address is remembered for the text, so the same text sends no second request. The sound
    // itself is fetched again, which is why the download count rises to 2.
    EXPECT_EQ(speechRequests(), 1u) << "cached";
    EXPECT_EQ(calls("tkd_dnl_start"), 2u);

    // Puts the cursor behind the last character, so the typed "!" changes the text to "Hello
    // there!", for which no address is remembered.
    editor->customField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->customField(), "!");
    tap(editor->speakButton("text"));
    EXPECT_EQ(speechRequests(), 2u);
    EXPECT_EQ(http().sent.back()->request.body, R"({"text":"Hello there!"})");
}

TEST_F(TallikPromptTest, SpeechPlaysOnceDownloadedAndTheRefreshStopsAtTheEnd)
{
    auto editor = make(prompt("text_auto", "Welcome"));
    tap(editor->speakButton("text_auto"));
    answerSpeech(R"({"retcode":0,"publish_uri":"https://cdn.test/tts/2.mp3"})");
    // Set before the download ends, so the first poll after play already finds these values. The
    // last two are duration and position in milliseconds.
    natives->apInfo = {3, 4000, 0};
    natives->downloadReports(200, 10, 10);
    // The end of the download alone starts playback; no second tap is needed.
    EXPECT_EQ(calls("tkd_ap_play"), 1u);
    // The editor learns the native status by polling, so time has to pass before its state can say
    // playing.
    clock().advance(250);
    EXPECT_EQ(editor->speechPlayer("text_auto").state().status, TkdAudioPlayerState::playing);

    // Playing: the button pauses.
    tap(editor->speakButton("text_auto"));
    // A tap during playback goes to the native pause and must not ask for the speech again.
    EXPECT_EQ(calls("tkd_ap_pause"), 1u);
    EXPECT_EQ(speechRequests(), 1u);

    // Position equals duration, the end of the sound. The next poll sees it and stops the refresh,
    // so no timer keeps running for a finished player.
    natives->apInfo = {5, 4000, 4000};
    clock().advance(250);
    EXPECT_FALSE(editor->refreshing());
}

TEST_F(TallikPromptTest, FailedSpeechShowsItsErrorAndCachesNothing)
{
    auto editor = make(prompt("text", "Auto", "Hi"));
    tap(editor->speakButton("text"));
    // The HTTP status is 200, so the failure has to be read from the nonzero retcode in the body.
    http().sent.back()->answer(200, R"({"retcode":6,"message":"text is missing"})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    const auto& shown = TallikWarningDialog::last(ctx());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->first, "Failed to generate prompt");
    EXPECT_EQ(calls("tkd_dnl_start"), 0u);
    tap(editor->speakButton("text"));
    EXPECT_EQ(speechRequests(), 2u) << "nothing cached";
}

TEST_F(TallikPromptTest, SpeechReplyWithoutAnAddressPlaysNothing)
{
    auto editor = make(prompt("text", "Auto", "Hi"));
    tap(editor->speakButton("text"));
    // A success without publish_uri: the dialog must close, but there is no address to download,
    // so neither a player nor a refresh starts.
    answerSpeech(R"({"retcode":0})");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(calls("tkd_dnl_start"), 0u);
    EXPECT_FALSE(editor->refreshing());
}

TEST_F(TallikPromptTest, UploadedFileShowsBothSpeakButtonsAndPlaysFromItsAddress)
{
    auto editor = make(prompt("url", "Auto", "", "https://cdn.test/greeting.mp3"));
    editor->show();
    EXPECT_TRUE(editor->speakButton("text_auto")->isVisible()) << "the preferred text is \"Voice prompt\"";
    EXPECT_TRUE(editor->speakButton("text")->isVisible());
    ASSERT_TRUE(editor->fileRow());
    EXPECT_EQ(editor->fileRow()->timeline()->width(), TallikPrompt::kColumnWidth - 32 - 80);

    tap(editor->fileRow()->button());
    EXPECT_EQ(last("tkd_dnl_start")->args[1], "\"https://cdn.test/greeting.mp3\"");
    EXPECT_EQ(editor->filePlayer().state().status, TkdAudioPlayerState::playRequested);
    natives->apInfo = {3, 10000, 2500};
    natives->downloadReports(200, 5, 5);
    clock().advance(250);
    // 2500 of 10000 ms is 0.25, and the 10000 ms become "00:10" in the label.
    EXPECT_DOUBLE_EQ(editor->fileRow()->state().position, 0.25);
    EXPECT_EQ(editor->fileRow()->timeLabel()->text(), "00:10");
}

TEST_F(TallikPromptTest, FailedFilePlayerIsOpenedAgainOnTheNextPlay)
{
    auto editor = make(prompt("url", "Auto", "", "https://cdn.test/greeting.mp3"));
    tap(editor->fileRow()->button());
    // A status of 500 makes the player fail. The next tap must start a second download, since a
    // failed player kept as it is could not play.
    natives->downloadReports(500);
    EXPECT_EQ(editor->filePlayer().state().status, TkdAudioPlayerState::failed);
    tap(editor->fileRow()->button());
    EXPECT_EQ(calls("tkd_dnl_start"), 2u);
    EXPECT_EQ(editor->filePlayer().state().status, TkdAudioPlayerState::playRequested);
}

TEST_F(TallikPromptTest, DeletingTheUploadedFileClearsItsAddressAndOffersChooseFile)
{
    auto editor = make(prompt("url", "Auto", "", "https://cdn.test/greeting.mp3"));
    // Starts the player first, so that deleting the file has a running refresh and an open player
    // to shut down.
    tap(editor->fileRow()->button());
    told.clear();
    tap(editor->deleteFileButton());
    EXPECT_TRUE(reported.url.isEmpty());
    // The kind stays "url" with an empty address; deleting the file doesn't fall back to a text.
    EXPECT_EQ(told, (std::vector<std::string>{"file none", "prompt url"}));
    EXPECT_FALSE(editor->refreshing());
    EXPECT_FALSE(editor->filePlayer().isOpened());
    EXPECT_TRUE(editor->chooseFileButton());
    EXPECT_FALSE(editor->fileRow());
}

TEST_F(TallikPromptTest, ChosenFileSelectsTheAudioKindAndSurvivesATextChoice)
{
    int picks = 0;
    // The picker runs while the progress dialog is up and answers at once, within the tap. The
    // checks after the tap can therefore expect the finished result.
    ctx().single<AudioFilePicker>().picker = [&](AudioFilePicker::Done done) {
        ++picks;
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
        done(QString("/home/ann/greeting.mp3"));
    };
    auto editor = make(prompt("text", "Auto", "Hi"));
    told.clear();
    tap(editor->chooseFileButton());
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The selection of the audio kind first clears file and recording, then reports the chosen
    // path, then the prompt. A listener that keeps the latest file ends up with the path and not
    // with none.
    EXPECT_EQ(told,
              (std::vector<std::string>{"file none", "recorded none", "file /home/ann/greeting.mp3", "prompt url"}));
    EXPECT_TRUE(editor->radio("url")->checked());
    ASSERT_TRUE(editor->pickedFileName());
    EXPECT_EQ(editor->pickedFileName()->text(), "greeting.mp3");

    told.clear();
    tap(editor->kindLabel("text"));
    // Choosing a text tells the listener to drop the file, yet the editor remembers it. Going back
    // to "url" below reports the same path again.
    EXPECT_EQ(told.front(), "file none");
    EXPECT_TRUE(editor->pickedFileName()) << "kept";
    told.clear();
    tap(editor->kindLabel("url"));
    EXPECT_EQ(told,
              (std::vector<std::string>{"file none", "recorded none", "file /home/ann/greeting.mp3", "prompt url"}));

    told.clear();
    tap(editor->deleteFileButton());
    // A picked file is withdrawn through the file callback alone. Deleting an uploaded one also
    // sends the prompt, because there its address changes.
    EXPECT_EQ(told, (std::vector<std::string>{"file none"}));
    EXPECT_TRUE(editor->chooseFileButton());
}

TEST_F(TallikPromptTest, ClosedFileDialogChangesNothing)
{
    // nullopt is the answer of a file dialog closed without a choice; neither callbacks nor the
    // choose button may change.
    ctx().single<AudioFilePicker>().picker = [](AudioFilePicker::Done done) { done(std::nullopt); };
    auto editor = make(prompt("text", "Auto", "Hi"));
    told.clear();
    tap(editor->chooseFileButton());
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(editor->chooseFileButton());
}

TEST_F(TallikPromptTest, EditorGoneBeforeTheSpeechReplyLeavesNoProgressDialog)
{
    auto editor = make(prompt("text", "Auto", "Hi"));
    tap(editor->speakButton("text"));
    ASSERT_TRUE(TallikProgressDialog::isShown(ctx()));
    // The editor goes while its request is still open, so no reply will close the dialog;
    // destroying the editor has to do it.
    editor.reset();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(TallikPromptTest, AudioAreaResizesOverAQuarterSecond)
{
    ctx().single<AudioFilePicker>().picker = [](AudioFilePicker::Done done) { done(QString("/home/ann/a.mp3")); };
    auto editor = make(prompt("text", "Auto", "Hi"));
    animations().step(0);
    // The box is held because it outlives the button, which gives way to the picked file's row on
    // the tap.
    auto* box = editor->chooseFileButton()->parentWidget();
    EXPECT_EQ(box->height(), 36);
    tap(editor->chooseFileButton());
    animations().step(125);
    const int mid = box->height();
    // The new content has its full height at once, while the box around it is still growing, so it
    // supplies the target value.
    const int picked = editor->pickedFileName()->parentWidget()->height();
    EXPECT_GT(picked, 36);
    EXPECT_GT(mid, 36);
    EXPECT_LT(mid, picked);
    // 125 + 150 = 275 ms, past the quarter second, so the box must have reached its final height.
    animations().step(150);
    EXPECT_EQ(box->height(), picked);
}

TEST_F(TallikPromptTest, TextSectionsAreOnlyForTheTwoTextKinds)
{
    // These two must return without throwing; an exception here would fail the test.
    TallikPrompt::checkTextKind("text_auto");
    TallikPrompt::checkTextKind("text");
    try {
        TallikPrompt::checkTextKind("url");
        // Reached only if "url" was accepted.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TallikPrompt::_messageWidget: Only for Auto or Custom types, your type is url");
    }
}

TEST_F(TallikPromptTest, GrabsOfTheEditor)
{
    auto automatic = make(prompt("text_auto", "Thank you for calling Acme. Press 1 for sales, 2 for support."));
    // 300 ms is longer than the quarter second a resize takes, so the grab shows the editor at
    // rest.
    animations().step(300);
    grab(*automatic, "prompt_editor_auto");
    auto custom = make(prompt("text", "Thank you for calling.", "Hello, you have reached\nthe front desk."));
    custom->customField()->setFocus();
    animations().step(300);
    grab(*custom, "prompt_editor_custom");
    auto uploaded = make(prompt("url", "Thank you for calling.", "", "https://cdn.test/greeting.mp3"));
    animations().step(300);
    grab(*uploaded, "prompt_editor_uploaded");
    grab2x(*uploaded, "prompt_editor_uploaded", Qt::white);
    // Replaced only now, as the editors above don't open the picker. The long name shows how the
    // row copes with one that needs much space.
    ctx().single<AudioFilePicker>().picker = [](AudioFilePicker::Done done) {
        done(QString("/home/ann/a very long file name of a greeting recorded last week.mp3"));
    };
    auto picked = make(prompt("text", "", "Hi"), TallikPrompt::kNoAutoText);
    tap(picked->chooseFileButton());
    animations().step(300);
    grab(*picked, "prompt_editor_picked");
}
