#pragma once
// Tallik::Calls::PhoneLeftPanel: the Phone tab's left pane: 30 px, the persona header bound to the
// tab's page stack, 30 px, the recent calls filling the rest, 30 px. GUI thread only.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class RecentsList;

class PhoneLeftPanel : public QWidget {
public:
    static constexpr int kGap = 30;

    explicit PhoneLeftPanel(TKD::UiContext& ctx, QWidget* parent = nullptr);

    RecentsList* recents() const { return m_recents; }

private:
    RecentsList* m_recents = nullptr;
};

} // namespace Tallik::Calls
