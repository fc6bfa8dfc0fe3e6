#pragma once
// Tallik::Chat::GroupChatInfoPage: the page of a group chat that belongs to no group: its picture,
// name and members, with actions on the chat (the "Group chat" bar, "Add members", the page menu)
// and on each member (a row's chat icon and options menu). It listens to its chat from
// construction until onPageDispose; member changes refill both lists and keep the search text.
// Removing a member takes it out of the lists at once; the service decides whether the kick holds,
// and the next member change of the chat refills the lists from the chat. Other changes of the chat
// redraw the card in place, so the member search keeps its text, cursor and focus and the title its
// selection. The member list keeps the row of every member that is still shown (a press or hover
// on its icons stays) and builds rows only for members it did not show.
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "Tallik/Utils/PageWithMenu.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

class QVBoxLayout;

namespace Tallik::Utils {
class KeepScrollController;
}
namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::Chat {

class GroupChatInfoPage : public Utils::PageWithMenu, public TKD::Zaz::ZazChatListenerMixin {
public:
    static constexpr double kContentHeight = 520;
    static constexpr double kAvatarRadius = 16;

    GroupChatInfoPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat);
    ~GroupChatInfoPage() override;

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* buildMenu() override;
    void onPageDispose() override;
    void onMembersChanged(TKD::Zaz::ZazChat&) override;
    void onChatChanged(TKD::Zaz::ZazChat&) override;

    // The member search's text as typed (the field shows it).
    void setSearchText(const QString& text);
    // The member row's options menu (its items in order) and what it shows.
    std::vector<Widgets::CMItem> memberMenu(int index);
    void openMemberMenu(int index);
    std::vector<Widgets::CMItem> pageMenu();

    const std::shared_ptr<TKD::Zaz::ZazChat> chat;
    const std::vector<TKD::Zaz::ZazChatUser>& members() const { return m_members; }
    const std::vector<TKD::Zaz::ZazChatUser>& shownMembers() const { return m_shownMembers; }
    int menuIndex() const { return m_menuIndex; }
    std::vector<QWidget*> memberRows() const;

private:
    // What a member row shows; a row is kept while its member shows the same.
    struct RowKey {
        uint64_t uid = 0;
        QString name;
        const void* user = nullptr;
        bool operator==(const RowKey&) const = default;
    };
    static RowKey rowKey(const TKD::Zaz::ZazChatUser& member);

    void _updateSearch();
    // The member rows for _shownMembers, in their order: the rows of members still shown stay.
    void fillMembers();
    // Repaints the chat's avatar (its member tiles follow the chat).
    void updateAvatars();
    int shownIndexOf(uint64_t uid) const;
    QWidget* _avatar(double width, double height);
    QWidget* _content();
    QWidget* _buildMember(int index);
    void addMembers();
    // The add icon and "Add members"; a tap opens the add-member page.
    QWidget* addMemberBtn();
    std::shared_ptr<TKD::Zaz::ZazContact> contactOf(uint64_t uid);
    void showContact(uint64_t uid);
    void call(uint64_t uid, bool isMeet);
    void message(uint64_t uid);
    void removeMember(uint64_t uid);
    void leaveChat();
    // The options icon of the row at _menuIndex in the member list's coordinates.
    std::optional<QRect> menuAnchorRect() const;

    TKD::UiContext& m_ctx;
    QString m_searchText;
    std::unique_ptr<Utils::KeepScrollController> m_scrollController;
    std::vector<TKD::Zaz::ZazChatUser> m_members;
    std::vector<TKD::Zaz::ZazChatUser> m_shownMembers;
    int m_menuIndex = -1;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_title;
    QPointer<Widgets::SearchInput> m_search;
    QPointer<QWidget> m_list;
    QPointer<QVBoxLayout> m_rows;
    Widgets::KeptRows<RowKey> m_keptRows; // the rows of m_rows
};

} // namespace Tallik::Chat
