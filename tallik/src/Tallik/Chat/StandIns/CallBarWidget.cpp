/*
 * Takes the given page as a child and lets it fill the whole widget without margins; the
 * activeCallBar flag is only stored.
 */
#include "Tallik/Chat/StandIns/CallBarWidget.h"

#include <QVBoxLayout>

namespace Tallik::Chat::StandIns {

CallBarWidget::CallBarWidget(QWidget* child, bool activeCallBar, QWidget* parent)
    : QWidget(parent), m_activeCallBar(activeCallBar)
{
    setObjectName("callBar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child, 1);
}

} // namespace Tallik::Chat::StandIns
