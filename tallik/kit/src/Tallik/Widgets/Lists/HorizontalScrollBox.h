#pragma once
// Tallik::Widgets::HorizontalScrollBox: a horizontal list of equally wide items with round scroll
// buttons at the ends that show only while content is hidden on their side; a button press moves
// about one viewport snapped to item boundaries, the wheel moves by items. The caller owns the
// scroll controller (the box attaches it to its list) and keeps it alive as long as the box.
// Thread: the GUI thread.
#include <QEasingCurve>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QScrollArea;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class RowScrollController;
class ScrollButton;

class HorizontalScrollBox : public QWidget {
public:
    using ItemBuilder = std::function<QWidget*(int index)>;
    enum class Side { left, right };

    static constexpr int kButtonSize = 36;
    static constexpr int kAnimationMs = 250;
    static constexpr int kWheelChainMs = 250;
    // Logical pixels of one wheel notch (120 eighths of a degree).
    static constexpr double kNotchPixels = 40;
    // How far the pointer moves sideways before a press becomes a drag of the list.
    static constexpr int kDragSlop = 18;

    struct Config {
        double itemWidth = 0;
        double height = 0;
        double padding = 0;
        int itemCount = 0;
        ItemBuilder itemBuilder; // else singleRow for every item
        QString storageKey;      // the scroll offset survives rebuilds under this key
        QWidget* singleRow = nullptr;
    };

    HorizontalScrollBox(TKD::UiContext& ctx, RowScrollController& controller, Config config, QWidget* parent = nullptr);
    ~HorizontalScrollBox() override;

    // Where a button press from offset goes.
    static double buttonTarget(Side side, double offset, double viewport, double itemWidth, double maxExtent);
    // The timing of button and wheel moves: the cubic (0.25, 0.1, 0.25, 1.0) ease.
    static QEasingCurve ease();
    // Where a wheel step of scroll delta dy (positive: downwards) goes from start, clamped.
    static double wheelTarget(double start, double dy, double itemWidth, double maxExtent);

    ScrollButton* leftButton() const { return m_left; }
    ScrollButton* rightButton() const { return m_right; }
    QScrollArea* list() const { return m_area; }
    double viewportWidth() const { return m_viewport; }
    // How often the buttons were laid out again (only when one must appear or go).
    int buttonRefreshes() const { return m_refreshes; }

    void scrollBy(Side side);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshButtons();
    void fixScrollPos();
    bool canScrollLeft() const;
    bool canScrollRight() const;
    void wheel(double dy, uint64_t timestamp);
    // The mouse (and touch, which reaches widgets as mouse events) drags the list; the pressed
    // item gets a release away from it, so a drag is never its click.
    bool drag(QWidget* target, QEvent* event);

    TKD::UiContext& m_ctx;
    RowScrollController& m_controller;
    Config m_config;
    QScrollArea* m_area = nullptr;
    ScrollButton* m_left = nullptr;
    ScrollButton* m_right = nullptr;
    double m_target = 0;
    std::optional<uint64_t> m_lastWheel;
    QPointF m_dragOrigin;
    double m_dragStartOffset = 0;
    QWidget* m_pressed = nullptr;
    bool m_dragging = false;
    bool m_cancelling = false; // the pressed item's release away from it is on its way
    bool m_showLeft = false;
    bool m_showRight = false;
    double m_viewport = 0;
    int m_refreshes = 0;
};

} // namespace Tallik::Widgets
