// The audio prompt's inline player: its waveform takes the width it is given less 50, at the
// first layout and at every resize; a playing prompt plays on when its page redraws.
#include "CallFlow/EditorFixture.h"
#include "TKD/TkdAudioPlayer.h"
#include "TKD/TkdDownloader.h"
#include "TKDFake/PlayersFake.h"
#include "TKL/Ivr/IvrPrompts.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/CallFlow/PromptPlayerKeep.h"
#include "Tallik/Widgets/Media/AudioPlayButton.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuChargeElement.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"

#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace Tallik::CallFlow;

class PromptPreviewTests : public CallFlowSupport::CallFlowFixture {};

TEST_F(PromptPreviewTests, TheWaveformTakesTheAvailableWidthLessFifty)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* preview = new FlowAudioPromptPreview(ctx(), "https://files.test/p.mp3");
    column->addWidget(preview);
    column->addStretch(1);
    host.show();
    for (int width : {450, 260, 620}) {
        host.resize(width, 120);
        settle();
        ASSERT_TRUE(preview->row()->timeline()) << width;
        EXPECT_EQ(preview->width(), width);
        EXPECT_EQ(preview->row()->timeline()->width(), width - FlowAudioPromptPreview::kWaveformInset) << width;
        EXPECT_EQ(preview->height(), preview->row()->height());
    }

    // In a payment option's card the player fills the message box.
    TKL::Ivr::IvrExtension pay("charge");
    pay.message.prefer = "url";
    pay.message.url = "https://files.test/r.mp3";
    pay.description = "Consultation";
    std::unique_ptr<QWidget> card(FlowMenuChargeElement::build(ctx(), pay, FlowPanelNavigator{}, {}));
    card->resize(450, 400);
    card->show();
    settle();
    auto* inCard = dynamic_cast<FlowAudioPromptPreview*>(card->findChild<QWidget*>("flow.audio"));
    ASSERT_TRUE(inCard);
    ASSERT_TRUE(inCard->row()->timeline());
    EXPECT_GT(inCard->width(), 350);
    EXPECT_EQ(inCard->row()->timeline()->width(), inCard->width() - FlowAudioPromptPreview::kWaveformInset);
    grab(card.get(), "flow-charge-prompt-width");
}

// A prompt's text takes at most two lines at the width it gets, the second ended with an ellipsis.
TEST_F(PromptPreviewTests, APromptsTextTakesAtMostTwoLines)
{
    TKL::Ivr::IvrPrompt prompt;
    prompt.prefer = "text";
    prompt.text = QString("Thank you for calling the front desk of our company. ").repeated(6);
    std::unique_ptr<QWidget> text(FlowAudioPromptPreview::forPrompt(ctx(), prompt, 0xFF000000));
    ASSERT_TRUE(text->hasHeightForWidth());
    const int line = QFontMetrics(text->font()).height();
    EXPECT_LE(text->heightForWidth(300), 2 * line + 2);
    EXPECT_GT(text->heightForWidth(300), line + 2);
    text->resize(300, text->heightForWidth(300));
    grab(text.get(), "callflow-prompt-two-lines");
}

namespace {

using TKD::TkdAudioPlayerState;

class PromptPlaybackTests : public CallFlowSupport::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        natives = std::make_unique<TKDFake::Players::NativePlayers>();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        natives.reset();
    }
    static size_t calls(const std::string& name) { return TKDFake::Core::instance().count(name); }
    // Presses play on preview and lets its download finish into a playing player.
    void playToTheEnd(FlowAudioPromptPreview& preview)
    {
        QTest::mouseClick(preview.row()->button(), Qt::LeftButton, {}, preview.row()->button()->rect().center());
        natives->apInfo = {3, 65000, 0};
        natives->downloadReports(TKD::TkdDownloader::kFinished, 10, 10);
        clock().advance(FlowAudioPromptPreview::kRefreshMs);
    }
    std::unique_ptr<TKDFake::Players::NativePlayers> natives;
};

} // namespace

