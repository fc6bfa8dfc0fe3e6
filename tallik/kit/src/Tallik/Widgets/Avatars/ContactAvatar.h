#pragma once
// Tallik::Widgets::ContactAvatar: the avatar of an address-book or service contact over the
// renderer; a service user whose presence is known gets the status dot. Rebuilt when its contacts
// list reports the contact changed.
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Widgets/Avatars/ContactChangeListener.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include <memory>
#include <optional>
#include <utility>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Widgets {

class ContactAvatar : public AvatarHolder, public ContactChangeListener {
public:
    using Options = ModelAvatarOptions;

    // The contact's avatar description: picture, initials of the name, service user, its index.
    static TKD::TkdAvatarInfo avatarInfo(const TKD::Zaz::ZazContact& contact);
    static QWidget* build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazContact>& contact, double height,
                          double width, Options options, QWidget* parent = nullptr);

    ContactAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazAContactsList> list,
                  std::shared_ptr<TKD::Zaz::ZazContact> contact, double width, double height, Options options,
                  QWidget* parent = nullptr);
    ~ContactAvatar() override;
    // A new configuration: leaves the old list, joins the new one (also when it is the same).
    void setConfig(std::shared_ptr<TKD::Zaz::ZazAContactsList> list, std::shared_ptr<TKD::Zaz::ZazContact> contact);

    void onContactChanged(tkd_zaz_cnt* contact) override;

protected:
    QWidget* buildTile() override;
    bool showsAsBefore() override;
    bool isMounted() const override { return isVisible(); }
    void rebuild() override { redraw(); }

private:
    // What the tile shows: the description and whether it has the status dot (which follows its
    // user by itself).
    std::optional<std::pair<TKD::TkdAvatarInfo, bool>> m_look;
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazAContactsList> m_list;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    double m_width;
    double m_height;
    Options m_options;
};

} // namespace Tallik::Widgets
