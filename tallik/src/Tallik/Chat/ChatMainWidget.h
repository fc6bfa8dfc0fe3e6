#pragma once
// Tallik::Chat::ChatMainWidget: the chat tab of the main window: the chats list at the left with the
// new-chat button 16 px from its right and bottom edges, and the top page of the chat tab's page
// stack at the right (rebuilt whenever the stack changes), in a splitter whose divider keeps its
// place for the run, all under the call bar. Named "page.chat".
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::Chat {

class ChatMainWidget : public QWidget {
public:
    static constexpr int kNewChatButtonSize = 60;
    static constexpr int kNewChatButtonInset = 16;

    explicit ChatMainWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~ChatMainWidget() override;

    QWidget* leftPane() const { return m_left; }
    QWidget* rightPane() const { return m_right; }
    QWidget* newChatButton() const { return m_newChat; }

private:
    // The divider's place, made once per window.
    struct TabState {
        explicit TabState(TKD::UiContext& ctx);
        Widgets::SplitterState splitter;
    };
    void rebuildRight();

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_newChat = nullptr;
};

} // namespace Tallik::Chat
