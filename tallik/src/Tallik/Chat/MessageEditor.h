#pragma once
// Tallik::Chat::MessageEditor: the strip at the foot of the chat screen in which the user writes
// and sends to the open chat (the MsgEditor with its state). It holds the chat's draft while the
// chat is shown and hands a non-empty one back when it leaves; reply, edit and forward requests
// reach it through the chat's listener. The chat screen makes one and gives it each chat it
// shows (setChat). Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazMention.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QVBoxLayout;
class QHBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
class ZazMsgEditorAttachment;
class ZazMsgEditorState;
class ZazPersona;
class ZazSendMsgTask;
}
namespace TKL::MessageEditor {
class MessageField;
}

namespace Tallik::Chat {

class AttachmentsList;
class MessageEditorStyleImpl;

class MessageEditor : public QWidget, public TKD::Zaz::ZazChatListenerMixin {
public:
    static constexpr int kGifPanelHeight = 400;
    static constexpr int kSendSize = 36;

    MessageEditor(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent = nullptr);
    ~MessageEditor() override;

    // Another chat is shown: the old one gets its draft back, the new one's comes in.
    void setChat(std::shared_ptr<TKD::Zaz::ZazChat> chat);
    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }
    // Copy with nothing selected in the field (the history's selection).
    void setCopyFallback(std::function<void()> copy) { m_copyFallback = std::move(copy); }

    // Chat listener.
    void onMessageReplayRequested(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) override;
    void onMessageEditRequested(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) override;
    void onMessageForwardRequested(const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                   const std::shared_ptr<TKD::Zaz::ZazChat>& source) override;
    void onSendTaskExecuted() override;
    void onEditorStateUpdated() override;

    // The GIF picker reported a choice (id, width and height of its fixed-width rendition) or none.
    void onGifChosen(const QString& id, const QString& width, const QString& height);
    void onGifPickerClosed();

    void _sendMessage();
    bool _testSendEnabled() const;
    bool _isBusy() const;
    bool _isCanAddFile() const;
    void _onDropFile(const QString& path);
    bool _handleSpecialKeys(QKeyEvent* e);
    void _tryEditLastMessage();
    void _onCancelEdit();
    void _onAddBtnClick();
    void _onEmojiClicked();
    QString _text() const;
    std::vector<TKD::Zaz::Mention> _mentions(bool inUTF8 = false) const;

    // What the editor shows, for the screen and tests.
    TKL::MessageEditor::MessageField* field() const { return m_field; }
    const std::shared_ptr<TKD::Zaz::ZazMsgEditorState>& draft() const { return m_state; }
    AttachmentsList& attachmentsList() { return *m_attachmentsList; }
    bool sendEnabled() const { return m_sendEnabled; }
    bool isGifPickerOpen() const { return m_gifPicker != nullptr; }
    QWidget* addButton() const { return m_addButton; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The keys to the field (Reply, Edit, another chat), unless a popup is up.
    void focusField();
    // The mentions as sent (UTF-8 offsets into the text without its leading white space).
    std::vector<TKD::Zaz::Mention> sendMentions() const;
    void _attachChat(const std::shared_ptr<TKD::Zaz::ZazChat>& chat);
    void _detachChat(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, bool save = true);
    void _setText(const QString& text);
    void _setMentions(const std::vector<TKD::Zaz::Mention>& mentions);
    void _setMentionsFromMSG(const TKD::Zaz::ZazMessage& message);
    void _moveCursorRightMost();
    void _clear();
    void _reset();
    void _update();
    void onFieldChanged();
    // Makes or drops the field as the draft wants it (none while a GIF or a forward is shown).
    void syncField();
    void storeFieldInDraft();
    void sendTask();
    // Takes what the last send took out of the draft and the field.
    void dropSent();
    void addAttachmentsFrom(size_t index, std::shared_ptr<TKD::Zaz::ZazSendMsgTask> task, bool waited);
    void finishSend(bool pending);
    void showPopup(QWidget* popup);
    static QString targetText(const TKD::Zaz::ZazMessage& m);
    static std::shared_ptr<TKD::Zaz::ZazPersona> mainPersona(TKD::UiContext& ctx);
    void buildStatic();
    void rebuild();
    // The builders of one rebuild: the reply, edit or GIF part above, the GIF preview, the input row.
    void _topMsg();
    QWidget* _giphyAttachment(const QString& gifId);
    void _msgInput();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    std::shared_ptr<TKD::Zaz::ZazMsgEditorState> m_state;
    std::unique_ptr<MessageEditorStyleImpl> m_style;
    std::unique_ptr<AttachmentsList> m_attachmentsList;
    QPointer<TKL::MessageEditor::MessageField> m_field;
    QPointer<QWidget> m_popup; // the mention popup in the overlay
    QPointer<QWidget> m_oldStrip;
    bool m_sendEnabled = false;
    std::function<void()> m_copyFallback;
    // What the last prepared send took, cleared from the draft when the chat has sent it.
    struct Sent {
        QString text;
        std::vector<std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment>> attachments;
        std::shared_ptr<TKD::Zaz::ZazMessage> replyTarget;
        std::optional<QString> gif;
    };
    std::optional<Sent> m_sent;
    TKD::Lifetime m_lifetime;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_gifPicker = nullptr;
    QWidget* m_top = nullptr;
    // What the top part shows: the picked GIF's id, or the edited or replied message's bar.
    enum class TopKind { none, gif, edit, reply };
    struct TopShows {
        TopKind kind = TopKind::none;
        QString title; // the GIF id, or the bar's title
        QString text;
        bool operator==(const TopShows&) const = default;
    };
    TopShows m_topShows;
    QWidget* m_strip = nullptr;
    QWidget* m_separator = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_addButton = nullptr;
    QWidget* m_closeButton = nullptr;
    QWidget* m_input = nullptr; // the field, the forward preview or the space kept while a GIF is chosen
    QWidget* m_fieldScope = nullptr; // holds the field while it is shown
    QWidget* m_sendButton = nullptr;
    QWidget* m_gifButton = nullptr;
    QWidget* m_busy = nullptr;
};

using MsgEditor = MessageEditor;

} // namespace Tallik::Chat
