#pragma once
// Tallik::Widgets::IconPlaceholder: an icon of the kit's asset set drawn as a framed box carrying
// the asset's name, until the icon assets are in place; optionally tappable (click cursor, a
// left release inside calls onTap).
#include "Tallik/Widgets/TappableWidget.h"

#include <QColor>
#include <QPainter>
#include <QString>

#include <functional>
#include <optional>

namespace Tallik::Widgets {

class IconPlaceholder : public TappableWidget {
public:
    // color: none keeps the artwork's own colours (drawn grey here).
    IconPlaceholder(const QString& asset, QSize size, std::optional<QColor> color = {},
                    std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // The placeholder of asset in rect, for controls that paint their icons themselves.
    static void paint(QPainter& p, const QRectF& rect, const QString& asset, const std::optional<QColor>& color);

    const QString& asset() const { return m_asset; }
    const std::optional<QColor>& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_asset;
    std::optional<QColor> m_color;
};

} // namespace Tallik::Widgets
