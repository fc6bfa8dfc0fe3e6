/*
 * Builds a row of an arrow circle and a label inside an animated button, and turns a press into a
 * navigate-back request. The request goes through the widget's own slot, which disposes it if the
 * widget is destroyed first. No callbacks are passed, so the button does not react to the answer
 * itself.
 */
#include "Tallik/VisualIvr/IvrBackButton.h"

#include "TKL/Ivr/TSRVisualIvrNavigateBack.h"
#include "Tallik/VisualIvr/IvrCircle.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"

#include <QHBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;

IvrBackButton::IvrBackButton(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("ivr.back");
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    h->addWidget(IvrCircle::withIcon(ctx, "assets/img/arrow-left.svg", QColor::fromRgba(KitColors::lightAccent),
                                     QColor::fromRgba(KitColors::darkText)));
    h->addWidget(KitLabel::make(kText, KitFont::regular(16), QColor::fromRgba(KitColors::darkText)), 1);
    auto* button = new ScaleAnimationButton(ctx, row, [this] { press(); });
    auto* v = new QHBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(button);
}

void IvrBackButton::press()
{
    // The slot would refuse a second request anyway; leaving here saves building one.
    if (m_slot.isRunning()) return;
    // Call id and serial are read at the press, so they belong to the newest stored response and
    // not to the one current at construction.
    m_slot.send(std::make_shared<TKL::Ivr::TSRVisualIvrNavigateBack>(m_ctx, IvrContext::tokens(m_ctx),
                                                                     IvrContext::baseAddress(m_ctx),
                                                                     IvrContext::callId(m_ctx),
                                                                     IvrContext::lastResponse(m_ctx).serial));
}

} // namespace Tallik::VisualIvr
