/*
 * Runs the message editor of a chat: one draft state holds the text, mentions, attachments, GIF
 * and the reply, edit or forward target, and the text field is a view of it that exists only while
 * the draft can use one. Attaching a chat takes over its stored draft, detaching hands it back.
 * Sending fills a task from the draft, remembers in m_sent what the task took, and removes just
 * that once the chat reports the task done. Changes made outside the field are followed by
 * syncField and rebuild, in that order where the field may come or go.
 */
#include "Tallik/Chat/MessageEditor.h"

#include "TKD/Tkd.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKL/MessageEditor/MentionsPopup.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Chat/MsgAddMenu.h"
#include "Tallik/Chat/EditorAttachment.h"
#include "Tallik/Chat/MEARegularFile.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/GifPicker.h"
#include "Tallik/Chat/MessageEditorStyleImpl.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/Json.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Tallik::Widgets;
using TKD::Zaz::Mention;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazMessage;
using TKD::Zaz::ZazMsgEditorState;
using TKD::Zaz::ZazSendMsgTask;
using TKL::MessageEditor::MessageField;

QString MessageEditor::targetText(const ZazMessage& m)
{
    const QString text = m.buildText();
    // A message without text is quoted by a text for its attachment, so a reply to it still has
    // something to show.
    return text.isEmpty() ? ZazMessage::getAttachmentText(m) : text;
}

std::shared_ptr<TKD::Zaz::ZazPersona> MessageEditor::mainPersona(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->mainPersona() : nullptr;
}

