/*
 * Builds the two-pane chat tab and keeps its right pane in step with ChatViewController. The left
 * pane and the call bar wrapper come from ChatScreenHooks and are read once, in the constructor,
 * so they must be set before this widget is made. A page stack change reaches rebuildRight, which
 * first lets the shown page refresh itself and otherwise replaces it.
 */
#include "Tallik/Chat/ChatMainWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Chat/ChatScreenHooks.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Chat {

namespace {

// The chats list filling the pane, the new-chat button over its bottom-right corner.
class LeftPane : public QWidget {
public:
    // The button is a sibling of the list, not its child, so raise() is what keeps it on top.
    LeftPane(QWidget* list, QWidget* button) : m_list(list), m_button(button)
    {
        setObjectName("chatLeftPane");
        list->setParent(this);
        button->setParent(this);
        button->raise();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_list->setGeometry(rect());
        const int size = ChatMainWidget::kNewChatButtonSize;
        const int inset = ChatMainWidget::kNewChatButtonInset;
        // Counted from the far corner: a pane of 400 by 700 puts the button at x 400 - 16 - 60 =
        // 324 and y 700 - 16 - 60 = 624.
        m_button->setGeometry(width() - inset - size, height() - inset - size, size, size);
    }

private:
    QWidget* m_list;
    QWidget* m_button;
};

} // namespace

ChatMainWidget::TabState::TabState(TKD::UiContext& ctx) : splitter(ctx, Widgets::SplitterState::Pages::chat) {}

ChatMainWidget::ChatMainWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.chat");
    ChatViewController& pages = ChatViewController::instance(ctx);
    // The guarded pointer turns a notification that comes after this widget is gone into a no-op.
    QPointer<ChatMainWidget> self(this);
    m_pagesListener = pages.createListener([self] {
        if (self) self->rebuildRight();
    });

    auto* newChat = new Widgets::RoundLink(
        kNewChatButtonSize, QColor::fromRgba(Widgets::KitColors::accent),
        Widgets::TintedIcon::centred(ctx, "assets/img/edit.svg", std::nullopt, {30, 30}),
        [&ctx] { ChatViewController::instance(ctx).setSecondPage(ChatScreenHooks::of(ctx).newChatPage(nullptr)); });
    newChat->setObjectName("chatNewChatButton");
    m_newChat = newChat;
    m_left = new LeftPane(ChatScreenHooks::of(ctx).leftPane(nullptr), newChat);
    m_right = new QWidget;
    m_right->setObjectName("chatRightPane");
    auto* right = new QVBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    auto* splitter = new Widgets::HorizontalSplitter(m_left, m_right, ctx.single<TabState>().splitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto& wrap = ChatScreenHooks::of(ctx).wrapInCallBar;
    layout->addWidget(wrap ? wrap(splitter) : splitter);
    rebuildRight();
}

ChatMainWidget::~ChatMainWidget()
{
    // findSingle can give null, and then there is no controller to unregister from.
    if (auto* pages = m_ctx.findSingle<ChatViewController>()) pages->delListener(m_pagesListener);
}

void ChatMainWidget::rebuildRight()
{
    QLayout* layout = m_right->layout();
    // The same page at the same depth may bring what it shows up to date itself.
    if (layout->count() > 0 && ChatViewController::instance(m_ctx).refreshTop()) return;
    // takeAt hands over the layout item but leaves its widget alive under m_right, so both are
    // disposed of. The widget is hidden at once because deleteLater waits for the event loop; that
    // delay lets a page finish a handler of its own that caused this rebuild.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    layout->addWidget(ChatViewController::instance(m_ctx).createWidgetWithTitle(m_right,
                                                                                Utils::ViewPageTitleType::tiny));
}

} // namespace Tallik::Chat
