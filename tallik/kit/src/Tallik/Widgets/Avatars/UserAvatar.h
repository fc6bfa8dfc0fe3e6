#pragma once
// Tallik::Widgets::UserAvatar: the avatar of a service user over the renderer, with the status
// dot while the user's presence is known; rebuilt when the users list reports its user changed.
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include <memory>
#include <optional>
#include <utility>

namespace Tallik::Widgets {

class UserAvatar : public AvatarHolder, public TKD::Zaz::ZazUsersListListenerMixin {
public:
    // The default pictures a user's id picks from (Avatar2::bgColor of id % kDefaultPictures).
    static constexpr int kDefaultPictures = 7;
    using Options = ModelAvatarOptions;

    // The user's avatar description: picture, initials of the name, service user, index = id.
    static TKD::TkdAvatarInfo avatarInfo(const TKD::Zaz::ZazUser& user);
    static QWidget* build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazUser>& user, double height,
                          double width, Options options, QWidget* parent = nullptr);

    UserAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazUser> user, double width, double height,
               Options options, QWidget* parent = nullptr);
    ~UserAvatar() override;

    void onUserChanged(tkd_zaz_user* user) override;

protected:
    QWidget* buildTile() override;
    bool showsAsBefore() override;
    void refreshTile(QWidget* tile) override;

private:
    // Whether the tile of the user carries the status dot.
    static bool showsStatus(const std::shared_ptr<TKD::Zaz::ZazUser>& user, const Options& options);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazUser> m_user;
    double m_width;
    double m_height;
    Options m_options;
    // What the tile shows: the description and whether it has the dot.
    std::optional<std::pair<TKD::TkdAvatarInfo, bool>> m_look;
};

} // namespace Tallik::Widgets