MessageEditor::MessageEditor(TKD::UiContext& ctx, std::shared_ptr<ZazChat> chat, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_style(std::make_unique<MessageEditorStyleImpl>(ctx))
{
    setObjectName("MsgEditor");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The attachments list needs a draft to start with; _attachChat below may replace it and then
    // binds the list again.
    m_state = std::make_shared<ZazMsgEditorState>();
    // Callbacks handed out here can be called after the editor is gone, so they check the token
    // before they touch it.
    TKD::Lifetime::Token alive = m_lifetime.token();
    ctx.channel.setDropFileHandler([this, alive](const QString& path) {
        if (!alive.expired()) _onDropFile(path);
    });
    m_attachmentsList = std::make_unique<AttachmentsList>(ctx, chat, m_state, [this, alive] {
        if (!alive.expired()) _update();
    });
    buildStatic();
    _attachChat(chat);
    QPointer<MessageEditor> self(this);
    ctx.scheduler().after(0, [self] {
        if (self) self->_moveCursorRightMost();
    });
    rebuild();
}

MessageEditor::~MessageEditor()
{
    // Ending the lifetime first turns the callbacks into no-ops, so nothing below can call back
    // into a half-destroyed editor. The draft is then saved while the field still exists.
    m_lifetime.end();
    m_ctx.channel.setDropFileHandler(nullptr);
    _detachChat(m_chat, true);
    if (m_popup) OverlayLayer::removeWidget(m_ctx, m_popup);
    if (m_field) {
        App::AppWindow::delFocusNode(m_ctx, m_field);
        delete m_field;
    }
    m_attachmentsList.reset();
}

void MessageEditor::setChat(std::shared_ptr<ZazChat> chat)
{
    if (chat == m_chat) return;
    // The old chat's draft must be saved before the attach replaces m_state.
    _detachChat(m_chat, true);
    _attachChat(chat);
    rebuild();
    focusField();
}

void MessageEditor::focusField()
{
    // A popup keeps the keys; the window's focus registry hands them over when it closes.
    if (m_field && !OverlayLayer::hasItem(m_ctx)) m_field->setFocus(Qt::OtherFocusReason);
}

// Attach and detach.

void MessageEditor::_attachChat(const std::shared_ptr<ZazChat>& chat)
{
    m_chat = chat;
    if (chat && chat->editorState()) {
        m_state = chat->editorState();
        // The loaded draft decides whether there is a field at all, so this comes before the text
        // and mentions are set.
        syncField();
        _setText(m_state->text);
        _setMentions(m_state->mentions);
        // The draft now belongs to the editor; the chat gets it back on detach.
        chat->editorState(nullptr);
    } else {
        m_state = std::make_shared<ZazMsgEditorState>();
    }
    if (chat) chat->addListener(this);
    m_attachmentsList->bind(chat, m_state);
    // A fresh draft needs a field, which a GIF or a forward in the previous draft may have
    // removed.
    syncField();
    _moveCursorRightMost();
}

void MessageEditor::_detachChat(const std::shared_ptr<ZazChat>& chat, bool save)
{
    if (!chat) return;
    // A send still being prepared is the chat's now: its parts don't stay in the draft.
    if (m_sent && chat->pendingSendTask()) dropSent();
    if (save) {
        const QString text = _text();
        // A draft with only a reply target or an attachment counts too; an entirely empty one
        // clears what the chat had stored.
        if (!text.isEmpty() || m_state->isNotEmpty()) {
            m_state->text = text;
            // Without a field _mentions is empty and would wipe the mentions the draft still
            // holds.
            if (m_field) m_state->mentions = _mentions();
            chat->editorState(m_state);
            _clear();
        } else {
            chat->editorState(nullptr);
        }
    }
    chat->delListener(this);
    m_sent.reset();
}

// The field.

void MessageEditor::syncField()
{
    // A chosen GIF or a forward takes the place of the text field.
    const bool wanted = !m_state->gif && !m_state->forwardMessage;
    if (!wanted && m_field) {
        // Once the field is deleted _text reads the draft, so the text has to be stored there
        // first.
        storeFieldInDraft();
        if (m_popup) OverlayLayer::removeWidget(m_ctx, m_popup);
        App::AppWindow::delFocusNode(m_ctx, m_field);
        delete m_field;
        return;
    }
    if (!wanted || m_field) return;
    MessageField::Options o;
    o.text = m_state->text;
    TKD::Lifetime::Token alive = m_lifetime.token();
    o.isReadOnly = [this, alive] { return !alive.expired() && m_state->gif.has_value(); };
    o.membersProvider = [this, alive] {
        std::vector<TKL::MessageEditor::ChatMember> out;
        if (alive.expired() || !m_chat) return out;
        // The third value is the first word of the name: "Ann Lee" gives "Ann".
        for (const auto& m : m_chat->members()) out.push_back({m.uid, m.name, m.name.section(' ', 0, 0)});
        return out;
    };
    o.onShowPopup = [this, alive](TKL::MessageEditor::MentionsPopup* popup) {
        if (!alive.expired())
            showPopup(popup);
        else
            delete popup;
    };
    o.onChanged = [this, alive] {
        if (!alive.expired()) onFieldChanged();
    };
    o.onKey = [this, alive](QKeyEvent* e) { return !alive.expired() && _handleSpecialKeys(e); };
    auto* field = new MessageField(*m_style, std::move(o), this);
    field->setObjectName("MessageFieldFocusNode");
    m_field = field;
    // Mentions come back with the text, the first time too.
    m_field->setMentions([this] {
        std::vector<TKL::MessageEditor::Mention> out;
        for (const Mention& m : m_state->mentions) out.push_back({m.uid, int(m.start), int(m.length)});
        return out;
    }());
    App::AppWindow::addFocusNode(m_ctx, m_field, true);
}

void MessageEditor::storeFieldInDraft()
{
    // With no field the draft already holds the current text and must not be overwritten.
    if (!m_field) return;
    m_state->text = m_field->text();
    m_state->mentions = _mentions();
}

void MessageEditor::showPopup(QWidget* popup)
{
    // A null popup is the request to close the one shown.
    if (!popup) {
        if (m_popup) OverlayLayer::removeWidget(m_ctx, m_popup);
        m_popup = nullptr;
        return;
    }
    m_popup = popup;
    if (m_field)
        OverlayLayer::showAboveLeft(m_ctx, m_field, popup);
    else
        delete popup;
}

QString MessageEditor::_text() const
{
    return m_field ? m_field->text() : m_state->text;
}

// With inUTF8 the offsets count bytes of the UTF-8 text, as sending needs; without it they are the
// field's own positions, as the draft stores them. The result is empty when there is no field.
std::vector<Mention> MessageEditor::_mentions(bool inUTF8) const
{
    std::vector<Mention> out;
    if (!m_field) return out;
    for (const auto& m : m_field->mentions(inUTF8)) out.push_back({m.userId, uint32_t(m.offset), uint32_t(m.length)});
    return out;
}

void MessageEditor::_setText(const QString& text)
{
    if (m_field) m_field->setText(text);
}

void MessageEditor::_setMentions(const std::vector<Mention>& mentions)
{
    if (!m_field) return;
    std::vector<TKL::MessageEditor::Mention> in;
    for (const Mention& m : mentions) in.push_back({m.uid, int(m.start), int(m.length)});
    m_field->setMentions(in);
}

void MessageEditor::_setMentionsFromMSG(const ZazMessage& message)
{
    if (!m_field) return;
    std::vector<TKL::MessageEditor::MessageFieldMention> list;
    // Only the mention entries of the message are handed to the field; its other entries reach it
    // through the plain text.
    for (const auto& entry : message.textEntries)
        if (entry.type == TKD::Zaz::ZazTextEntry::Mention) list.push_back({entry.value, entry.text, std::nullopt});
    m_field->setMentionsInternal(list);
}

void MessageEditor::_moveCursorRightMost()
{
    if (m_field) m_field->moveCursorRightMost();
}

void MessageEditor::_clear()
{
    if (m_field) m_field->clear();
}

void MessageEditor::_reset()
{
    // The field goes first, so that a draft store set off by clearing it is wiped by the reset
    // that follows.
    _clear();
    m_state->reset();
    m_sent.reset();
}

void MessageEditor::_update()
{
    if (m_lifetime.alive()) rebuild();
}

bool MessageEditor::_isBusy() const
{
    return m_field && m_field->_isMentioning();
}

void MessageEditor::onFieldChanged()
{
    if (!m_field) return;
    // An empty field is stored only when the draft holds something, for example when the last
    // character was just deleted.
    if (!m_field->text().isEmpty() || m_state->isNotEmpty()) storeFieldInDraft();
    if (m_chat) m_chat->meTyping();
    // Typing rebuilds the editor only when sending becomes possible or stops being so, not on each
    // key.
    if (_testSendEnabled() != m_sendEnabled) rebuild();
}

// Chat listener.

void MessageEditor::onMessageReplayRequested(const std::shared_ptr<ZazMessage>& message)
{
    storeFieldInDraft();
    // The text is copied out because the reset would wipe it; it then goes back beside the new
    // reply target, so a reply keeps what was already typed.
    const QString text = _text();
    const auto mentions = _mentions();
    m_state->reset();
    m_state->text = text;
    m_state->mentions = mentions;
    m_state->replyTarget = message;
    syncField();
    rebuild();
    focusField();
}

void MessageEditor::onMessageEditRequested(const std::shared_ptr<ZazMessage>& message)
{
    _reset();
    // The reset dropped any GIF or forward, so the field is back before the message's text is put
    // into it.
    syncField();
    if (message) {
        _setText(message->buildText());
        _setMentionsFromMSG(*message);
    }
    _moveCursorRightMost();
    // The target is set after the reset, which would clear it. A null message leaves an empty
    // editor with no edit target.
    m_state->editTarget = message;
    storeFieldInDraft();
    rebuild();
    focusField();
}

void MessageEditor::onMessageForwardRequested(const std::shared_ptr<ZazMessage>& message,
                                              const std::shared_ptr<ZazChat>& source)
{
    // The shown draft stays: the forward joins it, and the chat keeps no stored draft meanwhile.
    storeFieldInDraft();
    m_state->forwardMessage = message;
    m_state->forwardSource = source;
    if (m_chat && m_chat->editorState() && m_chat->editorState() != m_state) m_chat->editorState(nullptr);
    // The forward removes the field; its text was stored above and returns once the forward is
    // sent or cancelled.
    syncField();
    rebuild();
}

void MessageEditor::onSendTaskExecuted()
{
    // Only what the task took goes; what was added meanwhile stays.
    if (m_sent)
        dropSent();
    else
        _reset();
    rebuild();
}

void MessageEditor::dropSent()
{
    const Sent sent = *m_sent;
    // m_sent is emptied before the draft is touched, so the work below runs from the copy and a
    // second call to the handler cannot drop the same parts again.
    m_sent.reset();
    // A GIF or reply target chosen since the send differs from the sent one and stays.
    if (sent.gif && m_state->gif == sent.gif) m_state->gif.reset();
    if (sent.replyTarget && m_state->replyTarget == sent.replyTarget) m_state->replyTarget.reset();
    std::erase_if(m_state->attachments, [&](const auto& a) {
        return std::find(sent.attachments.begin(), sent.attachments.end(), a) != sent.attachments.end();
    });
    // A GIF goes without the field's text, so that text is left for its own send.
    if (sent.gif) return;
    syncField();
    // Only a text that still begins with what was sent is cut: after sending "Hello", a field with
    // "Hello there" keeps " there". If the beginning was changed meanwhile, the whole text stays.
    if (m_field && m_field->text().startsWith(sent.text)) {
        QTextCursor c(m_field->document());
        c.setPosition(0);
        c.setPosition(int(sent.text.size()), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (m_field->text().isEmpty()) m_field->clear();
    }
    storeFieldInDraft();
}

void MessageEditor::onEditorStateUpdated()
{
    rebuild();
}

// Sending.

bool MessageEditor::_testSendEnabled() const
{
    // White space alone is no text to send.
    return !_text().trimmed().isEmpty() || m_state->isAttachmentsNotEmpty() || m_state->gif || m_state->forwardMessage;
}

std::vector<Mention> MessageEditor::sendMentions() const
{
    // The text goes without its leading white space: the mentions' byte offsets move with it.
    const QString text = _text();
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace()) ++lead;
    // White space can take several bytes, so characters would not do as a count. With two plain
    // spaces before "Hi @Ann" the mention starts at byte 5 and is sent as 3; a no-break space
    // would count as 2 bytes.
    const auto bytes = uint32_t(text.left(lead).toUtf8().size());
    std::vector<Mention> out = _mentions(true);
    for (Mention& m : out) m.start = m.start >= bytes ? m.start - bytes : 0;
    return out;
}

void MessageEditor::_sendMessage()
{
    // One send at a time: while the chat prepares one, nothing else goes.
    if (!_testSendEnabled() || (m_chat && m_chat->pendingSendTask())) return;
    // The warning leaves the draft as it was, so the text can still be sent later or copied.
    if (!m_chat || !m_chat->isAbleSendMsg()) {
        TallikWarningDialog::Options options;
        options.action = "Ok";
        TallikWarningDialog::show(m_ctx, "You unable send message to this chat", "Send message failed", options);
        return;
    }
    // A forward goes before an edit, and an edit before a new message; each send handles just one
    // of them.
    if (m_state->forwardMessage) {
        m_chat->forwardMessage(m_state->forwardMessage, m_state->forwardSource);
        m_state->forwardMessage.reset();
        m_state->forwardSource.reset();
        // The rest of the draft stays for its own send.
        syncField();
        _moveCursorRightMost();
        rebuild();
        return;
    }
    if (m_state->editTarget) {
        m_chat->editMessage(m_state->editTarget->handle(), _text().trimmed(), sendMentions());
        // An edit has no task to wait for, so the draft is reset at once.
        finishSend(false);
        return;
    }
    sendTask();
}

void MessageEditor::sendTask()
{
    auto task = std::make_shared<ZazSendMsgTask>(m_ctx);
    if (m_state->replyTarget) {
        task->quotedMessage = m_state->replyTarget;
        task->quoteText = targetText(*m_state->replyTarget);
    }
    if (m_state->gif) {
        // The message carries a plain word as its text, while the GIF itself travels as JSON in
        // the app metadata.
        task->text = "Giphy";
        task->appMeta = *m_state->gif;
        // The record is made before the chat gets the task, so that a finish reported during the
        // call already finds what to drop.
        m_sent = Sent{QString(), {}, m_state->replyTarget, m_state->gif};
        m_chat->sendMessageEx(task);
        finishSend(m_chat->pendingSendTask() != nullptr);
        return;
    }
    task->text = _text().trimmed();
    // What the field held goes from it once sent, its white space too.
    m_sent = Sent{_text(), m_state->attachments, m_state->replyTarget, std::nullopt};
    addAttachmentsFrom(0, task, false);
}

// Adds the attachments in order and then sends. One that answers later stops the loop, and its
// callback resumes at the next index: with three attachments and a slow second one, the first call
// adds 0 and waits on 1, the callback adds 2 and sends.
void MessageEditor::addAttachmentsFrom(size_t index, std::shared_ptr<ZazSendMsgTask> task, bool waited)
{
    // The list recorded at the start of the send is used, so the index still fits when attachments
    // are added or removed during a wait.
    const auto attachments = m_sent ? m_sent->attachments : m_state->attachments;
    for (; index < attachments.size(); ++index) {
        auto* kind = dynamic_cast<EditorAttachment*>(attachments[index].get());
        if (kind && kind->answersLater()) {
            // waited is true once an earlier attachment has had to wait; the progress dialog is
            // then already up and is not shown again.
            if (!waited) TallikProgressDialog::show(m_ctx);
            TKD::Lifetime::Token alive = m_lifetime.token();
            // An attachment that answers twice would otherwise send the message twice.
            auto once = std::make_shared<bool>(false);
            kind->addToSendMessageTask(*task, *m_chat, [this, alive, once, index, task](bool ok) {
                if (*once) return;
                *once = true;
                if (alive.expired()) return;
                // A failed attachment stops the whole send. The draft is untouched, and without
                // m_sent nothing in it counts as sent.
                if (!ok) {
                    TallikProgressDialog::hide(m_ctx);
                    m_sent.reset();
                    return;
                }
                addAttachmentsFrom(index + 1, task, true);
            });
            return;
        }
        attachments[index]->addToSendMessageTask(*task, *m_chat, [](bool) {});
    }
    if (waited) TallikProgressDialog::hide(m_ctx);
    task->mentions = sendMentions();
    task->initUrls();
    m_chat->sendMessageEx(task);
    // While the chat still prepares the task the draft stays, and onSendTaskExecuted drops the
    // sent parts later; with no task pending the draft is emptied here.
    finishSend(m_chat->pendingSendTask() != nullptr);
}

void MessageEditor::finishSend(bool pending)
{
    if (!pending) _reset();
    rebuild();
}

// Keys, files and buttons.

bool MessageEditor::_handleSpecialKeys(QKeyEvent* e)
{
    if (auto* session = TKD::TkdUserSession::current(m_ctx)) session->onUserActivity();
    const bool pressed = e->type() == QEvent::KeyPress;
    const auto mods = e->modifiers();
    // With nothing selected in the field, the copy key is passed to the fallback, if one is set.
    if (pressed && e->matches(QKeySequence::Copy) && m_field && !m_field->textCursor().hasSelection() &&
        m_copyFallback) {
        m_copyFallback();
        return true;
    }
    if (pressed && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // While a mention is being picked, Enter does not send: it runs through the checks below
        // and is left to the field. Shift with Enter is also left to the field.
        if (!(mods & Qt::ShiftModifier) && !_isBusy()) {
            _sendMessage();
            return true;
        }
        if (mods & Qt::ShiftModifier) return false;
    }
    if (pressed && e->key() == Qt::Key_V && (mods & (Qt::ControlModifier | Qt::MetaModifier)) && _isCanAddFile()) {
        const int32_t n = m_ctx.main.getImageFromClipBoard();
        // Zero means there is no picture to take, so the field does its ordinary paste. Any other
        // number becomes part of the file name: 7 gives "tallik_clipboard_7.png" in the temporary
        // folder.
        if (n == 0) return false;
        m_attachmentsList->tryAddElement(m_ctx.tkd.tmpDir() + "/tallik_clipboard_" + QString::number(n) + ".png");
        return true;
    }
    // Up in an empty field edits the last own message, but not while an edit or a reply is under
    // way, which it would throw away.
    if (pressed && e->key() == Qt::Key_Up && _text().isEmpty() && !m_state->editTarget && !m_state->replyTarget) {
        _tryEditLastMessage();
        return true;
    }
    // Escape acts on release and ignores auto-repeat, so holding it cancels one thing only.
    if (!pressed && e->key() == Qt::Key_Escape && !e->isAutoRepeat()) _onCancelEdit();
    return false;
}

bool MessageEditor::_isCanAddFile() const
{
    const auto& list = m_state->attachments;
    // The first file is refused in an SMS chat and during an edit.
    if (list.empty()) return !(m_chat && m_chat->isSMS()) && !m_state->editTarget;
    // Further files may only join files: the first attachment stands for the kind of the whole
    // list, and the list stays within the limit.
    return list.size() < AttachmentsList::kLimit &&
           dynamic_cast<MEARegularFile*>(list.front().get());
}

void MessageEditor::_onDropFile(const QString& path)
{
    if (_isCanAddFile()) m_attachmentsList->tryAddElement(path);
}

void MessageEditor::_tryEditLastMessage()
{
    const auto chat = TKD::Zaz::ZazState::of(m_ctx).selectedChat();
    if (!chat) return;
    auto message = chat->lastMessage(true);
    const uint64_t me = chat->myUID();
    // Looks at no more than ten messages, newest first, and stops at the first own one even when
    // it can't be edited; an older editable message is not offered instead.
    for (int i = 0; i < 10 && message && message->isValid(); ++i) {
        if (message->fromUid == me) {
            if (message->isEditable(chat.get())) onMessageEditRequested(message);
            return;
        }
        message = message->prev();
    }
}

void MessageEditor::_onCancelEdit()
{
    // A forward is cancelled by itself, leaving text and targets; a further Escape then cancels
    // the edit or reply.
    if (m_state->forwardMessage) {
        m_state->forwardMessage.reset();
        m_state->forwardSource.reset();
        syncField();
        rebuild();
        return;
    }
    if (!m_state->editTarget && !m_state->replyTarget) return;
    // Read before the targets are reset. It matters because the text of an edit came from the
    // message and goes with it, while a text typed for a reply stays.
    const bool wasEdit = m_state->editTarget != nullptr;
    m_state->editTarget.reset();
    m_state->replyTarget.reset();
    m_state->attachments.clear();
    if (wasEdit) {
        _clear();
        m_state->text.clear();
        m_state->mentions.clear();
    }
    rebuild();
}

void MessageEditor::_onAddBtnClick()
{
    // A reply can take files only, so the menu with the other kinds is skipped.
    if (m_state->replyTarget)
        m_attachmentsList->addNewFile();
    else
        MsgAddMenu::show(m_ctx, m_addButton, *m_attachmentsList, m_chat);
}

void MessageEditor::_onEmojiClicked()
{
    // A second click while the picker is open does nothing.
    if (m_gifPicker) return;
    // The key is read once and kept by the native facade.
    auto* picker = new GifPicker(
        m_ctx, m_ctx.tkd.giphyKey(), [this](const TKL::Giphy::GiphyRecord& r) { onGifChosen(r.id, r.width, r.height); },
        [this] { onGifPickerClosed(); }, this);
    // The picker is a child of the editor, so its callbacks can use the editor without a lifetime
    // check.
    picker->setFixedHeight(kGifPanelHeight);
    m_gifPicker = picker;
    rebuild();
}

void MessageEditor::onGifChosen(const QString& id, const QString& width, const QString& height)
{
    TallikRest::Json meta = TallikRest::Json::object();
    meta["type"] = "giphy";
    // Width and height stay strings, as the picker gave them.
    meta["giphy"] = {{"id", id.toStdString()}, {"width", width.toStdString()}, {"height", height.toStdString()}};
    const QString json = QString::fromStdString(meta.dump());
    m_ctx.log.debug("Giphy selected: " + json);
    // The text is saved before the GIF is set, because closing the picker removes the field; it is
    // there again when the field returns.
    storeFieldInDraft();
    m_state->gif = json;
    onGifPickerClosed();
}

void MessageEditor::onGifPickerClosed()
{
    if (m_gifPicker) {
        m_gifPicker->hide();
        // This can run from the picker's own callback, so the picker is hidden now and deleted
        // only when control is back in the event loop.
        m_gifPicker->deleteLater();
    }
    m_gifPicker = nullptr;
    syncField();
    rebuild();
}

} // namespace Tallik::Chat
