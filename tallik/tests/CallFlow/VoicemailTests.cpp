// The flow voicemail page: Apply stores the settings in the flow and sends it; a failed upload of
// the greeting keeps the page and its file, and nothing reaches the service.
#include "CallFlow/UploadFixture.h"
#include "Tallik/CallFlow/FlowVoicemail.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/Profile/ProfileVoicemail.h"
#include "Tallik/Widgets/Dialogs/TallikPrompt.h"
#include "Tallik/Widgets/Media/AudioFilePicker.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QFile>
#include <QPointer>

using Tallik::CallFlow::FlowVoicemail;

namespace {

class Stub : public Tallik::Utils::ViewPage {
public:
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
};

} // namespace

class VoicemailTests : public CallFlowSupport::UploadFixture {
protected:
    // The voicemail page of flow 7, pushed above a stub page and shown.
    void openPage()
    {
        addFlow(7);
        page = FlowVoicemail::make(ctx(), 7);
        ASSERT_TRUE(page);
        showPage(std::make_shared<Stub>());
        area->pushPage(page);
        window->show();
    }

    std::shared_ptr<FlowVoicemail> page;
};

// Without a flow in the store the page is not made: the failure is the UI's panic line with the
// page's own message, and no page opens.
TEST_F(VoicemailTests, APageForAFlowTheStoreLacksFailsWithItsMessage)
{
    EXPECT_FALSE(FlowVoicemail::make(ctx(), 404));
    ASSERT_FALSE(logs("panic").empty());
    EXPECT_EQ(logs("panic").back(),
              "[ZONE GUARD] Unhandled Ux exception: voicemail page: FlowVoicemail::init: There is no flow for id 404 "
              "StackTrace=");
    EXPECT_THROW(FlowVoicemail(ctx(), 404), std::runtime_error);
}

TEST_F(VoicemailTests, AFailedGreetingUploadKeepsThePageAndAGoodOneIsSent)
{
    EXPECT_FALSE(FlowVoicemail::make(ctx(), 404));
    EXPECT_EQ(storeLogs("error").back(), "FlowMenuManager::flowForId Parsing failed no configuration for 404");
    ASSERT_NO_FATAL_FAILURE(openPage());
    settle();
    EXPECT_FALSE(page->canApply());
    page->setEnabled(true);
    TKL::Ivr::IvrPrompt greeting;
    greeting.prefer = "url";
    page->setGreeting(greeting);
    EXPECT_FALSE(page->canApply()); // an audio greeting needs its file
    QFile tone(app.path() + "/tone.wav");
    ASSERT_TRUE(tone.open(QIODevice::WriteOnly));
    tone.write("RIFF");
    tone.close();
    page->setPending({std::nullopt, tone.fileName()});
    settle();
    ASSERT_TRUE(page->canApply());
    grab(window.get(), "callflow-voicemail");

    page->save();
    settle();
    ASSERT_TRUE(upload());
    fail();
    settle();
    // The warning of the failed upload, then the page stays with its file.
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(area->currentPage(), page);
    EXPECT_TRUE(page->canApply());

    page->save();
    settle();
    complete();
    settle();
    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    EXPECT_EQ(json["voicemail"]["enabled"], true);
    EXPECT_EQ(json["voicemail"]["prompts"]["welcome"]["url"], "https://files.test/f/map");
    EXPECT_NE(area->currentPage(), page);
}

// The greeting editor stands whole in the page, which scrolls: "Choose file" is not cut by a box
// lower than the editor.
TEST_F(VoicemailTests, TheGreetingEditorShowsItsChooseFileWhole)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    page->setEnabled(true);
    settle();
    Tallik::Widgets::TallikPrompt* editor = nullptr;
    for (auto* w : window->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<Tallik::Widgets::TallikPrompt*>(w)) editor = p;
    ASSERT_TRUE(editor);
    QWidget* choose = editor->chooseFileButton();
    ASSERT_TRUE(choose);
    const QRect inEditor(choose->mapTo(editor, QPoint(0, 0)), choose->size());
    EXPECT_TRUE(editor->rect().contains(inEditor)) << "editor " << editor->height() << ", button bottom "
                                                   << inEditor.bottom();
    grab(window.get(), "callflow-voicemail-enabled");
}

