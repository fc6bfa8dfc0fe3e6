#pragma once
// Tallik::Calls::PhoneLeftPanel: the Phone tab's left pane: 30 px, the persona header bound to the
// tab's page stack, 30 px, the recent calls filling the rest, 30 px. GUI thread only.
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::Calls {

class RecentsList;

class PhoneLeftPanel : public QWidget {
public:
    static constexpr int kGap = 30;

    explicit PhoneLeftPanel(TKD::UiContext& ctx, QWidget* parent = nullptr);

    // The recents' search field: the kit's search input showing text; every change of its text,
    // typed, set or cleared by its button, goes to onChanged.
    static Widgets::SearchInput* buildSearch(TKD::UiContext& ctx, const QString& text,
                                             std::function<void(const QString&)> onChanged, QWidget* parent);

    RecentsList* recents() const { return m_recents; }

private:
    RecentsList* m_recents = nullptr;
};

} // namespace Tallik::Calls
