/*
 * Connects the chat tab's hooks and action tables to concrete widgets, dialogs and pages.
 * install() assigns them once per context, while makeHistory and historyHooks supply a message
 * history with its data. There the chain hook records the chat, the item hook turns a message
 * handle into a UIMessage with a shared context, and the rows hook returns that item's render
 * tree. The hooks of one history share a HistoryContext, so its chat, model and selection region
 * stay matched.
 */
#include "Tallik/Chat/ChatScreenWiring.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Chat/ChatProfileEditor.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/ChatUtils.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/ChatsListHooks.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/History/CopySelectionHistoryAction.h"
#include "Tallik/Chat/History/ZazChatChain.h"
#include "Tallik/Chat/LeftWidget.h"
#include "Tallik/Utils/UrlCheck.h"
#include "TKL/MessageEditor/MessageField.h"
#include "Tallik/Chat/MessageEditor.h"
#include "Tallik/Chat/MessageErrorPopup.h"
#include "Tallik/Chat/MessageForwardDialog.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/SharedContactActions.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/GroupScreens.h"
#include "Tallik/Contacts/SendInvoice.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QPointer>

namespace Tallik::Chat {

namespace {

using History::ChatHistoryWidget;
using History::ChatMsgHistoryModel;
using Messages::UIMessage;

// The message context of the shown chat, made again for each new model (its scroll-to-message
// reaches that model) and each new chat.
struct HistoryContext {
    // Set by the chain hook, which has to run before the first of() call, since the context is
    // built from it.
    std::shared_ptr<TKD::Zaz::ZazChat> chat;
    // Not owned; its address is compared to notice a new model.
    ChatMsgHistoryModel* model = nullptr;
    std::shared_ptr<Messages::ChatMessageContext> context;
    // The history's selection region (made right after the widget, before any row is built).
    QPointer<History::ChatSelectableRegion> region;

