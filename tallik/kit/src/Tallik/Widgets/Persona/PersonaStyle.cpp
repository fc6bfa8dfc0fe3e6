/*
 * Small builders that wrap text, flags and icons into widgets of a set size or margin, and one way
 * to drop old content.
 */
#include "Tallik/Widgets/Persona/PersonaStyle.h"

#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets::PersonaStyle {

QWidget* flag(TKD::UiContext& ctx, const QString& iso, int size)
{
    QWidget* w = Pnv::CountryFlag::build(ctx, iso, size, size);
    w->setObjectName("flag_" + iso.toLower());
    return w;
}

QWidget* icon(TKD::UiContext& ctx, const QString& asset, int size, std::optional<QColor> color)
{
    return new AssetIcon(ctx, asset, QSize(size, size), color);
}

QWidget* padded(QWidget* child, int left, int top, int right, int bottom)
{
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(left, top, right, bottom);
    h->setSpacing(0);
    h->addWidget(child);
    return box;
}

QWidget* line(QWidget* text, const TextLook& look, double lineHeight)
{
    const QFontMetricsF fm(look.font());
    const int height = look.lineBoxHeight(lineHeight);
    const int top = look.leadingAbove(lineHeight);
    // A box 32 high with 4 above and a font 23.3 high gives min(28, 24) = 24; the min keeps the
    // text from running past the box.
    text->setFixedHeight(std::min(height - top, int(std::ceil(fm.height()))));
    QWidget* box = padded(text, 0, top, 0, 0);
    box->setFixedHeight(height);
    return box;
}

void discard(QWidget* content)
{
    if (!content) return;
    // Hidden first because a widget without a parent becomes a window of its own. deleteLater()
    // waits for the event loop, so a handler still running inside the content can finish.
    content->hide();
    content->setParent(nullptr);
    content->deleteLater();
}

} // namespace Tallik::Widgets::PersonaStyle
