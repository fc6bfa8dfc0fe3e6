#include "Tallik/Calls/DialerWidget.h"

#include "Tallik/Calls/DialPad.h"

#include <QVBoxLayout>

namespace Tallik::Calls {

DialerWidget::DialerWidget(TKD::UiContext& ctx, const QString& initialText, QWidget* parent) : QWidget(parent)
{
    setObjectName("dialer");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->addStretch(1);
    m_pad = new DialPad(ctx, initialText, {}, true, kMaxWidth, this);
    column->addWidget(m_pad, 0, Qt::AlignHCenter);
}

} // namespace Tallik::Calls
