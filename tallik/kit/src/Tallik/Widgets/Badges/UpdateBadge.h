#pragma once
// Tallik::Widgets::UpdateBadge: a control with a red 14 px dot 5 px from its top and right
// edges while the update service knows a newer version than the running one; with a tap action
// the dot is a Link that runs it. Redraws on the update service's notifications.
#include "TKD/TkdListener.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class UpdateBadge : public QWidget {
public:
    static constexpr int kDot = 14;
    static constexpr int kInset = 5;

    UpdateBadge(TKD::UiContext& ctx, QWidget* decorated, std::function<void()> onTap = nullptr,
                QWidget* parent = nullptr);
    ~UpdateBadge() override;

    // The dot, shown while an update is known.
    QWidget* dot() const { return m_dot; }
    void refresh();

private:
    TKD::UiContext& m_ctx;
    QWidget* m_decorated;
    QWidget* m_dot;
    TKD::TkdListenerPtr m_listener;
};

} // namespace Tallik::Widgets
