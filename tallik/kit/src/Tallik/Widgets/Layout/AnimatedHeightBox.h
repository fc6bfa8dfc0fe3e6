#pragma once
// Tallik::Widgets::AnimatedHeightBox: holds one content widget at its top and follows the
// content's height (0 while it is hidden) with a linear animation, clipping it on the way. The
// first height, any change while the box is not shown and the height the content takes at a new
// width of the box apply at once.
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace Tallik::Widgets {

class AnimatedHeightBox : public QWidget {
public:
    static constexpr int kDefaultMs = 250;

    explicit AnimatedHeightBox(QWidget* content = nullptr, int durationMs = kDefaultMs, QWidget* parent = nullptr);

    // Replaces the content; the old one is hidden and deleted later.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The height the box travels to.
    int targetHeight() const;
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    // Shows or hides the content when the box is first shown, so a box built in the content's old
    // state travels to the new one.
    void setContentVisibleWhenShown(bool visible) { m_whenShown = visible ? 1 : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void placeContent();

    QPointer<QWidget> m_content;
    QVariantAnimation m_animation;
    bool m_placed = false;
    int m_whenShown = -1;
};

} // namespace Tallik::Widgets
