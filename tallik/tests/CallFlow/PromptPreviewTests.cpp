// The audio prompt's inline player: its waveform takes the width it is given less 50, at the
// first layout and at every resize.
#include "CallFlow/CallFlowFixture.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuChargeElement.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"

#include <QFontMetrics>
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
