#pragma once
// Tallik::Widgets::Spinner: the circular indicator as a widget, turned on the context's scheduler
// while shown; indeterminate, or the arc of a value (0..1) once one is set. CircularProgressPainter
// draws it.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class Spinner : public QWidget {
public:
    static constexpr int kFrameMs = 16;

    Spinner(TKD::UiContext& ctx, int size, qreal stroke, QColor color, QWidget* parent = nullptr);
    ~Spinner() override;
    uint64_t elapsedMs() const { return m_ms; }
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return m_value; }
    qreal stroke() const { return m_stroke; }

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
    std::optional<double> m_value;
    std::optional<uint64_t> m_timer;
};

} // namespace Tallik::Widgets
