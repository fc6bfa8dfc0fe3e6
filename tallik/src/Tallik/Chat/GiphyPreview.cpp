#include "Tallik/Chat/GiphyPreview.h"

#include "Tallik/Chat/Messages/GiphyWidget.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Chat {

namespace KitColors = Widgets::KitColors;

GiphyPreview::GiphyPreview(TKD::UiContext& ctx, const QString& gifId, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("GiphyPreview");
    m_close = new Widgets::RoundLink(
        kClose, Qt::white,
        [&ctx](QPainter& p, const QRectF& box) {
            p.drawPixmap(box.adjusted(4, 4, -4, -4),
                         Style::AssetStore::of(ctx).pixmap("assets/img/close.svg", QSize(12, 12),
                                                           QColor::fromRgba(KitColors::red),
                                                           p.device()->devicePixelRatioF()),
                         QRectF());
        },
        std::move(onClose), false, this);
    m_close->setObjectName("GiphyPreviewClose");
    m_gif = std::make_unique<Messages::GiphyWidget>(ctx, gifId);
    m_gif->setHost(this);
    relayoutGif();
}

GiphyPreview::~GiphyPreview() = default;

void GiphyPreview::relayoutGif()
{
    const QSizeF s = m_gif->layout(kMaxWidth);
    setFixedSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
    m_close->move(width() - kClose - 4, 4);
    m_close->raise();
    update();
}

QRectF GiphyPreview::globalRect(const Elements::Element& element) const
{
    if (!isVisible()) return {};
    return {QPointF(mapToGlobal(element.rootPos().toPoint())), element.size()};
}

void GiphyPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_gif->paint(p);
}

} // namespace Tallik::Chat
