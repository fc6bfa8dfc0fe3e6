#pragma once
// Tallik::Contacts::CntWidget: the Contacts tab of the main window, under the call bar: a splitter
// (left pane 340 px by default, 300 to 800) with the persona header over the contacts list at the
// left, and at the right the tab's page stack: the nothing-selected page alone, or the open page
// under a small title. Rebuilds the right pane on every change of the stack. Named "page.contacts".
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::Contacts {

class ContactsList;

class CntWidget : public QWidget {
public:
    static constexpr double kLeftWidth = 340;
    static constexpr double kMinLeftWidth = 300;

    explicit CntWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~CntWidget() override;

    ContactsList* list() const { return m_list; }
    QWidget* rightPane() const { return m_right; }

private:
    struct TabState {
        explicit TabState(TKD::UiContext& ctx);
        Widgets::SplitterState splitter;
    };
    void rebuildRight();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
    ContactsList* m_list = nullptr;
    QWidget* m_right = nullptr;
};

} // namespace Tallik::Contacts