// The call-flow panel redraws (a store or list change) while its welcome prompt plays: the new
// preview goes on with the same player and its refresh, without a second download. A page pushed
// over it ends the playback by the next turn.
TEST_F(PromptPlaybackTests, APlayingPromptPlaysOnWhenItsPageRedraws)
{
    addFlow(7);
    auto flow = *store().flowForId(7);
    TKL::Ivr::IvrPrompt welcome;
    welcome.prefer = "url";
    welcome.url = "https://files.test/welcome.mp3";
    flow.config.prompts.put(TKL::Ivr::IvrPrompts::welcome, welcome);
    store().updateFlow(flow);
    open();
    QPointer<FlowAudioPromptPreview> first = find<FlowAudioPromptPreview>("flow.audio");
    ASSERT_TRUE(first);
    playToTheEnd(*first);
    ASSERT_EQ(first->player().state().status, TkdAudioPlayerState::playing);
    ASSERT_EQ(calls("tkd_ap_play"), 1u);

    area->currentPage()->update();
    settle();
    EXPECT_FALSE(first) << "the page was drawn anew";
    auto* shown = find<FlowAudioPromptPreview>("flow.audio");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->player().state().status, TkdAudioPlayerState::playing);
    EXPECT_TRUE(shown->row()->timeline());
    EXPECT_EQ(shown->row()->timeLabel()->text(), "01:05");
    EXPECT_TRUE(shown->updating());
    EXPECT_EQ(calls("tkd_ap_destroy"), 0u);
    EXPECT_EQ(calls("tkd_dnl_start"), 1u);
    EXPECT_EQ(PromptPlayerKeep::of(ctx()).waiting(), 0u);
    shot("prompt-plays-on-after-redraw");

    // The refresh goes on in the new preview and ends with the playback.
    natives->apInfo = {5, 65000, 65000};
    clock().advance(FlowAudioPromptPreview::kRefreshMs);
    EXPECT_EQ(shown->player().state().status, TkdAudioPlayerState::ended);
    EXPECT_FALSE(shown->updating());

    // Pressing play again plays the same file; a page pushed over the panel ends the player.
    QTest::mouseClick(shown->row()->button(), Qt::LeftButton, {}, shown->row()->button()->rect().center());
    EXPECT_EQ(calls("tkd_dnl_start"), 1u);
    area->pushPage(std::make_shared<UiSupport::TitledPage>("Above"));
    settle();
    settle();
    EXPECT_FALSE(find<FlowAudioPromptPreview>("flow.audio"));
    EXPECT_EQ(calls("tkd_ap_destroy"), 1u);
    EXPECT_EQ(PromptPlayerKeep::of(ctx()).waiting(), 0u);
}

// Whether the old preview goes before or after the new one is made, the new one at the same place
// takes the opened player; a preview of that address elsewhere does not, and nor does one that
// has played its own.
TEST_F(PromptPlaybackTests, ThePlayerGoesOnlyToTheNewPreviewInItsPlace)
{
    const QString url = "https://files.test/menu.mp3";
    struct Case {
        const char* name;
        bool oldGoesFirst;
        const char* newPlace;
        bool newPlays;
        bool takes;
    } cases[] = {
        {"made, then the old one goes", false, "menu", false, true},
        {"the old one goes, then made", true, "menu", false, true},
        {"another place", false, "other", false, false},
        {"played its own", false, "menu", true, false},
    };
    for (const Case& c : cases) {
        QWidget menu, other;
        menu.setObjectName("menu");
        other.setObjectName("other");
        auto* old = new FlowAudioPromptPreview(ctx(), url, &menu);
        playToTheEnd(*old);
        ASSERT_EQ(old->player().state().status, TkdAudioPlayerState::playing) << c.name;
        const size_t destroyed = calls("tkd_ap_destroy");
        QWidget* place = std::string(c.newPlace) == "menu" ? &menu : &other;
        FlowAudioPromptPreview* next = nullptr;
        if (c.oldGoesFirst) delete old;
        next = new FlowAudioPromptPreview(ctx(), url, place);
        if (c.newPlays) next->play();
        if (!c.oldGoesFirst) delete old;
        clock().advance(0);
        EXPECT_EQ(next->player().state().status == TkdAudioPlayerState::playing, c.takes) << c.name;
        EXPECT_EQ(next->updating(), c.takes || c.newPlays) << c.name;
        EXPECT_EQ(calls("tkd_ap_destroy") - destroyed, c.takes ? 0u : 1u) << c.name;
        EXPECT_EQ(PromptPlayerKeep::of(ctx()).waiting(), 0u) << c.name;
        delete next;
    }
}
