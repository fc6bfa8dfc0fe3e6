#pragma once
// Tallik::Contacts::ContactCards: the contact card's content cards (read-only). Declared here and
// defined by ProfileCards, above Contacts (ProfileCards/ContactCards.cpp), so Contacts names no
// ProfileCards screen.
#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}
namespace Tallik::Utils {
class ViewPage;
}
namespace Tallik::ProfileCards {
class UserGeneratedContentController;
struct UserGeneratedContentLayoutKey;
}

namespace Tallik::Contacts {

struct ContactCards {
    using Cards = std::shared_ptr<ProfileCards::UserGeneratedContentController>;
    // The contact's cards, their contents pulled; arrived runs when the pull ends.
    static Cards open(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContact>& contact,
                      std::function<void()> arrived);
    static void dispose(const Cards& cards);
    static bool hasContents(const Cards& cards);
    using LayoutKey = std::shared_ptr<ProfileCards::UserGeneratedContentLayoutKey>;
    // The cards' layout for the card's column; their screens open on page's controller.
    static QWidget* layout(TKD::UiContext& ctx, const Cards& cards, std::weak_ptr<Utils::ViewPage> page);
    // The same, going on from the cards' states that key holds, made at its first use, and
    // keeping them there for the next build of the page.
    static QWidget* layout(TKD::UiContext& ctx, const Cards& cards, std::weak_ptr<Utils::ViewPage> page,
                           LayoutKey& key);
};

} // namespace Tallik::Contacts
