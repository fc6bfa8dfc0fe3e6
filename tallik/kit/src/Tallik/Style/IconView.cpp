/*
 * Draws one picture of the context's AssetStore into a widget of fixed size. paintEvent takes its
 * target from pictureRect, so the rectangle a caller reads is the one the picture is painted in.
 */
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

void IconView::setFitted(bool fitted)
{
    if (fitted == m_fitted) return;
    m_fitted = fitted;
    update();
}

QRectF IconView::pictureRect() const
{
    const QRectF box(rect());
    if (!m_fitted) return box;
    const QSize natural = AssetStore::of(m_ctx).naturalSize(m_name);
    if (natural.isEmpty()) return box;
    QSizeF size(natural);
    // A 48x24 picture in a 32x32 control scales to 32x16 and lands at y 8, centred.
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    AssetStore::of(m_ctx).paint(p, pictureRect(), m_name, m_tint);
}

} // namespace Tallik::Style
