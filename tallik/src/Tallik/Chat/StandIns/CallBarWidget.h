#pragma once
// Tallik::Chat::StandIns::CallBarWidget: stands in for the call screens' bar above a page while a
// call is active or on hold: until they come it holds only the page.
#include <QWidget>

namespace Tallik::Chat::StandIns {

class CallBarWidget : public QWidget {
public:
    CallBarWidget(QWidget* child, bool activeCallBar, QWidget* parent = nullptr);
    bool activeCallBar() const { return m_activeCallBar; }

private:
    bool m_activeCallBar;
};

} // namespace Tallik::Chat::StandIns
