/*
 * Shows a contact's cards read-only through a handle that is the shared controller itself. open()
 * creates it and starts the loading, layout() builds a widget over it, and dispose() ends it; the
 * handle passed back in must not be null.
 */
#include "Tallik/Contacts/ContactCards.h"

#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayoutKey.h"
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::Contacts {

using ProfileCards::UserGeneratedContentController;

ContactCards::Cards ContactCards::open(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContact>& contact,
                                       std::function<void()> arrived)
{
    auto cards =
        std::make_shared<UserGeneratedContentController>(ctx, ProfileCards::UserGeneratedContentAccessMode::readOnly,
                                                         contact);
    // The pull's results are ignored, so arrived only signals its end and hasContents() tells
    // whether there is anything to show. It is called unchecked and must not be empty.
    cards->pullContents()->then([arrived = std::move(arrived)](auto, auto) { arrived(); });
    return cards;
}

void ContactCards::dispose(const Cards& cards)
{
    cards->dispose();
}

bool ContactCards::hasContents(const Cards& cards)
{
    return !cards->contents().empty();
}

QWidget* ContactCards::layout(TKD::UiContext& ctx, const Cards& cards, std::weak_ptr<Utils::ViewPage> page)
{
    // This key is not handed back; a caller that wants to keep one across layouts uses the other
    // overload.
    LayoutKey own;
    return layout(ctx, cards, std::move(page), own);
}

QWidget* ContactCards::layout(TKD::UiContext& ctx, const Cards& cards, std::weak_ptr<Utils::ViewPage> page,
                              LayoutKey& key)
{
    // An empty key is filled in for the caller, and a later call with it reuses the same object.
    if (!key) key = std::make_shared<ProfileCards::UserGeneratedContentLayoutKey>();
    auto* layout = new ProfileCards::UserGeneratedContentLayout(
        ctx, cards, std::make_shared<ProfileCards::UGCPageViewContext>(ctx, page), nullptr, key);
    // A chat or a call started from a card closes the card's page.
    layout->setOnAction([page] {
        if (auto p = page.lock()) p->popPage();
    });
    return layout;
}

} // namespace Tallik::Contacts
