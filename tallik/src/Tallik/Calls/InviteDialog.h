#pragma once
// Tallik::Calls::InviteDialog: brings more people into a running call, 600 x 600: the Link tab
// (the meeting invite page of a conference, or for a two-party call the upgrade page that makes it
// one first; "Dial-in numbers" with a back button while a page is pushed above it), the Contacts
// tab (a contact picker) and the Recents tab. The tab last chosen is kept in the ui section. Invite,
// shown outside the Link tab while contacts are chosen, adds a call to each one in selection order
// and closes the dialog. A change of the selection redraws the Invite row only: the picker of the
// tab stays, with its scroll position, search text, focus and hover; the title row and the tabs are
// made anew only when what they show changes (a page pushed or popped, another tab). A change of the
// link stack redraws the Link tab only while it shows, in place when its page can.
// GUI thread only.
#include "TKD/TkdCallSessionImpl.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace TKD::Zaz {
class ZazContactsSelectorModel;
}
namespace Tallik::Utils {
class ViewController;
class ViewControllerListener;
}

namespace Tallik::Calls {

class InviteDialog : public QWidget {
public:
    static constexpr int kLink = 0;
    static constexpr int kContacts = 1;
    static constexpr int kRecents = 2;
    static constexpr int kRadius = 16;

    InviteDialog(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent = nullptr);
    ~InviteDialog() override;

    // Opens the dialog in the overlay's dialog slot; returns its overlay id.
    static int64_t show(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call);

    int tab() const { return m_tab; }
    void setTab(int tab);
    bool isInviteShown() const { return m_inviteShown; }
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selection() const { return m_selection; }
    Utils::ViewController* linkStack() const { return m_stack.get(); }
    QString titleText() const;
    void doInvite();

protected:
    // The white rounded sheet, painted: a style sheet here would restyle the pickers inside.
    void paintEvent(QPaintEvent* event) override;

private:
    // Redraws the title row, the tabs and the Invite row; the tab's content too when content is
    // set (a new tab, a page change of the link stack) or there is none yet.
    void rebuild(bool withContent = true);
    QWidget* header(bool pushed);
    QWidget* content();
    QWidget* footer();
    QWidget* linkTab();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    int m_tab = kLink;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selection;
    uint64_t m_selectionListener = 0;
    std::unique_ptr<Utils::ViewController> m_stack;
    std::shared_ptr<Utils::ViewControllerListener> m_stackListener;
    bool m_inviteShown = false;
    // What the title row was made for, and whether the column was built once.
    bool m_headerPushed = false;
    int m_headerTab = kLink;
    bool m_built = false;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_footer;
};

} // namespace Tallik::Calls