// A file chosen in the greeting editor whose upload fails stays shown in the editor, as it stays
// for the next Apply: the flow's and the persona's voicemail pages and the message editor keep
// their editor after the failure.
TEST_F(VoicemailTests, AChosenFileWhoseUploadFailedStaysShownInTheEditor)
{
    QFile tone(app.path() + "/tone.wav");
    ASSERT_TRUE(tone.open(QIODevice::WriteOnly));
    tone.write("RIFF");
    tone.close();
    ctx().single<Tallik::Widgets::AudioFilePicker>().picker = [&](Tallik::Widgets::AudioFilePicker::Done done) {
        done(tone.fileName());
    };
    ASSERT_NO_FATAL_FAILURE(openPage());
    page->setEnabled(true);
    settle();
    auto message = std::make_shared<Tallik::CallFlow::FlowMenuEnterMessage>(
        ctx(), [](const TKL::Ivr::IvrPrompt&) {}, TKL::Ivr::IvrPrompt{}, 2);
    struct Page {
        const char* name;
        std::function<void()> show;
        std::function<void()> apply;
    };
    auto persona = std::make_shared<Tallik::Profile::ProfileVoicemail>(ctx(), "42");
    const Page pages[] = {
        {"voicemail", [] {}, [&] { page->save(); }},
        {"message", [&] { area->pushPage(message); }, [&] { message->apply(); }},
        {"persona voicemail",
         [&] {
             area->pushPage(persona);
             persona->setEnabled(true);
         },
         [&] { persona->apply(); }},
    };
    // The kit's widgets carry no meta-object of their own: the editor is found by its type.
    auto findEditor = [this]() -> Tallik::Widgets::TallikPrompt* {
        for (QWidget* w : window->findChildren<QWidget*>())
            if (auto* e = dynamic_cast<Tallik::Widgets::TallikPrompt*>(w); e && e->isVisible()) return e;
        return nullptr;
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        p.show();
        settle();
        auto* editor = findEditor();
        ASSERT_TRUE(editor);
        QWidget* choose = editor->chooseFileButton();
        ASSERT_TRUE(choose);
        QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
        settle();
        ASSERT_TRUE(editor->pickedFileName());
        p.apply();
        settle();
        ASSERT_TRUE(upload());
        fail();
        settle();
        Tallik::Widgets::OverlayLayer::closeDialog(ctx());
        settle();
        editor = findEditor();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->pickedFileName()) << "the file still to send is shown";
        EXPECT_EQ(editor->pickedFileName()->text(), "tone.wav");
    }
    EXPECT_TRUE(sent.empty());
}

// A flip of "Enable Voicemail" on the flow's and on the persona's voicemail page slides the same
// switch and shows or hides the greeting editor in place: the page is not built again, so the
// switch and the editor (with what it holds) stay, and the apply button follows the flip.
TEST_F(VoicemailTests, AFlipSlidesTheSwitchAndShowsTheEditorInPlace)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    settle();
    auto persona = std::make_shared<Tallik::Profile::ProfileVoicemail>(ctx(), "42");
    const struct Case {
        const char* name;
        std::function<void()> show;
        std::function<bool()> canApply;
    } cases[] = {
        {"flow voicemail", [] {}, [&] { return page->canApply(); }},
        {"persona voicemail", [&] { area->pushPage(persona); }, [&] { return persona->canApply(); }},
    };
    auto shownSwitch = [this]() -> Tallik::Widgets::TallikSwitch* {
        for (auto* s : Tallik::Widgets::childrenOf<Tallik::Widgets::TallikSwitch>(window.get(), "voicemail.toggle"))
            if (s->isVisible()) return s;
        return nullptr;
    };
    auto editorIn = [this](QWidget* body) -> Tallik::Widgets::TallikPrompt* {
        for (QWidget* w : body->findChildren<QWidget*>())
            if (auto* e = dynamic_cast<Tallik::Widgets::TallikPrompt*>(w)) return e;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        settle();
        QPointer<Tallik::Widgets::TallikSwitch> toggle = shownSwitch();
        ASSERT_TRUE(toggle);
        QPointer<QWidget> body = toggle->parentWidget();
        while (body && body->objectName() != "flow.voicemail") body = body->parentWidget();
        ASSERT_TRUE(body);
        EXPECT_FALSE(toggle->value());
        auto* hidden = editorIn(body);
        EXPECT_TRUE(!hidden || !hidden->isVisible()) << "no greeting editor while voicemail is off";
        EXPECT_FALSE(c.canApply());

        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        settle();
        ASSERT_TRUE(toggle) << "the switch was made again";
        ASSERT_TRUE(body) << "the page was built again";
        EXPECT_EQ(shownSwitch(), toggle.data());
        EXPECT_TRUE(toggle->value());
        QPointer<Tallik::Widgets::TallikPrompt> editor = editorIn(body);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(c.canApply());
        grab(window.get(), QString("callflow-voicemail-flipped-%1").arg(c.name == cases[0].name ? "flow" : "persona"));

        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        settle();
        ASSERT_TRUE(toggle) << "the switch was made again";
        EXPECT_FALSE(toggle->value());
        ASSERT_TRUE(editor) << "the editor goes out of sight, not away";
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(c.canApply()) << "on and off again leaves nothing to apply";
    }
}
