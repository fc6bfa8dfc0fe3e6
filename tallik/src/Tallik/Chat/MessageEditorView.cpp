// MessageEditor's views: the static row and what each rebuild shows.
#include "Tallik/Chat/MessageEditor.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/GiphyPreview.h"
#include "Tallik/Chat/MessageEditorForwardPreview.h"
#include "Tallik/Chat/MessageEditorTopBar.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "TallikRest/Json.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Tallik::Widgets;

namespace {

constexpr int kButton = 24;

QString senderName(uint64_t uid, const std::shared_ptr<TKD::Zaz::ZazPersona>& main)
{
    // An absent persona or list and an unknown user all give an empty name, so a reply bar then
    // has an empty title.
    if (!main || !main->usersList()) return {};
    auto user = main->usersList()->findUser(uid);
    return user ? user->name() : QString();
}

// The image id of a chosen GIF's metadata text ("" when it has none).
QString gifIdOf(const QString& meta)
{
    // Text that doesn't parse or lacks a key throws and ends in the catch; an id that is no string
    // falls through to the same empty result. {"giphy":{"id":"abc"}} gives abc.
    try {
        const auto j = TallikRest::Json::parse(meta.toStdString());
        const auto& id = j.at("giphy").at("id");
        if (id.is_string()) return QString::fromStdString(id.get<std::string>());
    } catch (const std::exception&) {}
    return {};
}

} // namespace

// Building.

void MessageEditor::buildStatic()
{
    // These widgets are made once and stay; rebuild() mostly shows or hides them and puts the top
    // part and the strip above the separator. It uses them without null checks, so this has to run
    // first.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    m_column->addWidget(m_body);

    m_separator = new QWidget(m_body);
    m_separator->setObjectName("MsgEditorSeparator");
    m_separator->setFixedHeight(1);
    // A plain child widget doesn't paint its Window colour by itself; without this the line would
    // not be seen.
    m_separator->setAutoFillBackground(true);
    QPalette pal = m_separator->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::lineGrey));
    m_separator->setPalette(pal);

    auto* rowWidget = new QWidget(m_body);
    m_row = new QHBoxLayout(rowWidget);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    const QColor grey = QColor::fromRgba(KitColors::grey);
    m_addButton = new AssetIcon(
        m_ctx, "assets/img/add.svg", QSize(kButton, kButton), grey, [this] { _onAddBtnClick(); }, rowWidget);
    m_addButton->setObjectName("MsgEditorAdd");
    m_closeButton = new AssetIcon(
        m_ctx, "assets/img/close.svg", QSize(kButton, kButton), grey, [this] { _onCancelEdit(); }, rowWidget);
    m_closeButton->setObjectName("MsgEditorCancel");
    m_input = new QWidget(rowWidget);
    m_input->setObjectName("MsgEditorInput");
    auto* input = new QVBoxLayout(m_input);
    input->setContentsMargins(0, 0, 0, 0);
    m_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The field's key scope: the editor's keys go through the field's own handler first.
    m_fieldScope = new QWidget(m_input);
    m_fieldScope->setObjectName("MessageEditFocusNode");
    m_fieldScope->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* scope = new QVBoxLayout(m_fieldScope);
    scope->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until _msgInput() puts it into the input's layout.
    m_fieldScope->hide();
    m_sendButton = new RoundLink(
        kSendSize, QColor::fromRgba(KitColors::accent),
        [this](QPainter& p, const QRectF& box) {
            // The icon is picked at paint time from the draft, so a change between editing and
            // sending shows only after a repaint, which _msgInput() asks for.
            const QString icon = m_state->editTarget ? "assets/img/check.svg" : "assets/img/send.svg";
            QRectF r(0, 0, 20, 20);
            r.moveCenter(box.center());
            p.drawPixmap(r,
                         Style::AssetStore::of(m_ctx).pixmap(icon, QSize(20, 20), Qt::white,
                                                             p.device()->devicePixelRatioF()),
                         QRectF());
        },
        [this] { _sendMessage(); }, false, rowWidget);
    m_sendButton->setObjectName("MsgEditorSend");
    m_gifButton = new AssetIcon(
        m_ctx, "assets/img/emoji.svg", QSize(kButton, kButton), grey, [this] { _onEmojiClicked(); }, rowWidget);
    m_gifButton->setObjectName("MsgEditorGif");
    // Bottom alignment keeps the buttons at the foot of the row when the input grows taller than
    // they are.
    m_row->addWidget(m_addButton, 0, Qt::AlignBottom);
    m_row->addWidget(m_closeButton, 0, Qt::AlignBottom);
    m_row->addWidget(m_input, 1);
    m_row->addWidget(m_sendButton, 0, Qt::AlignBottom);
    m_row->addWidget(m_gifButton, 0, Qt::AlignBottom);
    body->addWidget(m_separator);
    body->addWidget(rowWidget);
}

