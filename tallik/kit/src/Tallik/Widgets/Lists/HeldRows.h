#pragma once
// Tallik::Widgets::HeldRows: a list that makes its rows anew on every update of its model would
// drop a press under way (the release finds no row, so the tap never comes). The list watches its
// rows here and asks before it makes them anew: while a watched row is held the remake waits, and
// it runs on the window's scheduler once the row is let go, after its tap. A press whose release
// never came (the window lost the pointer) holds nothing. Thread: the GUI thread.
#include <QObject>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class HeldRows : public QObject {
public:
    HeldRows(TKD::UiContext& ctx, std::function<void()> remake, QObject* parent);

    void watch(QWidget* row);
    // False while a watched row is held; the remake then follows its release.
    bool mayRemake();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    std::function<void()> m_remake;
    bool m_held = false;
    bool m_pending = false;
};

} // namespace Tallik::Widgets
