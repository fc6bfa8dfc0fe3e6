#pragma once
// Tallik::Chat::LeftWidget: the left pane of the chat tab: the persona header over the selected
// persona's chats list, which follows the selected chat; a tap pops the chat pages to the chat
// screen and selects the chat. Warns once per chat and run about an empty text-message chat while
// the account's text messages are limited, once the chat's history is known to be complete.
// The search text and the warned chats live for the run (LeftWidget::Statics). GUI thread only.
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazState.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Chat {

class ChatsListWidget;

class LeftWidget : public QWidget, public TKD::Zaz::ZazStateListenerMixIn, public TKD::Zaz::ZazChatListenerMixin {
public:
    static constexpr int kHeaderTop = 30;
    static constexpr int kHeaderBottom = 20;
    static constexpr int kBottom = 8;

    // Per window, for the run: the chats search text and the chat ids already warned about.
    struct Statics {
        explicit Statics(TKD::UiContext&);
        std::shared_ptr<Widgets::TextController> searchController;
        QSet<QString> shownWarnings;
    };
    static Statics& statics(TKD::UiContext& ctx);

    // What the account warning of a shown chat needs now: nothing, the warning, or to hear of its
    // history (not all loaded yet).
    enum class WarningStep { none, show, wait };
    static WarningStep warningStep(const TKD::Zaz::ZazChat& chat, bool smsLimited, const QSet<QString>& shown);

    explicit LeftWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~LeftWidget() override;

    ChatsListWidget* list() const { return m_list; }
    const std::shared_ptr<TKD::Zaz::ZazChat>& shownChat() const { return m_shownChat; }

    void onSelectedOtherChat() override { update_(); }
    void onSelectedOtherPersona() override { update_(); }
    void onHistoryLoaded(TKD::Zaz::ZazChat& chat) override;

private:
    void update_();
    void _testWarningForChat(bool canListen);

    TKD::UiContext& m_ctx;
    ChatsListWidget* m_list = nullptr;
    std::shared_ptr<TKD::Zaz::ZazChat> m_shownChat;
    bool m_listening = false;
};

} // namespace Tallik::Chat
