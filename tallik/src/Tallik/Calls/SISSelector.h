#pragma once
// Tallik::Calls::SISSelector: the menu of the Share button while a share runs: "Choose items
// to share" and "Stop screen sharing"; a click runs its row's action and closes the menu.
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class SISSelector : public QWidget {
public:
    SISSelector(TKD::UiContext& ctx, std::function<void()> choose, std::function<void()> stop,
                QWidget* parent = nullptr);

    // Above the anchor: left edge 10 right of its left edge, bottom 10 above its top.
    static void show(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> choose, std::function<void()> stop);
    void clickRow(int row);

private:
    TKD::UiContext& m_ctx;
    std::function<void()> m_choose;
    std::function<void()> m_stop;
};

} // namespace Tallik::Calls
