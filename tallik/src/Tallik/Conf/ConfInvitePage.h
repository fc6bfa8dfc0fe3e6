#pragma once
// Tallik::Conf::ConfInvitePage: the side panel's invite page: "Link" (the meeting's join link,
// after upgrading a two-party call to a conference), "Contacts" (the contact picker) and
// "Recents" (the recent calls from the main window). People picked in the last two share one
// selection; "Invite" adds a call to each, then closes the panel or returns to the attendee list.
// The tab is remembered across runs (InviteTab). GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Conf/InviteTab.h"
#include "Tallik/Mw/RecentItemInfoEx.h"
#include "Tallik/Utils/KeepScrollController.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Conf {

class ConfState;

class ConfInvitePage : public Utils::ViewPage, public TKD::TkdCallSessionListenerMixin {
public:
    explicit ConfInvitePage(ConfState& state);
    ~ConfInvitePage() override;

    QString title() const override { return "Invite"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;
    void onSessionStateChanged() override { update(); }

    InviteTab& tab() { return m_tab; }
    void setTab(uint32_t tab);
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selection() const { return m_selection; }
    // The recents as the main window sent them (none until it answers).
    const std::optional<std::vector<Mw::RecentItemInfoEx>>& recents() const { return m_recents; }
    void setRecentsSearch(const QString& text);
    std::vector<Mw::RecentItemInfoEx> shownRecents() const;
    // A click on a recent row: selects or unselects its contact.
    void toggleRecent(const Mw::RecentItemInfoEx& item);
    bool isInviteShown() const;
    // Adds a call to each selected person by the number that reaches them; people without any
    // number stay selected and a warning names them.
    void invite();
    static QString noNumberText(const QStringList& names);

private:
    QWidget* recentsView();
    QWidget* linkView(Utils::ViewController& controller);

    ConfState& m_state;
    TKD::UiContext& m_ctx;
    InviteTab m_tab;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selection;
    uint64_t m_selectionKey = 0;
    std::optional<QList<Mw::RecentItemInfo>> m_received;
    std::optional<std::vector<Mw::RecentItemInfoEx>> m_recents;
    QString m_search;
    Utils::KeepScrollController m_recentsScroll;
    std::shared_ptr<Widgets::TextController> m_searchController = std::make_shared<Widgets::TextController>();
    std::shared_ptr<TKD::TkdCallSessionImpl> m_awaited;
    std::shared_ptr<Utils::ViewPage> m_meetingPage;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Conf
