#pragma once
// Tallik::Widgets::FocusOnShow: gives a widget the keys now when it shows, else once it first
// shows (a field made while its page is not yet shown: a page that shows takes the focus for
// itself unless one of its own widgets holds it by then).
#include <QObject>

#include <functional>

class QWidget;

namespace Tallik::Widgets {

class FocusOnShow : public QObject {
public:
    // Runs take (by default w->setFocus()) now when w is visible, else at w's first show.
    static void take(QWidget* w, std::function<void()> take = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    FocusOnShow(QWidget* w, std::function<void()> take);

    std::function<void()> m_take;
};

} // namespace Tallik::Widgets
