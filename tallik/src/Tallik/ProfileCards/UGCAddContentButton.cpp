/*
 * Offers the kinds of card that can be added and brings a card to the edit screen of its kind. The
 * path of a new card starts in choose(), whose entries call create(), which makes an unfilled card
 * and hands it to the card's own create(). openNew() settles what must be known before a screen
 * may open, then open() pushes it; edit() does the same for an existing card. The button itself
 * leaves creating and adding to the controller and follows its listener to show or hide.
 */
#include "Tallik/ProfileCards/UGCAddContentButton.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/ProfileCards/UserGeneratedContentContactsEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentDocumentsEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentLinksEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPicturesEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentMyPhoneNumbersEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPayMeEditScreen.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Wallet/ConnectBankDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Controls/OutlinedAddButton.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QHBoxLayout>
#include <QPointer>

#include <algorithm>
#include <map>

namespace Tallik::ProfileCards {

using namespace Widgets;

// These strings are keys as well as labels: iconOf() and fresh() compare against the same
// spelling. A kind added only here would appear without an icon and create nothing. The order is
// that of the menu, with "Numbers" first when the owner has one.
std::vector<QString> UGCAddContentButton::kinds(const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    std::vector<QString> out;
    if (owner && owner->totalNumbers() > 0) out.emplace_back("Numbers");
    for (const char* kind : {"Link", "Contacts", "Memo", "Picture", "Document", "Pay me"}) out.emplace_back(kind);
    return out;
}

QString UGCAddContentButton::iconOf(const QString& kind)
{
    static const std::map<QString, QString> icons{
        {"Numbers", "assets/img/phone.svg"},           {"Link", "assets/img/link.svg"},
        {"Contacts", "assets/img/user-fat.svg"},       {"Memo", "assets/img/memo.svg"},
        {"Picture", "assets/img/camera-outlined.svg"}, {"Document", "assets/img/file-text.svg"},
        {"Pay me", "assets/img/dollar-sign.svg"}};
    const auto it = icons.find(kind);
    // An unknown kind yields a null string, and find() leaves the shared map unchanged.
    return it == icons.end() ? QString() : it->second;
}

// For an anchor at (100, 500) sized 400 x 40 on an 800 x 600 screen, a menu 200 high is 250 wide
// and starts at x = 100 + 75 = 175. The anchor's centre, 520, is below 300, so the menu's top is
// 500 - 200 = 300. With the anchor at y = 100 the centre is 120 and the top is 140. A centre
// exactly in the middle opens the menu below.
QRect UGCAddContentButton::menuRect(const QRect& anchor, const QSize& screen, int menuHeight)
{
    const int width = std::min({250, anchor.width(), screen.width()});
    const int left = anchor.x() + (anchor.width() - width) / 2;
    // Below the middle of the screen the menu opens above the element, else under it.
    if (anchor.y() + anchor.height() / 2.0 > screen.height() / 2.0)
        return {left, anchor.y() - menuHeight, width, menuHeight};
    return {left, anchor.y() + anchor.height(), width, menuHeight};
}

namespace {

// The card a kind of the chooser starts as; none for a kind without a screen.
UserGeneratedContent::Ptr fresh(const QString& kind, UserGeneratedContentAlignment alignment,
                                const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    if (kind == "Memo") return UserGeneratedContent::memo(alignment, {});
    if (kind == "Link") {
        UserGeneratedContentLinksValue v;
        v.displayPreview = true;
        return UserGeneratedContent::links(alignment, std::move(v));
    }
    if (kind == "Document") return UserGeneratedContent::documents(alignment, {});
    if (kind == "Picture") {
        UserGeneratedContentPicturesValue v;
        v.displayStacked = true;
        return UserGeneratedContent::pictures(alignment, std::move(v));
    }
    if (kind == "Contacts") {
        UserGeneratedContentContactsValue v;
        v.displayStacked = true;
        return UserGeneratedContent::contacts(alignment, std::move(v));
    }
    if (kind == "Numbers") {
        // The card starts with the owner's first number, or with none if there is no owner or
        // number. openNew() depends on this when it returns the card of a single-number owner
        // without showing a screen.
        std::vector<TKD::Zaz::ZazPhoneNumberInfo> first;
        if (owner)
            if (auto n = owner->number(0)) first.push_back(*n);
        return UserGeneratedContent::myPhoneNumbers(alignment, std::move(first), owner);
    }
    if (kind == "Pay me") return UserGeneratedContent::payMe(alignment, {}, owner);
    return nullptr;
}

// Dereferences both context and card, so callers check them first. The result is null for a kind
// without a screen, which open() and edit() must test before pushing.
std::shared_ptr<UserGeneratedContentEditScreen> screenFor(
    const std::shared_ptr<UGCPageViewContext>& context, const UserGeneratedContent::Ptr& card, bool isNew,
    std::function<void(UserGeneratedContentEditScreen::Outcome)> done)
{
    using Kind = UserGeneratedContent::Kind;
    TKD::UiContext& ctx = context->uiContext();
    switch (card->kind()) {
    case Kind::memo: return std::make_shared<UserGeneratedContentMemoEditScreen>(ctx, card, isNew, std::move(done));
    case Kind::links: return std::make_shared<UserGeneratedContentLinksEditScreen>(ctx, card, isNew, std::move(done));
    case Kind::documents:
        return std::make_shared<UserGeneratedContentDocumentsEditScreen>(ctx, card, isNew, std::move(done));
    case Kind::pictures:
        return std::make_shared<UserGeneratedContentPicturesEditScreen>(ctx, card, isNew, std::move(done));
    case Kind::contacts:
        // This screen takes the whole page context, where the others take just the UiContext.
        return std::make_shared<UserGeneratedContentContactsEditScreen>(context, card, isNew, std::move(done));
    case Kind::myPhoneNumbers:
        return std::make_shared<UserGeneratedContentMyPhoneNumbersEditScreen>(ctx, card, isNew, std::move(done));
    case Kind::payMe: return std::make_shared<UserGeneratedContentPayMeEditScreen>(ctx, card, isNew, std::move(done));
    default: return nullptr;
    }
}

} // namespace

void UGCAddContentButton::create(const std::shared_ptr<UGCPageViewContext>& context, const QString& kind,
                                 UserGeneratedContentAlignment alignment,
                                 std::function<void(UserGeneratedContent::Ptr)> onCreated,
                                 const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    // A kind that fresh() does not know ends here silently, and onCreated is not called.
    if (const UserGeneratedContent::Ptr card = fresh(kind, alignment, owner))
        card->create(context, nullptr, std::move(onCreated));
}

void UGCAddContentButton::openNew(const std::shared_ptr<UGCPageViewContext>& context,
                                  const UserGeneratedContent::Ptr& card,
                                  std::function<void(UserGeneratedContent::Ptr)> onCreated)
{
    if (!card) return;
    using Kind = UserGeneratedContent::Kind;
    // An owner with a single number has nothing to choose: the card with that number comes back at once.
    if (card->kind() == Kind::myPhoneNumbers && card->contact() && card->contact()->totalNumbers() == 1) {
        if (onCreated) onCreated(card);
        return;
    }
    // Checked only after the single-number case, which returns its card without needing a page.
    if (!context) return;
    if (card->kind() == Kind::payMe) {
        // Only an account that can take charges may ask for money.
        TKD::UiContext& ctx = context->uiContext();
        auto& state = TKD::Zaz::ZazState::of(ctx);
        const auto me = static_cast<int64_t>(state.client() ? state.client()->myUID() : 0);
        // The answer comes through a callback, so the lambda copies the shared pointers to keep
        // the context and the card alive until then.
        Utils::StripeStatusManager::of(ctx).statusForSubId(
            me, false,
            [context, card, onCreated](const std::optional<Utils::StripeStatusManager::Status>& status) {
                // A missing status counts as not allowed, so a failed lookup leads to the bank
                // dialog and not to the screen.
                if (!status || !status->isChargesAllowed()) {
                    // The chooser ends with no card when the dialog goes.
                    Wallet::ConnectBankDialog::show(context->uiContext(), nullptr);
                    return;
                }
                open(context, card, onCreated);
            },
            true);
        // From here only the callback may open the screen; falling through would open it without
        // waiting for the check.
        return;
    }
    open(context, card, onCreated);
}

void UGCAddContentButton::open(const std::shared_ptr<UGCPageViewContext>& context,
                               const UserGeneratedContent::Ptr& card,
                               std::function<void(UserGeneratedContent::Ptr)> onCreated)
{
    if (!context || !card) return;
    auto screen = screenFor(context, card, true, [onCreated](UserGeneratedContentEditScreen::Outcome o) {
        // The outcome is an optional within an optional: the outer one is empty when nothing was
        // decided, the inner one when the card was deleted. A new card is reported only when both
        // are filled, that is, when it was saved.
        if (o && *o && onCreated) onCreated(**o);
    });
    if (screen) screen->push(context);
}

// Returns whether a screen was opened, not whether anything was changed; the decision arrives
// later through onDecided.
bool UGCAddContentButton::edit(const std::shared_ptr<UGCPageViewContext>& context,
                               const UserGeneratedContent::Ptr& card,
                               std::function<void(std::optional<UserGeneratedContent::Ptr>)> onDecided)
{
    if (!context || !card) return false;
    auto screen = screenFor(context, card, false, [onDecided](UserGeneratedContentEditScreen::Outcome o) {
        // The inner optional is passed on as it is, so a deletion reaches onDecided as an empty
        // value, while closing without a decision does not call it.
        if (o && onDecided) onDecided(*o);
    });
    if (!screen) return false;
    screen->push(context);
    return true;
}

void UGCAddContentButton::choose(const std::shared_ptr<UGCPageViewContext>& context, QWidget* anchor,
                                 UserGeneratedContentAlignment alignment,
                                 std::function<void(UserGeneratedContent::Ptr)> onCreated,
                                 const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    // The menu is placed from the anchor's position in the window, so an anchor that is not shown
    // opens nothing.
    if (!context || !anchor || !anchor->isVisible()) return;
    std::vector<CMItem> items;
    // Each entry copies what it needs, as it runs after this function has returned.
    for (const QString& kind : kinds(owner))
        items.emplace_back(
            kind, [context, kind, alignment, onCreated, owner] { create(context, kind, alignment, onCreated, owner); },
            iconOf(kind));
    TKD::UiContext& ctx = context->uiContext();
    QWidget* root = OverlayRoot::root(ctx);
    if (!root) return;
    const QPointF topLeft = OverlayLayer::toWindow(ctx, anchor, QPointF(0, 0));
    const QRect at(topLeft.toPoint(), anchor->size());
    auto* menu = new ContextMenu(ctx, std::move(items));
    // The width does not depend on the menu's height, so 0 will do here. The order matters: the
    // width has to be fixed before the height can be worked out, and the height is needed to place
    // a menu that opens above its anchor.
    const int width = menuRect(at, root->size(), 0).width();
    menu->setFixedWidth(width);
    // Qt returns -1 from heightForWidth() for a widget whose height does not depend on its width;
    // the size hint is used then.
    const int height = menu->heightForWidth(width) > 0 ? menu->heightForWidth(width) : menu->sizeHint().height();
    menu->setFixedHeight(height);
    OverlayLayer::showAt(ctx, menuRect(at, root->size(), height).topLeft(), menu);
}

// Both the controller and the context are dereferenced without a test and must not be null.
UGCAddContentButton::UGCAddContentButton(std::shared_ptr<UserGeneratedContentController> controller,
                                         std::shared_ptr<UGCPageViewContext> context, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)), m_context(std::move(context))
{
    setObjectName("ugcAddContent");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The controller's new cards open their screens on this button's page unless it has one.
    if (!m_controller->pageViewContext()) m_controller->setPageViewContext(m_context);
    // The controller keeps the listener registered below, so a strong pointer captured there would
    // make it hold itself alive.
    std::weak_ptr<UserGeneratedContentController> weak = m_controller;
    QPointer<QWidget> self(this);
    auto* area = new OutlinedAddButton(m_context->uiContext(), label(), 44, [weak, self](QWidget* at) {
        auto c = weak.lock();
        if (!self || !c) return;
        // The card may come back long after the press, so the controller is looked up again. The
        // button is not needed any more, and a card finished after it has gone is still added.
        c->createUserGeneratedContent(at, [weak](UserGeneratedContent::Ptr card) {
            if (auto c = weak.lock()) c->addUserGeneratedContent(std::move(card));
        });
    });
    area->setObjectName("ugcAddLink");
    row->addWidget(area);
    m_listener = m_controller->addListener([self, weak] {
        if (auto c = weak.lock(); c && self) self->setVisible(c->addingContentsAllowed());
    });
    // Sets the first state directly, without waiting for the controller to report a change.
    setVisible(m_controller->addingContentsAllowed());
}

UGCAddContentButton::~UGCAddContentButton()
{
    // The button's own shared pointer keeps the controller alive up to this call. Removing the
    // listener here stops it from being called for a button that no longer exists.
    m_controller->removeListener(m_listener);
}

} // namespace Tallik::ProfileCards
