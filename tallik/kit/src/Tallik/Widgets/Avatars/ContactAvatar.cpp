/*
 * Draws a contact through AvatarHolder::tileOf and adds a status dot when statusUser finds a
 * service user whose presence is known. The control joins the contacts list it is given, and
 * onContactChanged reloads the contact before asking for a redraw. showsAsBefore compares the
 * description and the presence of the dot with the last pair; the dot's colour is left out, since
 * the dot is a UserStatus that listens to its user itself.
 */
#include "Tallik/Widgets/Avatars/ContactAvatar.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"

namespace Tallik::Widgets {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazUser;

TKD::TkdAvatarInfo ContactAvatar::avatarInfo(const ZazContact& contact)
{
    return contact.avatarInfo();
}

namespace {

// The loaded user of a service contact whose presence is known, when its tile shows the dot.
std::shared_ptr<ZazUser> statusUser(TKD::UiContext& ctx, const std::shared_ptr<ZazContact>& contact,
                                    const ContactAvatar::Options& options)
{
    if (!options.showStatus || !contact || !contact->isTallik()) return nullptr;
    // The user is made and loaded anew on each call, so the flags are read after a fresh load.
    // build hands the same object on to the dot, while showsAsBefore only tests it for null.
    auto user = std::make_shared<ZazUser>(ctx, contact->userImpl(), contact->userId());
    user->load();
    return (user->flags() & ZazUser::kPresenceKnown) ? user : nullptr;
}

} // namespace

QWidget* ContactAvatar::build(TKD::UiContext& ctx, const std::shared_ptr<ZazContact>& contact, double height,
                              double width, Options options, QWidget* parent)
{
    QWidget* status = nullptr;
    if (auto user = statusUser(ctx, contact, options)) status = new UserStatus(ctx, user, nullptr, UserStatus::kDiameter);
    return AvatarHolder::tileOf(ctx, contact ? avatarInfo(*contact) : TKD::TkdAvatarInfo{}, height, width, options,
                                status, parent);
}

ContactAvatar::ContactAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazAContactsList> list,
                             std::shared_ptr<ZazContact> contact, double width, double height, Options options,
                             QWidget* parent)
    : AvatarHolder(parent),
      m_ctx(ctx),
      m_list(std::move(list)),
      m_contact(std::move(contact)),
      m_width(width),
      m_height(height),
      m_options(options)
{
    setObjectName("contactAvatar");
    if (m_list) m_list->addListener(this);
    listensToContacts = true;
    rebuildTile();
}

ContactAvatar::~ContactAvatar()
{
    if (m_list) m_list->delListener(this);
}

void ContactAvatar::setConfig(std::shared_ptr<TKD::Zaz::ZazAContactsList> list, std::shared_ptr<ZazContact> contact)
{
    // Left before m_list is replaced, while the old list can still be reached; passing the same
    // list again just leaves and rejoins it.
    if (m_list) m_list->delListener(this);
    m_list = std::move(list);
    m_contact = std::move(contact);
    if (m_list) m_list->addListener(this);
    // Another contact's dot follows another user: a new tile.
    m_look.reset();
    rebuildTile();
}

void ContactAvatar::onContactChanged(tkd_zaz_cnt* contact)
{
    // Contacts are matched by handle; a change to another contact, or a null handle, is ignored.
    if (!m_contact || !contact || contact != m_contact->handle()) return;
    m_contact->loadShortInfo();
    redraw();
}

QWidget* ContactAvatar::buildTile()
{
    return build(m_ctx, m_contact, m_height, m_width, m_options);
}

bool ContactAvatar::showsAsBefore()
{
    const std::pair<TKD::TkdAvatarInfo, bool> now{m_contact ? avatarInfo(*m_contact) : TKD::TkdAvatarInfo{},
                                                  statusUser(m_ctx, m_contact, m_options) != nullptr};
    const bool same = m_look == now;
    m_look = now;
    return same;
}

} // namespace Tallik::Widgets
