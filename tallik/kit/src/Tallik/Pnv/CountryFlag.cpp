#include "Tallik/Pnv/CountryFlag.h"

#include "Tallik/Style/AssetStore.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Pnv {

CountryFlag::CountryFlag(TKD::UiContext& ctx, const QString& iso, int width, int height, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_iso(iso)
{
    setObjectName("countryFlag");
    setFixedSize(width, height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* CountryFlag::build(TKD::UiContext& ctx, const QString& iso, int width, int height)
{
    return new CountryFlag(ctx, iso, width, height);
}

void CountryFlag::paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& iso)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, kRadius, kRadius);
    p.setClipPath(clip);
    Style::AssetStore::of(ctx).paint(p, rect, Style::AssetStore::flagName(iso));
    p.restore();
}

void CountryFlag::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(m_ctx, p, QRectF(rect()), m_iso);
}

} // namespace Tallik::Pnv
