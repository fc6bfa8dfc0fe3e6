/*
 * Builds a chat picker and passes the chosen chat to a callback. The list and the optional persona
 * selector share m_persona: setPersona changes it, hands it to the list and builds the selector
 * anew. A pick goes through choose, which selects the chat, closes the dialog and only then calls
 * back. The size follows the overlay root, watched through an event filter.
 */
#include "Tallik/Chat/MessageForwardDialog.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Persona/PersonaSelector.h"

#include <QEvent>
#include <QVBoxLayout>

namespace Tallik::Chat {

using TKD::Zaz::ZazChat;

MessageForwardDialog::MessageForwardDialog(TKD::UiContext& ctx, OnSelected onSelected, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_onSelected(std::move(onSelected)),
      m_searchController(std::make_shared<Widgets::TextController>())
{
    setObjectName("messageForwardDialog");
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
    // Without a client the persona is null and rebuildSelector adds no selector.
    m_persona = client ? client->selectedPersona() : nullptr;

    auto* content = new QWidget;
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    m_content->setSpacing(0);
    QPointer<MessageForwardDialog> self(this);
    m_list = new ChatsListWidget(
        ctx, m_persona,
        [self](const std::shared_ptr<ZazChat>& chat) {
            if (self) self->choose(chat);
        },
        m_searchController, nullptr, false, content);
    // The list is not in the layout yet, but the order does not matter: the selector is always
    // inserted at index 0 and so ends up above the list.
    rebuildSelector();
    m_content->addWidget(m_list, 1);

    Widgets::DialogWidget::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.heightFlex = kHeightFlex;
    o.titleCentered = true;
    auto* frame = new Widgets::DialogWidget(ctx, content, "Forward to", o);
    m_frame = frame;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    m_root = Widgets::OverlayRoot::root(ctx);
    if (m_root) m_root->installEventFilter(this);
    fitToWindow();
}

bool MessageForwardDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root && event->type() == QEvent::Resize) fitToWindow();
    return QWidget::eventFilter(watched, event);
}

void MessageForwardDialog::fitToWindow()
{
    QWidget* root = Widgets::OverlayRoot::root(m_ctx);
    // Without an overlay root the frame is sized as if for a window of 1280 by 900.
    const QSize window = root ? root->size() : QSize(1280, 900);
    setFixedSize(static_cast<Widgets::DialogWidget*>(m_frame)->sizeIn(window));
}

void MessageForwardDialog::showEvent(QShowEvent* event)
{
    fitToWindow();
    QWidget::showEvent(event);
}

// Replaces the selector as a whole so that it shows the current m_persona. m_selector is nulled
// before the early return, so personaSelector() gives null when there is at most one persona.
void MessageForwardDialog::rebuildSelector()
{
    delete m_selector;
    m_selector = nullptr;
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(m_ctx).client();
    if (!client || client->personas().size() <= 1) return;
    QPointer<MessageForwardDialog> self(this);
    QWidget* selector =
        Widgets::PersonaSelector::build(m_ctx, m_persona, [self](const std::shared_ptr<TKD::Zaz::ZazPersona>& p) {
            if (self) self->setPersona(p);
        });
    auto* box = new QWidget;
    box->setObjectName("forwardPersonaSelector");
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(16, 0, 16, 20);
    l->addWidget(selector);
    m_selector = box;
    m_content->insertWidget(0, box);
}

void MessageForwardDialog::setPersona(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona)
{
    // Picking the current persona again leaves the list and the selector untouched.
    if (!persona || persona == m_persona) return;
    m_persona = persona;
    m_list->setPersona(persona);
    rebuildSelector();
}

void MessageForwardDialog::choose(const std::shared_ptr<ZazChat>& chat)
{
    if (!chat) return;
    TKD::TkdUserSession::selectChat(m_ctx, chat);
    // Copied before closing, because closeDialog may destroy this dialog and m_onSelected with it.
    // After that call no member may be used.
    OnSelected onSelected = m_onSelected;
    Widgets::OverlayLayer::closeDialog(m_ctx, this);
    if (onSelected) onSelected(chat);
}

MessageForwardDialog* MessageForwardDialog::showChatSelector(TKD::UiContext& ctx, OnSelected onSelected)
{
    auto* dialog = new MessageForwardDialog(ctx, std::move(onSelected));
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

MessageForwardDialog* MessageForwardDialog::show(TKD::UiContext& ctx,
                                                 const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                                 const std::shared_ptr<ZazChat>& source)
{
    // The callback shares ownership of the message and its source chat, so both last until a chat
    // is picked. chat needs no check, as choose returns early on null.
    return showChatSelector(ctx, [message, source](const std::shared_ptr<ZazChat>& chat) {
        chat->setMessageForward(message, source);
    });
}

} // namespace Tallik::Chat
