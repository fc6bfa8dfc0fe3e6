#pragma once
// Tallik::Chat::ChatEditProfileWidget: the modal dialog "Edit chat profile" that edits a chat's
// name and description. The name field takes at most 128 user-perceived characters; Save refuses a
// name that is empty after trimming, or longer than 128 UTF-16 code units, with a message under
// the field (red underline); otherwise it saves both trimmed texts through the chat, tells the
// chat's listeners and closes. It keeps nothing after it closes.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

class QLabel;
class QPlainTextEdit;

namespace Tallik::Widgets {
class KitLineEdit;
}

namespace Tallik::Chat {

class ChatEditProfileWidget : public QWidget {
public:
    static constexpr int kNameLimit = 128;
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 520;
    static constexpr int kDescriptionLines = 4;

    ChatEditProfileWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent = nullptr);

    // Shows a new editor for chat as the overlay's dialog (closing any open dialog first).
    static ChatEditProfileWidget* show(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    // text cut to its first limit user-perceived characters.
    static QString limitCharacters(const QString& text, int limit);
    static int characterCount(const QString& text);

    void _saveChatInfo();

    const std::shared_ptr<TKD::Zaz::ZazChat> chat;
    const QString& error() const { return m_error; }
    Widgets::KitLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QWidget* saveButton() const { return m_save; }

private:
    void setError(const QString& error);
    void onNameEdited(const QString& text);

    TKD::UiContext& m_ctx;
    QString m_error;
    Widgets::KitLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_save = nullptr;
};

} // namespace Tallik::Chat
