/*
 * Paints a filled circle with either a text or a tinted icon in its centre. The two factories are
 * the way in, as the constructor is private: withText leaves the context null and the asset empty,
 * withIcon leaves the text empty. paintEvent picks what to draw from those empty values.
 */
#include "Tallik/VisualIvr/IvrCircle.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QPainter>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;

IvrCircle::IvrCircle(TKD::UiContext* ctx, QString text, QString asset, QColor fill, QColor fg, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_text(std::move(text)), m_asset(std::move(asset)), m_fill(fill), m_fg(fg)
{
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

IvrCircle* IvrCircle::withText(const QString& text, QWidget* parent)
{
    auto* c = new IvrCircle(nullptr, text, {}, QColor::fromRgba(KitColors::accent), Qt::white, parent);
    c->setObjectName("ivr.circle");
    return c;
}

void IvrCircle::setText(const QString& text)
{
    // An unchanged text causes no repaint.
    if (text == m_text) return;
    m_text = text;
    update();
}

IvrCircle* IvrCircle::withIcon(TKD::UiContext& ctx, const QString& asset, QColor fill, QColor iconColor,
                               QWidget* parent)
{
    auto* c = new IvrCircle(&ctx, {}, asset, fill, iconColor, parent);
    c->setObjectName("ivr.circle");
    return c;
}

void IvrCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawEllipse(QRectF(rect()));
    if (!m_text.isEmpty()) {
        // The pen was switched off to keep the ellipse without an outline; text needs one to show.
        p.setPen(m_fg);
        p.setFont(KitFont::semibold(16));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
    // The icon needs the context, which a text circle doesn't have. The foreground colour serves
    // as its tint.
    if (!m_asset.isEmpty() && m_ctx) TintedIcon::centred(*m_ctx, m_asset, m_fg, {20, 20})(p, QRectF(rect()));
}

} // namespace Tallik::VisualIvr