void MessageEditor::rebuild()
{
    if (!m_lifetime.alive()) return;
    // The order matters: _msgInput() below reads both the field that this call makes or drops and
    // the send flag set next.
    syncField();
    m_sendEnabled = _testSendEnabled();
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());

    if (m_gifPicker) {
        // The picker goes into the column once, on the first rebuild after it is set. The body is
        // only hidden meanwhile and the steps below still run on it, so it is up to date when the
        // picker closes.
        if (m_column->indexOf(m_gifPicker) < 0) m_column->insertWidget(0, m_gifPicker);
        m_gifPicker->show();
        m_body->hide();
    } else {
        m_body->show();
    }

    _topMsg();

    // The strip: kept while its tiles stay, so a press on one outlasts a rebuild of the editor.
    const bool stripWanted = m_state->isAttachmentsNotEmpty();
    // The list is asked to update the strip only while there are attachments. When it returns
    // false, the strip is dropped and a new one built below. deleteLater keeps the old one alive
    // until control is back in the event loop, so a handler of its own may have led here.
    if (m_strip && (!stripWanted || !m_attachmentsList->updateListView(m_strip))) {
        m_strip->hide();
        m_strip->deleteLater();
        m_strip = nullptr;
    }
    if (stripWanted && !m_strip) {
        m_strip = m_attachmentsList->buildListView(m_body);
        // The top part, when there is one, holds index 0, so the strip goes to 1 and otherwise to
        // 0. This relies on _topMsg() having run.
        body->insertWidget(m_top ? 1 : 0, m_strip);
        m_strip->show();
    }
    // An edit target alone does not bring up the separator.
    m_separator->setVisible(m_state->gif || m_state->isAttachmentsNotEmpty() || m_state->replyTarget);

    _msgInput();

    // Busy while the chat prepares a send.
    const bool pending = m_chat && m_chat->pendingSendTask();
    if (pending && !m_busy) {
        m_busy = new ProgressOverlay(m_ctx, new QWidget, 24);
        // Setting the parent hides a widget, hence the show() after it. The overlay is in no
        // layout, so its geometry is set by hand here and in resizeEvent().
        m_busy->setParent(this);
        m_busy->setObjectName("MsgEditorBusy");
        m_busy->setGeometry(rect());
        m_busy->show();
        m_busy->raise();
    } else if (!pending && m_busy) {
        m_busy->hide();
        m_busy->deleteLater();
        m_busy = nullptr;
    }
}

