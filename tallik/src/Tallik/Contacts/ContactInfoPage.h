#pragma once
// Tallik::Contacts::ContactInfoPage: the card of one contact: avatar (star for a favourite), name
// with the verified mark, bio, the relationship button (blocked, connect, requested, following,
// follows you), the price line, the actions acl1 allows (Call, Message, Video, Meeting), the
// phone numbers of a telephone contact, the social links, and a menu of the contact's management
// actions (favourite, connect, withdraw, remove, accept or decline, edit, block or unblock). It
// follows the contacts list and the block list while it lives and watches the contact's user.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/Zaz/ZazAContactsList.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Utils/PageWithMenu.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Widgets/CardScrollKeeper.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsList;
}

namespace Tallik::Widgets {
class CardLayoutWidget;
}
namespace Tallik::ProfileCards {
class UserGeneratedContentController;
struct UserGeneratedContentLayoutKey;
}

namespace Tallik::Contacts {

class ContactInfoPage : public Utils::PageWithMenu,
                        public Utils::BlockListListenerMixin,
                        public Utils::PageWithNavigatorProvider {
public:
    // The 4-bit permissions of acl1 (value 1 forbids).
    enum class Permission { call = 0, video = 4, meeting = 8, message = 12 };
    static bool allows(uint64_t acl1, Permission p) { return ((acl1 >> static_cast<int>(p)) & 0xF) != 1; }

    // The relationship button: its text (empty: none) and what a tap does.
    enum class Relation { none, blocked, connect, requested, following, followsYou };
    struct RelationButton {
        Relation relation = Relation::none;
        QString text;
    };
    static RelationButton relationButton(const TKD::Zaz::ZazContact& contact, bool blocked);
    // The action buttons shown, by caption ("Call", "Message", "Video", "Meeting").
    static std::vector<QString> actionNames(const TKD::Zaz::ZazContact& contact);
    // The event line the page logs when it opens.
    static QString logLine(const TKD::Zaz::ZazContact& contact);
    // The page a contact row opens, its full info loaded first: a group's page for a group, else
    // the contact's card; none for a contact that is not valid.
    static std::shared_ptr<Utils::ViewPage> pageFor(TKD::UiContext& ctx,
                                                    const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    // The group a loaded contact stands for (its user info's group), none for a contact.
    static std::optional<TKD::Zaz::ZazGroupInfo> groupOf(const TKD::Zaz::ZazContact& contact);

    ContactInfoPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact, bool ugcShow = true);
    ~ContactInfoPage() override;

    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_contact; }
    const std::optional<Utils::BlockList::Contact>& blocked() const { return m_blocked; }
    // The read-only profile cards of a service user; none otherwise.
    const std::shared_ptr<ProfileCards::UserGeneratedContentController>& cards() const { return m_cards; }

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // A report that changes what a section shows redraws that section alone; the rest, with a
    // press, hover or animation under way in it, stays; so does the avatar, made anew in its place
    // for another picture or a change of the favourite's star.
    bool refreshWidget() override;
    QWidget* rightButton(QWidget* parent) override;
    QWidget* buildMenu() override;
    std::vector<Widgets::CMItem> menuItems();
    void onBlockedContactsChanged() override;
    void onPageRemoved() override;

    // The actions, as the buttons and the menu run them.
    void call(bool video, bool meeting);
    void message();
    void requestToConnect();
    void followBack();
    void unfollow();
    void withdraw();
    void disconnect();
    void applyRequest(bool accept, bool fromMenu);
    void unblock();
    void toggleFavorite();

private:
    // The sections of the content, top to bottom, each in a slot of its own.
    enum Section { header, request, actions, phones, socials, cardsSection, sectionCount };
    // What the card showed at its last build, section by section.
    struct Shows {
        TKD::TkdAvatarInfo avatar;
        bool favorite = false;
        std::vector<QString> header;
        bool request = false;
        std::vector<QString> actions;
        std::vector<TKD::Zaz::ZazPhoneNumberInfo> phones;
        std::vector<TKD::Zaz::ZazSocialIdInfo> socials;
        bool cards = false;
    };
    Shows showsNow() const;
    bool avatarShows(const Shows& a, const Shows& b) const { return a.avatar == b.avatar && a.favorite == b.favorite; }
    QWidget* buildSection(Section section);
    void fillSlot(Section section);
    QWidget* requestRow();

    std::shared_ptr<TKD::Zaz::ZazContactsList> contactsList() const;
    void lookUpBlocked();
    void refresh();
    void replaceWith(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    QWidget* avatar(double width, double height);
    QWidget* content(double factor);
    QWidget* titleBlock(double factor);
    QWidget* actionRow();
    QWidget* phoneSection();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    std::shared_ptr<TKD::Zaz::ZazContactsList> m_list;
    TKD::Zaz::ZazAContactsList::Listener m_listener;
    std::optional<Utils::BlockList::Contact> m_blocked;
    std::shared_ptr<ProfileCards::UserGeneratedContentController> m_cards;
    // The cards' layout state, kept across the page's rebuilds.
    std::shared_ptr<ProfileCards::UserGeneratedContentLayoutKey> m_cardsLayoutKey;
    bool m_watching = false;
    int m_relationBoxHeight = -1; // the relationship button's box at the last build; -1 before it
    bool m_removed = false;
    double m_factor = 1;
    QPointer<Widgets::CardLayoutWidget> m_card;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_slots[sectionCount];
    std::optional<Shows> m_shows;
    bool m_cardsChanged = false; // the cards' controller reported since the cards were drawn
    // The card's scroll offset, kept across the page's rebuilds.
    Widgets::CardScrollKeeper m_scroll;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Contacts
