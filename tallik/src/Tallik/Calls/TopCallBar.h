#pragma once
// Tallik::Calls::TopCallBar: one bar of the call-bar row: the body CallBarWidget::buildBar made,
// and the tap, mouse-enter and mouse-leave reports to the row, each given the bar's index. The
// host-lobby and other-device bars derive from it. GUI thread only.
#include <QWidget>

#include <functional>

namespace Tallik::Calls {

class TopCallBar : public QWidget {
public:
    struct Callbacks {
        std::function<void(int)> onTap;
        std::function<void(int)> onEnter;
        std::function<void(int)> onLeave;
    };

    TopCallBar(int index, Callbacks callbacks, QWidget* parent = nullptr);
    int index() const { return m_index; }

protected:
    // Puts body in place of the one shown before.
    void setBody(QWidget* body);
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int m_index;
    Callbacks m_callbacks;
    QWidget* m_body = nullptr;
};

} // namespace Tallik::Calls
