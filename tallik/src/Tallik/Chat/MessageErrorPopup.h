#pragma once
// Tallik::Chat::MessageErrorPopup: why one of the user's own messages failed, with "Retry" and
// "Delete message" (and "Add more funds" for a low balance); for the two account restrictions the
// account warning instead. At most one is on screen per window; it leaves through its close button,
// an action, Escape or another dialog, after which the next failed message can open it again.
// Title, text and the funds button are fixed when it opens.
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
}

namespace Tallik::Chat {

class MessageErrorPopup : public QWidget {
public:
    static constexpr int kWidth = 350;

    struct Texts {
        QString title;
        QString text;
        bool showAddFunds = false;
    };
    // The texts by status code; a failed upload is titled "Failed to upload a file".
    static Texts textsFor(int32_t statusCode, bool uploadFailed);

    static void show(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                     const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    static void showAcountWarning(TKD::UiContext& ctx, const QString& kind);
    static void hide(TKD::UiContext& ctx);
    static bool isShown(TKD::UiContext& ctx);

    MessageErrorPopup(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                      std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent = nullptr);

    const Texts& texts() const { return m_texts; }
    void retry();
    void deleteMessage();
    void addMoreFunds();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Shown {
        explicit Shown(TKD::UiContext&) {}
        bool isShown = false;
    };
    QWidget* buildAddMoreFunds();
    QWidget* buildActionButton(const QString& icon, const QString& label, void (MessageErrorPopup::*action)());

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMessage> m_message;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    Texts m_texts;
};

} // namespace Tallik::Chat
