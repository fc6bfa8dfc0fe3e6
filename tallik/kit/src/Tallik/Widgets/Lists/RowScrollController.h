#pragma once
// Tallik::Widgets::RowScrollController: drives the horizontal offset of a scrolling row: jumps and
// animations along a timing curve (decelerating unless told), stepped every 16 ms on the window's
// scheduler (a manual clock in tests). The row it is attached to may go away first. Thread: the GUI thread.
#include <QEasingCurve>
#include <QPointer>
#include <QScrollArea>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class RowScrollController {
public:
    static constexpr int kStepMs = 16;

    explicit RowScrollController(TKD::UiContext& ctx) : m_ctx(ctx) {}
    RowScrollController(const RowScrollController&) = delete;
    RowScrollController& operator=(const RowScrollController&) = delete;
    ~RowScrollController();

    void attach(QScrollArea* area);
    QScrollArea* area() const { return m_area; }
    int offset() const;
    int maxScrollExtent() const;
    // The target of the last animation as asked for (before the row clamps it).
    double lastTarget() const { return m_to; }
    bool animating() const { return m_timer != 0; }

    void jumpTo(double offset);
    void animateTo(double offset, int durationMs, QEasingCurve curve = QEasingCurve::OutQuad);

private:
    void step();
    void stop();

    TKD::UiContext& m_ctx;
    QPointer<QScrollArea> m_area;
    uint64_t m_timer = 0;
    int m_elapsed = 0;
    int m_duration = 0;
    QEasingCurve m_curve;
    double m_from = 0;
    double m_to = 0;
};

} // namespace Tallik::Widgets
