#pragma once
// Tallik::Widgets::HorizontalSplitter: a side pane of the state's width and a main pane taking the
// rest, with an invisible 11 px handle across the boundary that the mouse drags. The side pane
// yields to keep the main pane at its minimum, never below width 0; the size is saved on every
// release of the handle. A pane its screen takes out (or deletes) is no longer placed.
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QPointer>
#include <QWidget>

namespace Tallik::Widgets {

class HorizontalSplitter : public QWidget {
public:
    static constexpr int kHandleWidth = 11;

    // Not reversed: first is the side pane at the left. Reversed: second is the side pane at the
    // right. The state must outlive the splitter.
    HorizontalSplitter(QWidget* first, QWidget* second, SplitterState& state, bool reverse = false,
                       QWidget* parent = nullptr);

    // The side pane's width for an available width.
    static double sideSize(const SplitterState& state, double available);

    QWidget* handle() const { return m_handle; }
    QWidget* sidePane() const { return m_reverse ? m_second : m_first; }
    QWidget* mainPane() const { return m_reverse ? m_first : m_second; }
    // The side pane's box (its border included).
    QRect sideBox() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanes();

    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    SplitterState& m_state;
    bool m_reverse;
    QWidget* m_handle;
    int m_size = 0;
    bool m_dragging = false;
    double m_startX = 0;
    double m_startSize = 0;
};

} // namespace Tallik::Widgets
