#pragma once
// Tallik::Widgets::RowScrollController: drives the horizontal offset of a scrolling row: jumps and
// animations along a timing curve (decelerating unless told), stepped every 16 ms on the window's
// scheduler (a manual clock in tests). The row it is attached to may go away first. A row built
// again on the same controller takes over the offset of the row it replaces. Thread: the GUI thread.
#include <QEasingCurve>
#include <QPointer>
#include <QScrollArea>

#include <cstdint>
#include <optional>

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

    // A new area while the old one is still there keeps the old one's offset for it.
    void attach(QScrollArea* area);
    QScrollArea* area() const { return m_area; }
    // Puts the kept offset on the area as far as its range allows (its row calls it whenever
    // the range changes); kept until reached or until the offset is moved on purpose.
    void restoreKept();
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
    std::optional<int> m_kept;
};

} // namespace Tallik::Widgets
