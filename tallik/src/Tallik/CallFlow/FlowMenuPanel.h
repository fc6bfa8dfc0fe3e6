#pragma once
// Tallik::CallFlow::FlowMenuPanel: one menu of a call flow inside the call-flow panel: a header
// with the name and the menu's actions (rename, special announcement, delete), the menu prompt
// and special announcement (their texts whole), one row per option in key order and the "Add
// option" row. It starts every editing action on the menu; each reads the store's current flow
// and writes it back.
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowMenuOptionType.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
namespace Tallik::Widgets {
class AnimatedHeightBox;
}

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuPanel : public QWidget {
public:
    using MenuEntry = TKL::Ivr::IvrRootConfig::Entry;
    using FlowSource = std::function<std::optional<TKL::Ivr::IvrWidget>()>;

    static constexpr int kHeaderHeight = 48;
    static constexpr int kResizeMs = 300;

    FlowMenuPanel(TKD::UiContext& ctx, MenuEntry menu, FlowSource flow, FlowPanelNavigator navigator,
                  QWidget* parent = nullptr);

    const QString& menuKey() const { return m_menu.first; }
    // The menu it shows.
    const MenuEntry& menu() const { return m_menu; }
    bool expanded() const { return m_expanded; }
    void toggle();

    // The menu's actions.
    std::vector<std::pair<QString, std::function<void()>>> menuActions();
    void rename();
    void editAnnouncement();
    void editMenuPrompt();
    void deleteMenu();
    void deleteOption(int key);
    void openOption(int key);
    // Adding an option: the key chooser, then the type chooser, then the type's own page.
    void addOption();

    // What the menu's pages do once the panel itself is gone (a page above it replaced its view):
    // a copyable value over the window, the menu's key, the flow source and the navigator.
    struct Actions {
        TKD::UiContext* ctx;
        QString menuKey;
        FlowSource flow;
        FlowPanelNavigator navigator;

        std::optional<TKL::Ivr::IvrWidget> flowNow() const { return flow(); }
        MenuEntry menuNow() const;
        void openEditor(int key, TKL::Ivr::IvrExtension option) const;
        void addOptionOfType(int key, FlowMenuOptionType type) const;
        void checkBank(std::function<void(bool active)> done) const;
    };
    Actions actions() const { return {&m_ctx, m_menu.first, m_flow, m_navigator}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    QWidget* header();
    QWidget* prompts();
    // The store's flow with this menu's entry as it stands there now.
    std::optional<TKL::Ivr::IvrWidget> flowNow();
    // The message editor on prompt number (a new one of kind when missing); stored on apply.
    void editPrompt(int number, const QString& kind, int options);
    void showContextMenu(QPointF windowPos, std::vector<std::pair<QString, std::function<void()>>> items);

    TKD::UiContext& m_ctx;
    MenuEntry m_menu;
    FlowSource m_flow;
    FlowPanelNavigator m_navigator;
    bool m_expanded = true;
    QVBoxLayout* m_layout; // the header's
    Widgets::AnimatedHeightBox* m_body;
};

} // namespace Tallik::CallFlow
