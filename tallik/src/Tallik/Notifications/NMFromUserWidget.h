#pragma once
// Tallik::Notifications::NMFromUserWidget: the view of an NMFromUser entry: the entry's user's
// avatar and the entry's content. It holds the user and listens to the users lists from creation
// to disposal; a change of that user draws the avatar anew in its place and writes a new name (or
// its resolution) into the content in place, so the entry's buttons, presses and hovers stay.
#include "TKD/Lifetime.h"
#include "TKD/Zaz/ZazUsersList.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazUser;
}

namespace Tallik::Notifications {

class NMFromUser;

class NMFromUserWidget : public QWidget, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    NMFromUserWidget(TKD::UiContext& ctx, std::shared_ptr<const NMFromUser> entry, QWidget* parent = nullptr);
    ~NMFromUserWidget() override;

    // The entry's user as last built (the empty user before the first build, null without a list).
    const std::shared_ptr<TKD::Zaz::ZazUser>& user() const { return m_user; }
    // Builds the entry again; the wipe buttons' and the meeting answers' callback.
    void rebuild();

    void onUserChanged(tkd_zaz_user* user) override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<const NMFromUser> m_entry;
    std::shared_ptr<TKD::Zaz::ZazUser> m_user;
    // The name the content shows.
    QString m_shownName;
    QPointer<QWidget> m_content;
    QVBoxLayout* m_box = nullptr;
    TKD::Lifetime::Token m_window;
};

} // namespace Tallik::Notifications
