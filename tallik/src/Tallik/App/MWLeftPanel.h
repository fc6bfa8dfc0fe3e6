#pragma once
// Tallik::App::MWLeftPanel: the main window's column of page buttons, 64 pixels wide with a
// 1-pixel right border; below 22 pixels of top padding home, phone, contacts, chat, groups,
// profile, then settings, each after a 14-pixel gap; settings wears the update dot. Redraws when the selected
// page or the notification centre's counts change.
#include "Tallik/App/MWState.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace TKD {
class TkdListener;
class UiContext;
} // namespace TKD

namespace Tallik::App {

class MWLeftPanelButton;

class MWLeftPanel : public QWidget, MWStateListenerMixIn {
public:
    static constexpr int kWidth = 64;
    static constexpr int kGap = 14;

    explicit MWLeftPanel(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~MWLeftPanel() override;

    const std::vector<MWLeftPanelButton*>& buttons() const { return m_buttons; }
    // The selected persona's unread chats, one less while the client is ready and the assistant
    // chat holds unread messages; 0 without a session.
    static int getUnreadChatsCount(TKD::UiContext& ctx);

protected:
    void paintEvent(QPaintEvent*) override;
    void onCurrentPageChanged() override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdListener> m_notices;
    std::vector<MWLeftPanelButton*> m_buttons;
};

} // namespace Tallik::App
