#pragma once
// Tallik::Widgets::AssetIcon: an icon of the window's assets at a fixed size, tinted or in its own
// colours; optionally tappable (click cursor, a left release inside calls onTap).
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AssetIcon : public TappableWidget {
public:
    // color: none keeps the artwork's own colours.
    AssetIcon(TKD::UiContext& ctx, const QString& asset, QSize size, std::optional<QColor> color = {},
              std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const QString& asset() const { return m_asset; }
    void setAsset(const QString& asset);
    const std::optional<QColor>& color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    // Drawn at this opacity (1 by default) by the icon itself, not by a graphics effect.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QString m_asset;
    std::optional<QColor> m_color;
    qreal m_opacity = 1;
};

} // namespace Tallik::Widgets
