/*
 * Shows a message as large text between the audio waves and the back button. The constructor lays
 * out the page with an empty label and then calls setResponse(), the same path later responses
 * take, so a new message changes only the label's font, format and text.
 */
#include "Tallik/VisualIvr/VisualIvrPlayMessage.h"

#include "Tallik/VisualIvr/AudioWaves.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

// A missing message and an audio one both give an empty text, so the label stays blank under the
// waves.
QString VisualIvrPlayMessage::messageText(const IvrResponse& response)
{
    if (!response.message || response.message->isAudio()) return {};
    return IvrContext::promptText(response.message);
}

VisualIvrPlayMessage::VisualIvrPlayMessage(TKD::UiContext& ctx, const IvrResponse& response, QWidget* parent)
    : IvrStepView(parent)
{
    setObjectName("ivr.message");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new AudioWaves(ctx));
    v->addSpacing(20);
    m_text = KitLabel::make({}, KitFont::bold(36), QColor::fromRgba(KitColors::darkText));
    m_text->setObjectName("ivr.message.text");
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // The text scrolls with the panel's own scroll view; the back button follows it.
    v->addWidget(m_text);
    v->addSpacing(16);
    v->addWidget(new IvrBackButton(ctx));
    v->addStretch(1);
    setResponse(response);
}

void VisualIvrPlayMessage::setResponse(const IvrResponse& response)
{
    const QString text = messageText(response);
    const int size = textSize(text);
    m_text->setFont(KitFont::bold(size));
    if (size == kSmallSize) {
        // The small size stands at a line height of 1.6.
        m_text->setTextFormat(Qt::RichText);
        // Escaping comes first: done after the replacement, it would turn the inserted breaks into
        // visible text. The breaks are needed because rich text folds a newline into a space.
        m_text->setText(QStringLiteral("<div style=\"line-height:160%\">") +
                        text.toHtmlEscaped().replace('\n', QStringLiteral("<br>")) + QStringLiteral("</div>"));
    } else {
        // Set each time, since the label may still be in rich text from an earlier small message.
        m_text->setTextFormat(Qt::PlainText);
        m_text->setText(text);
    }
}

} // namespace Tallik::VisualIvr
