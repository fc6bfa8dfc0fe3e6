#pragma once
// Tallik::Widgets::IconTileButton: a square button with rounded corners, a fill and an asset icon
// centred in it (tinted, or in its own colours); a tap calls back.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class IconTileButton : public QWidget {
public:
    struct Look {
        int size = 24;
        qreal radius = 6;
        QRgb fill = 0;
        QString asset;
        int iconSize = 14;
        std::optional<QColor> tint;
    };

    IconTileButton(TKD::UiContext& ctx, Look look, std::function<void()> onTap, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    Look m_look;
};

} // namespace Tallik::Widgets
