#pragma once
// Tallik::Widgets::WaitIndicator: the kit's circular wait indicator: one painter for every spinner
// (also into a given QPainter) and a widget that turns it on the context's scheduler while shown.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class WaitIndicator : public QWidget {
public:
    static constexpr int kFrameMs = 16;
    static constexpr int kTurnMs = 1333;

    // An arc of the indeterminate spinner at time ms, inside rect, stroke wide.
    static void paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms);

    WaitIndicator(TKD::UiContext& ctx, int size, qreal stroke, QColor color, QWidget* parent = nullptr);
    ~WaitIndicator() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void stop();

    TKD::UiContext& m_ctx;
    qreal m_stroke;
    QColor m_color;
    uint64_t m_ms = 0;
    std::optional<uint64_t> m_timer;
};

} // namespace Tallik::Widgets