// The top part: kept while it shows the same, so a press on its close button outlasts a rebuild
// of the editor.
void MessageEditor::_topMsg()
{
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    TopShows top;
    // A GIF goes before an edit and an edit before a reply: a draft with both a GIF and a reply
    // target shows the GIF alone.
    if (m_state->gif) {
        top = {TopKind::gif, gifIdOf(*m_state->gif), {}};
    } else if (m_state->editTarget) {
        top = {TopKind::edit, "Edit message", targetText(*m_state->editTarget)};
    } else if (m_state->replyTarget) {
        top = {TopKind::reply, senderName(m_state->replyTarget->fromUid, mainPersona(m_ctx)),
               targetText(*m_state->replyTarget)};
    }
    // Compares what is shown, not which message it is: two replies with the same name and text
    // share one bar. That works because the bar's close callback holds no message and acts on the
    // current draft.
    if (m_top && !(top == m_topShows)) {
        m_top->hide();
        m_top->deleteLater();
        m_top = nullptr;
    }
    m_topShows = top;
    if (m_top) return;
    switch (top.kind) {
    case TopKind::none: break;
    case TopKind::gif: m_top = _giphyAttachment(top.title); break;
    case TopKind::edit:
    case TopKind::reply:
        m_top = new MessageEditorTopBar(
            m_ctx, top.kind == TopKind::edit ? "assets/img/pencil.svg" : "assets/img/corner-up-left.svg", top.title,
            top.text, [this] { _onCancelEdit(); }, m_body);
        break;
    }
    if (m_top) {
        body->insertWidget(0, m_top);
        m_top->show();
    }
}

// The chosen GIF's preview with its close button, which takes the GIF from the draft.
QWidget* MessageEditor::_giphyAttachment(const QString& gifId)
{
    return new GiphyPreview(
        m_ctx, gifId,
        [this] {
            // The GIF must leave the draft before the rebuild, which then finds other content for
            // the top part and drops this preview. The deletion is deferred there, so the preview
            // outlives its own callback.
            m_state->gif.reset();
            syncField();
            rebuild();
        },
        m_body);
}

// The input row: the add and close buttons, the field (or the forward preview, or nothing while a
// GIF is chosen), and the send or GIF button.
void MessageEditor::_msgInput()
{
    const bool editing = m_state->editTarget != nullptr;
    const bool forwarding = m_state->forwardMessage != nullptr;
    // The close button takes the add button's place while editing or forwarding; with attachments
    // present the add button is hidden as well.
    m_addButton->setVisible(!m_state->isAttachmentsNotEmpty() && !editing && !forwarding);
    m_closeButton->setVisible(editing || forwarding);
    auto* input = static_cast<QVBoxLayout*>(m_input->layout());
    // Empties the layout on each rebuild. The field's scope is spared, as it holds the live field;
    // a forward preview is deleted and made anew. Deleting the item frees the layout's entry or
    // spacer, not the widget.
    while (QLayoutItem* item = input->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != m_fieldScope) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (forwarding) {
        const auto& fwd = *m_state->forwardMessage;
        // The name stays empty when there is no main persona, contacts list or contact.
        QString name;
        if (auto main = mainPersona(m_ctx); main && main->contactsList())
            if (auto contact = main->contactsList()->needForUser(fwd.fromUid)) name = contact->displayName();
        auto* preview = new MessageEditorForwardPreview(name, fwd.displayText(), m_input);
        input->addWidget(preview);
        preview->show();
    } else if (m_field) {
        // True for a field not yet in the scope, such as a new one; later rebuilds leave it in
        // place.
        if (m_field->parentWidget() != m_fieldScope) {
            m_field->setParent(m_fieldScope);
            m_fieldScope->layout()->addWidget(m_field);
        }
        input->addWidget(m_fieldScope);
        m_field->show();
        m_field->refresh();
    } else {
        // Keeps the row 36 pixels high while there is no field, so it doesn't shrink when a GIF is
        // chosen.
        input->addSpacing(kSendSize);
    }
    // The scope remains a child of the input even when it is out of the layout, so it has to be
    // hidden explicitly or it would lie over the preview.
    m_fieldScope->setVisible(m_field && !forwarding);
    m_sendButton->setVisible(m_sendEnabled);
    m_sendButton->update();
    // Shown only when the send button is not, and both can be hidden: a reply with nothing to send
    // yet, or an SMS chat with sending disabled, shows neither.
    m_gifButton->setVisible(!m_sendEnabled && !(m_chat && m_chat->isSMS()) && !editing && !m_state->replyTarget);
}

void MessageEditor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps a shown busy overlay covering the whole editor, since no layout resizes it.
    if (m_busy) m_busy->setGeometry(rect());
}

} // namespace Tallik::Chat
