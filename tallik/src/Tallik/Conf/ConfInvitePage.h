#pragma once
// Tallik::Conf::ConfInvitePage: the side panel's invite page: "Link" (the meeting's join link,
// after upgrading a two-party call to a conference), "Contacts" (the contact picker) and
// "Recents" (the recent calls from the main window). People picked in the last two share one
// selection; "Invite" adds a call to each, then closes the panel or returns to the attendee list.
// The tab is remembered across runs (InviteTab); the Link and Recents tabs are InviteLink and
// InviteRecents. On the Contacts tab a change of the selection redraws the Invite row only: the
// picker follows the selection itself and keeps its state; on the Recents tab a search keystroke or
// a change of the selection brings the recents up to date in place. GUI thread.
#include "Tallik/Conf/InviteLink.h"
#include "Tallik/Conf/InviteRecents.h"
#include "Tallik/Conf/InviteTab.h"
#include "Tallik/Mw/RecentItemInfoEx.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Contacts {
class ContactsPickerWidget;
}

namespace Tallik::Conf {

class ConfState;

class ConfInvitePage : public Utils::ViewPage {
public:
    explicit ConfInvitePage(ConfState& state);
    ~ConfInvitePage() override;

    QString title() const override { return "Invite"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // In place while the tab shown stays (its content and the Invite row; on Link while it shows
    // what it showed), else false: the page is made anew.
    bool refreshWidget() override;
    void onPageDispose() override;

    InviteTab& tab() { return m_tab; }
    void setTab(uint32_t tab);
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selection() const { return m_selection; }
    InviteRecents& recents() { return m_recents; }
    InviteLink& link() { return m_link; }
    std::vector<Mw::RecentItemInfoEx> shownRecents() const { return m_recents.shownItems(); }
    bool isInviteShown() const;
    // Adds a call to each selected person by the number that reaches them; people without any
    // number stay selected and a warning names them.
    void invite();
    static QString noNumberText(const QStringList& names);

private:
    // The 12 px gap and the Invite button, or none while the button is hidden.
    QWidget* inviteRow();

    ConfState& m_state;
    TKD::UiContext& m_ctx;
    InviteTab m_tab;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selection;
    uint64_t m_selectionKey = 0;
    InviteRecents m_recents;
    InviteLink m_link;
    // The widget made last, its column, its Invite row and the tab it shows.
    QPointer<QWidget> m_root;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_inviteRow;
    QPointer<Contacts::ContactsPickerWidget> m_picker;
    uint32_t m_shownTab = 0;
};

} // namespace Tallik::Conf
