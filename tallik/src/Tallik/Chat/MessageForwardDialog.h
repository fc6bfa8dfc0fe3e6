#pragma once
// Tallik::Chat::MessageForwardDialog: "Forward to", a modal dialog that lists the chats of one of
// the user's personas (a persona selector above them when there are several) and hands the chat
// picked to onSelected after selecting it in the chat tab (switching the persona when needed) and
// closing itself. show forwards a message into the chosen chat's draft; showChatSelector serves
// any other callback. Each opening starts with the current persona and an empty search.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
class ZazPersona;
} // namespace TKD::Zaz
namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Chat {

class ChatsListWidget;

class MessageForwardDialog : public QWidget {
public:
    using OnSelected = std::function<void(const std::shared_ptr<TKD::Zaz::ZazChat>& chat)>;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 700;
    static constexpr double kHeightFlex = 0.7;
    static constexpr int kPadX = 59;
    static constexpr int kPadY = 23;

    MessageForwardDialog(TKD::UiContext& ctx, OnSelected onSelected, QWidget* parent = nullptr);

    static MessageForwardDialog* show(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                      const std::shared_ptr<TKD::Zaz::ZazChat>& source);
    static MessageForwardDialog* showChatSelector(TKD::UiContext& ctx, OnSelected onSelected);

    const std::shared_ptr<TKD::Zaz::ZazPersona>& persona() const { return m_persona; }
    void setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona);
    ChatsListWidget* list() const { return m_list; }
    QWidget* personaSelector() const { return m_selector; }
    // A click on a chat of the list.
    void choose(const std::shared_ptr<TKD::Zaz::ZazChat>& chat);

protected:
    void showEvent(QShowEvent* event) override;
    // The window's resizes: the frame keeps its share of the height.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildSelector();
    void fitToWindow();

    TKD::UiContext& m_ctx;
    OnSelected m_onSelected;
    std::shared_ptr<TKD::Zaz::ZazPersona> m_persona;
    std::shared_ptr<Widgets::TextController> m_searchController;
    QWidget* m_frame = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_selector = nullptr;
    ChatsListWidget* m_list = nullptr;
    QPointer<QWidget> m_root;
};

} // namespace Tallik::Chat
