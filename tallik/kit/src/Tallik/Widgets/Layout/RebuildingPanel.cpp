#include "Tallik/Widgets/Layout/RebuildingPanel.h"

#include <QLayout>
#include <QVBoxLayout>

namespace Tallik::Widgets {

RebuildingPanel::RebuildingPanel(TKD::UiContext& ctx) : m_ctx(ctx)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
}

void RebuildingPanel::redraw()
{
    // The old content may be the sender of what asked for the redraw.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* content = build();
    layout()->addWidget(content);
    content->show();
}

} // namespace Tallik::Widgets
