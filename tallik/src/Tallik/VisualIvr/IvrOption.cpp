/*
 * Shows a menu option as a clickable row and sends it as a command when pressed. The circle and
 * label are kept as members so that setOption can change them without rebuilding the row. Each
 * press reads m_option, the call id and the base address afresh, and the slot decides whether the
 * request starts.
 */
#include "Tallik/VisualIvr/IvrOption.h"

#include "TKL/Ivr/TSRVisualIvrCommand.h"
#include "Tallik/VisualIvr/IvrCircle.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;

IvrOption::IvrOption(TKD::UiContext& ctx, TKL::Ivr::IvrActionItem option, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_option(std::move(option))
{
    setObjectName("ivr.option");
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    m_circle = IvrCircle::withText(m_option.key);
    h->addWidget(m_circle);
    h->addSpacing(16);
    m_name = KitLabel::make(m_option.name, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
    m_name->setObjectName("ivr.option.name");
    m_name->setWordWrap(false);
    // One line in the room the row leaves it: a long name is cut at its end, the menu keeps its width.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(m_name, 1);
    h->addSpacing(16);
    auto* v = new QHBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new ScaleAnimationButton(ctx, row, [this] { press(); }));
}

// Replaces the stored option together with both visible parts, so that a press sends what the row
// shows. The slot is left alone: a command already started for the former option goes on.
void IvrOption::setOption(TKL::Ivr::IvrActionItem option)
{
    m_option = std::move(option);
    m_circle->setText(m_option.key);
    m_name->setText(m_option.name);
}

void IvrOption::press()
{
    // While the previous command runs, the slot refuses this request and it is dropped without
    // being started.
    m_slot.send(std::make_shared<TKL::Ivr::TSRVisualIvrCommand>(m_ctx, IvrContext::tokens(m_ctx), m_option,
                                                                IvrContext::baseAddress(m_ctx),
                                                                IvrContext::callId(m_ctx)));
}

} // namespace Tallik::VisualIvr
