/*
 * Builds the page where a menu option gets its destination. The page works on its own copy of the
 * flow: the menu cards come from that copy, and the cards under the second heading come from the
 * subscriptions read in the constructor. A tap travels from a card through a weakly held page to
 * choose(), which calls the result callback. Creating a menu goes through FlowMenuManager instead.
 * When the store reports back, the menus missing here are merged into the copy and the page is
 * redrawn.
 */
#include "Tallik/CallFlow/FlowMenuChooseGoTo.h"

#include "TKD/TkdSubscriptionList.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "TallikUtils/TextUtils.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrWidget;

FlowMenuChooseGoTo::FlowMenuChooseGoTo(TKD::UiContext& ctx, IvrWidget flow, Result result, bool showFlows)
    : ViewPage(false), m_ctx(ctx), m_flow(std::move(flow)), m_result(std::move(result)), m_showFlows(showFlows)
{
    _fetchSubs();
}

// Empties the list first, so a repeated call replaces the entries instead of doubling them. With
// no current subscription list it stays empty, and createWidget then leaves out the flows section.
void FlowMenuChooseGoTo::_fetchSubs()
{
    m_subscriptions.clear();
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx))
        for (int32_t i = 0; i < list->listSize(); ++i) m_subscriptions.push_back(list->at(i));
    update();
}

void FlowMenuChooseGoTo::_addNewMenu()
{
    FlowMenuManager& store = FlowMenuManager::shared(m_ctx);
    // The store's version of the flow is the base for the new menu, as it may hold menus this
    // page's copy lacks. The copy is used only when the store has no flow with this id.
    auto current = store.flowForId(m_flow.widgetId);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    store.addNewMenu(current ? *current : m_flow, [this, weak] {
        // The callback may run after the page is gone, so the lock has to succeed before any
        // member is touched through the captured this. Holding s keeps the page alive until the
        // merge is finished.
        auto s = weak.lock();
        if (!s) return;
        // The new menus join this page's copy; the rest of the copy stays as the caller gave it.
        if (auto saved = FlowMenuManager::shared(m_ctx).flowForId(m_flow.widgetId))
            for (const auto& [key, menu] : saved->config.configs())
                if (!m_flow.config.ivrs.find(key)) m_flow.config.putConfig(key, menu);
        update();
    });
}

QWidget* FlowMenuChooseGoTo::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Makes the tap handler for one target. The target is captured by value, so it outlives the
    // loop variables it was built from, and the page is held weakly so that its own widgets do not
    // keep it alive. A menu with key "a" gives {false, "a"}; a flow with subscription id 42 gives
    // {true, "42"}.
    auto pick = [weak](FlowMenuChooseGoToResult r) {
        return [weak, r] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseGoTo>(weak.lock())) s->choose(r);
        };
    };
    auto* body = FlowUi::vbox(10);
    auto* layout = body->layout();
    layout->addWidget(FlowUi::caption("Menu"));
    if (m_flow.config.configs().empty()) {
        layout->addWidget(FlowUi::text(QString::fromUtf8("You don\u2019t have any menu. Create one to continue."),
                                       KitColors::grey, 14));
    }
    for (const auto& [key, menu] : m_flow.config.configs()) {
        // A menu without a display name is labelled with its key, so its card is never blank.
        QWidget* label = FlowUi::text(menu.displayName.isEmpty() ? key : menu.displayName, KitColors::darkText);
        label->setContentsMargins(16, 0, 16, 0);
        QWidget* card = FlowUi::card(label, pick({false, key}), false);
        card->setFixedHeight(kMenuCardHeight);
        card->setObjectName("flow.goto.menu." + key);
        layout->addWidget(card);
    }
    QWidget* create = Widgets::Link::span(
        [weak] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseGoTo>(weak.lock())) s->_addNewMenu();
        },
        Widgets::KitFont::semibold(14), QColor::fromRgba(KitColors::accent), "+ Create menu");
    create->setObjectName("flow.goto.create");
    layout->addWidget(create);
    // The alignment can only be set once the link is in the layout, because Qt looks the widget up
    // among the layout's items.
    static_cast<QVBoxLayout*>(layout)->setAlignment(create, Qt::AlignHCenter);
    bool anyFlow = false;
    // Looks through the subscriptions beforehand so that the heading is not drawn above an empty
    // section when none of them is a call flow.
    for (const auto& s : m_subscriptions) anyFlow = anyFlow || s.category == TKD::TkdSubscription::CallFlow;
    if (m_showFlows && anyFlow) {
        layout->addWidget(FlowUi::caption("Others"));
        for (const auto& s : m_subscriptions) {
            if (s.category != TKD::TkdSubscription::CallFlow) continue;
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(12);
            Widgets::Avatar2::Style style;
            style.borderRadius = 8;
            h->addWidget(Widgets::Avatar2::buildWidget(m_ctx, flowAvatar(s), 68, 68, style));
            h->addWidget(FlowUi::text(s.fullName, KitColors::darkText, 16, true), 1);
            QWidget* card = FlowUi::card(row, pick({true, QString::number(s.subscriptionId)}));
            card->setObjectName("flow.goto.flow." + QString::number(s.subscriptionId));
            layout->addWidget(card);
        }
    }
    return scrollContent(body, parent);
}

TKD::TkdAvatarInfo FlowMenuChooseGoTo::flowAvatar(const TKD::TkdSubscription& s)
{
    // The flow's picture, else the initials of its name.
    TKD::TkdAvatarInfo info = Utils::SubscriptionDisplay::avatarInfo(s);
    // Overwrites whatever initials avatarInfo filled in, so they come from the same full name that
    // is printed beside the picture.
    info.initials = TallikUtils::TextUtils::extractInitials(s.fullName);
    return info;
}

} // namespace Tallik::CallFlow
