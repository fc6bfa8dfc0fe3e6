#pragma once
// Tallik::Widgets::GrowingCircularProgressIndicator: a progress ring of a given diameter (stroke
// size / 16). Without a value the indeterminate spinner; with one an arc of 5 % + 95 % of it that
// keeps turning until the value is 1, where it stands still as a full ring. The spinner's
// controller position is the elapsed time modulo CircularProgressPainter's period (1333 x 2222
// ms); in the widget the ring is inset by half its stroke, so the stroke stays inside the square.
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class GrowingCircularProgressIndicator : public QWidget {
public:
    GrowingCircularProgressIndicator(TKD::UiContext& ctx, double size, std::optional<double> value, QColor color,
                                     QWidget* parent = nullptr);

    // Clamped to 0..1; not a number counts as 1.
    static std::optional<double> clampValue(std::optional<double> value);
    // The painter of the frame at controller position t, for a ring of diameter size.
    static CircularProgressPainter painterAt(double t, double size, std::optional<double> value, const QColor& color);
    // Paints the frame into rect's top-left size x size square: the painter form for lists.
    static void paintAt(QPainter& p, const QRectF& rect, double t, std::optional<double> value, const QColor& color);

    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_value; }
    bool isRunning() const { return m_ticker.isActive(); }
    CircularProgressPainter currentPainter() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_size;
    std::optional<double> m_value;
    QColor m_color;
    KitTicker m_ticker;
    // The controller position, kept when it stops.
    double m_t = 0;
    int64_t m_baseMs = 0;
};

} // namespace Tallik::Widgets
