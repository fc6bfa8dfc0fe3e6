#pragma once
// Tallik::App::MWLeftPanel: the main window's column of page buttons, 64 pixels wide with a
// 1-pixel right border; home, phone, contacts, chat, groups, profile, then settings, 14 pixels
// apart below 22 pixels of top padding. Redraws when the selected page changes.
#include "Tallik/App/MWState.h"

#include <QWidget>

#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MWLeftPanelButton;

class MWLeftPanel : public QWidget {
public:
    static constexpr int kWidth = 64;

    explicit MWLeftPanel(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~MWLeftPanel() override;

    const std::vector<MWLeftPanelButton*>& buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    MWState::ListenerId m_listener = 0;
    std::vector<MWLeftPanelButton*> m_buttons;
};

} // namespace Tallik::App
