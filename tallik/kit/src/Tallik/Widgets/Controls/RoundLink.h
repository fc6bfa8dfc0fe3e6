#pragma once
// Tallik::Widgets::RoundLink: a clickable circle of a fixed diameter filled with a colour, with an
// icon painted centred in it, optionally outlined and with shadows under it. Disabled: the basic
// cursor and no tap. Given a pointer state, its presses go through the kit's mouse listener and
// share that state.
#include "Tallik/Widgets/Controls/CircleShadowEffect.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/PointerState.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Tallik::Widgets {

class RoundLink : public QWidget {
public:
    // Paints the icon into the given square.
    using IconPainter = std::function<void(QPainter&, const QRectF&)>;

    RoundLink(int size, QColor background, IconPainter icon, std::function<void()> onTap, bool disabled = false,
              QWidget* parent = nullptr, std::function<void(QPointF)> onContextMenu = nullptr);
    RoundLink(TKD::UiContext& ctx, std::shared_ptr<PointerState> state, int size, QColor background, IconPainter icon,
              std::function<void()> onTap, bool disabled = false, QWidget* parent = nullptr,
              std::function<void(QPointF)> onContextMenu = nullptr);

    void setBorder(QColor color, qreal width);
    // Shadows drawn under the circle, beyond its bounds (the widget's graphics effect); none by
    // default, and an empty list takes them off.
    void setBoxShadows(std::vector<CircleShadow> shadows);
    std::vector<CircleShadow> boxShadows() const;

    // Paints icon from now on, the link and its pointer state kept.
    void setIcon(IconPainter icon);

    QColor background() const { return m_background; }
    bool disabled() const { return m_link->disabled(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Unlinked {};
    RoundLink(Unlinked, int size, QColor background, IconPainter icon, QWidget* parent);

    QColor m_background;
    IconPainter m_icon;
    QColor m_border;
    qreal m_borderWidth = 0;
    Link* m_link;
};

} // namespace Tallik::Widgets