    const std::shared_ptr<Messages::ChatMessageContext>& of(ChatMsgHistoryModel& m)
    {
        // Rows of one model share one context, so this builds again just after a reset by the
        // chain hook or when another model asks.
        if (!context || model != &m) {
            model = &m;
            context = std::make_shared<Messages::ChatMessageContext>(chat, m.scrollToMsgCallback());
        }
        // Refreshed on each call because the region may be attached after the context was made,
        // and the guarded pointer gives null once the region is gone.
        context->selectionRegistrar = region.data();
        return context;
    }
};

ChatHistoryWidget::Hooks hooksOf(TKD::UiContext& ctx, const std::shared_ptr<HistoryContext>& state);

} // namespace

// No selection region is attached to these hooks, so their contexts carry a null registrar.
ChatHistoryWidget::Hooks ChatScreenWiring::historyHooks(TKD::UiContext& ctx)
{
    return hooksOf(ctx, std::make_shared<HistoryContext>());
}

ChatHistoryWidget* ChatScreenWiring::makeHistory(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                                                 QWidget* parent)
{
    // The region needs the history's view, so it can't exist until the widget does. The hooks are
    // already inside the widget by then and learn of the region through this shared state.
    auto state = std::make_shared<HistoryContext>();
    auto* history = new ChatHistoryWidget(ctx, chat, hooksOf(ctx, state), parent);
    auto* region = new History::ChatSelectableRegion(ctx, *history->view());
    region->setParent(history);
    state->region = region;
    // A context made while the history's constructor ran still holds a null registrar, and of()
    // may not be called again before a row needs it.
    if (state->context) state->context->selectionRegistrar = region;
    return history;
}

namespace {

ChatHistoryWidget::Hooks hooksOf(TKD::UiContext& ctx, const std::shared_ptr<HistoryContext>& state)
{
    ChatHistoryWidget::Hooks hooks;
    hooks.chain = [state](const std::shared_ptr<TKD::Zaz::ZazChat>& chat) -> std::shared_ptr<History::MessageChain> {
        state->chat = chat;
        // Dropping the context makes the next item build one for the new chat, even if the model
        // stays the same.
        state->context.reset();
        return std::make_shared<History::ZazChatChain>(chat);
    };
    hooks.item = [&ctx, state](History::MsgHandle handle,
                               ChatMsgHistoryModel& model) -> std::shared_ptr<History::HistoryItem> {
        auto message = std::make_shared<TKD::Zaz::ZazMessage>(ctx, handle);
        // Loaded before create() so that the item is built from a message that has already been
        // read.
        message->load();
        return UIMessage::create(message, state->of(model));
    };
    // The cast holds because the item hook above makes its items through UIMessage::create.
    hooks.rows = [](History::HistoryItem& item, double) { return static_cast<UIMessage&>(item).renderTree(); };
    hooks.contentHeight = [&ctx]() -> double {
        App::AppWindow* window = App::AppWindow::of(ctx);
        // Gives 0 while there is no window or the window has no content.
        return window && window->content() ? double(window->content()->height()) : 0;
    };
    hooks.onMessageNotFound = [&ctx] {
        Widgets::TallikWarningDialog::show(ctx, "Original message not found", "Message not found");
    };
    hooks.clearSelections = [&ctx] { History::ChatSelectableRegion::clearSrotedInfo(ctx); };
    return hooks;
}

} // namespace

void ChatScreenWiring::install(TKD::UiContext& ctx)
{
    ChatScreenWiring& self = ctx.single<ChatScreenWiring>();
    // Running the assignments again would overwrite hooks that were replaced after the first call.
    if (self.m_installed) return;
    self.m_installed = true;

    ChatScreenHooks& screen = ChatScreenHooks::of(ctx);
    screen.history = [&ctx](const ChatScreenHooks::ChatPtr& chat, QWidget* parent, QWidget* existing) -> QWidget* {
        // The cast gives null both for a missing widget and for the default placeholder, and then
        // a new history is made. A history from an earlier call is kept and moved to the new chat.
        if (auto* history = dynamic_cast<ChatHistoryWidget*>(existing)) {
            history->setChat(chat);
            return history;
        }
        return makeHistory(ctx, chat, parent);
    };
    screen.editor = [&ctx](const ChatScreenHooks::ChatPtr& chat, QWidget* parent, QWidget* existing) -> QWidget* {
        if (auto* editor = dynamic_cast<MessageEditor*>(existing)) {
            editor->setChat(chat);
            return editor;
        }
        // The copy fallback is set once, at creation, as a reused editor keeps it across chats.
        auto* editor = new MessageEditor(ctx, chat, parent);
        // The editor's copy command copies the history's selection when its field has none.
        editor->setCopyFallback(History::CopySelectionHistoryAction(ctx).fallback());
        return editor;
    };
    screen.leftPane = [&ctx](QWidget* parent) -> QWidget* { return new LeftWidget(ctx, parent); };
    screen.chatAvatar = [&ctx](const ChatScreenHooks::ChatPtr& chat, int width, int height, QWidget* parent) {
        // build takes height before width, the reverse of this hook.
        return ChatAvatar::build(ctx, chat, height, width, {}, parent);
    };
    screen.editChatProfile = [&ctx](const ChatScreenHooks::ChatPtr& chat) {
        // The editor reads the chat in its constructor, so a null chat must not get that far.
        if (chat) ChatEditProfileWidget::show(ctx, chat);
    };

    auto& actions = ctx.single<Messages::MessageActions>();
    actions.showForwardDialog = [&ctx](const Messages::MessageActions::Message& message,
                                       const Messages::MessageActions::Chat& source) {
        MessageForwardDialog::show(ctx, message, source);
    };
    actions.showErrorPopup = [&ctx](const Messages::MessageActions::Message& message,
                                    const Messages::MessageActions::Chat& chat) {
        MessageErrorPopup::show(ctx, message, chat);
    };
    actions.openUrl = [&ctx](const QString& url) { Utils::UrlCheck::open(ctx, url); };
    actions.showContactPage = [&ctx](const std::shared_ptr<TKD::Zaz::ZazContact>& contact) {
        if (contact)
            ChatViewController::instance(ctx).setSecondPage(std::make_shared<Contacts::ContactInfoPage>(ctx, contact));
    };
    // A shared card of a service group pushes the group's page on the chat pages.
    ctx.single<Messages::SharedContactActions>().pushGroupPage = [&ctx](const TKD::Zaz::ZazGroupInfo& group) {
        ChatViewController::instance(ctx).pushPage(Contacts::GroupScreens::groupPage(ctx, group));
    };

    // The add menu's invoice entry: the contacts' "Request money" dialog, its amount in cents.
    ctx.single<AddMenuActions>().sendInvoiceDialog = [&ctx](AddMenuActions::InvoiceReport report) {
        Contacts::SendInvoice::show(ctx, std::move(report));
    };

    ChatsListHooks& list = ChatsListHooks::of(ctx);
    list.leaveChat = [&ctx](const std::shared_ptr<TKD::Zaz::ZazChat>& chat) { ChatUtils::leaveChat(ctx, chat); };
    list.deleteChat = [&ctx](const std::shared_ptr<TKD::Zaz::ZazChat>& chat) { ChatUtils::deleteChat(ctx, chat); };
    list.showAccountWarning = [&ctx](const QString& kind) { MessageErrorPopup::showAcountWarning(ctx, kind); };
    // The controller is looked up when the list asks for it, not during install().
    list.chatPages = [&ctx]() -> Utils::RootViewController* { return &ChatViewController::instance(ctx); };
}

} // namespace Tallik::Chat
