#include "Tallik/VisualIvr/VisualIvrPlayMessage.h"

#include "Tallik/VisualIvr/AudioWaves.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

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
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_text);
    scroll->viewport()->setAutoFillBackground(false);
    v->addWidget(scroll, 1);
    v->addSpacing(16);
    v->addWidget(new IvrBackButton(ctx));
    setResponse(response);
}

void VisualIvrPlayMessage::setResponse(const IvrResponse& response)
{
    const QString text = messageText(response);
    m_text->setText(text);
    const int size = textSize(text);
    m_text->setFont(KitFont::bold(size));
    // Line height 1.6 for the small size.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setProperty("lineHeight", size == 20 ? 1.6 : 1.0);
}

} // namespace Tallik::VisualIvr
