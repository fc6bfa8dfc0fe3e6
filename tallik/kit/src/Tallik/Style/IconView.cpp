#include "Tallik/Style/IconView.h"

#include "Tallik/Style/AssetStore.h"

#include <QPainter>

namespace Tallik::Style {

IconView::IconView(TKD::UiContext& ctx, QString name, QSize size, std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_name(std::move(name)), m_tint(tint)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    AssetStore::of(m_ctx).paint(p, QRectF(rect()), m_name, m_tint);
}

} // namespace Tallik::Style
