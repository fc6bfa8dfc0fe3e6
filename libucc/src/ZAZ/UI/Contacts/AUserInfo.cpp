/*
 * Implements the user record that travels from the network side to the users lists of the UI. The
 * resolver's record is cloned, and the clone is applied to the persona's list: applyOnUI serves
 * the main client, while update posts a clone to the second client. The status object is shared
 * between a record and its copies, so a change puts another object in its place instead of editing
 * it. setStatus marks the UI copy stale only when the content differs.
 */
#include "ZAZ/UI/Contacts/AUserInfo.h"

#include "Log/Log.h"
#include "Utils/Format.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

namespace {

const char* yesNo(bool on)
{
    return on ? "YES" : "NO";
}

// The users list of persona uid on client (0 main, else the second client), logged when missing.
AUsersList* usersListOf(NetClient& netClient, uint32_t client, uint64_t uid)
{
    // A persona can be missing or have no users list yet; callers then skip the record.
    BasePersona* persona = netClient.findPersona(client, uid);
    if (!persona || !persona->usersList()) {
        LOG_PNC("ZAZ::UI persona %llu not found", static_cast<unsigned long long>(uid));
        return nullptr;
    }
    return persona->usersList();
}

} // namespace

// The record starts with a default status, so status() can dereference m_status without a check.
AUserInfo::AUserInfo(uint64_t uid)
    : AObjectInfo(KindUser), userId(uid), m_status(RefObj::Ptr<ContactStatus>::adopt(new ContactStatus()))
{
    groupIds.reserve(4);
    LOG_MA1("ZAZ::UI::AUserInfo[%p]::AUserInfo(%llu)", static_cast<void*>(this), static_cast<unsigned long long>(uid));
}

// The members are listed by hand, so a new field must be added here too or clones lose it.
AUserInfo::AUserInfo(const AUserInfo& o)
    : AObjectInfo(o),
      userId(o.userId),
      groupIds(o.groupIds),
      displayName(o.displayName),
      firstName(o.firstName),
      lastName(o.lastName),
      email(o.email),
      phone(o.phone),
      profile(o.profile),
      visibility(o.visibility),
      source(o.source),
      mcStatus(o.mcStatus),
      groupId(o.groupId),
      groupAttr(o.groupAttr),
      m_status(o.m_status)
{
    LOG_MA1("ZAZ::UI::AUserInfo[%p]::AUserInfo(%llu) [cpy]", static_cast<void*>(this),
            static_cast<unsigned long long>(userId));
}

AUserInfo::~AUserInfo()
{
    LOG_MA1("ZAZ::UI::AUserInfo[%p]::~AUserInfo(%llu)", static_cast<void*>(this),
            static_cast<unsigned long long>(userId));
}

bool AUserInfo::hasGroup(uint64_t id) const noexcept
{
    for (uint64_t g : groupIds)
        if (g == id) return true;
    return false;
}

void AUserInfo::setNames(const ContactInfo& c)
{
    firstName = c.firstName;
    lastName = c.lastName;
    // The space is added only when both names are there: Ann and Lee give Ann Lee, Ann alone gives
    // Ann.
    displayName = c.firstName;
    if (!c.firstName.empty() && !c.lastName.empty()) displayName += ' ';
    displayName += c.lastName;
    // The profile is built anew from the contact, so whatever the old profile text held is
    // replaced.
    SocialInfo social;
    social.bio = c.BIO;
    social.avatar = c.avatarURL;
    social.verified = c.isVerified();
    for (const PhoneNumberInfo& n : c.phoneNumbers) social.phones.push_back(n.toProfile());
    profile = SocialInfo::toJSON(social);
}

bool AUserInfo::sameStatus(const ContactStatus& a, const ContactStatus& b) noexcept
{
    return a.priority == b.priority && a.type == b.type && a.extraValue == b.extraValue && a.typeName == b.typeName &&
           a.text == b.text;
}

bool AUserInfo::setStatus(ContactStatus* status)
{
    // Equal content in a different object counts as no change, which spares the UI a needless
    // update.
    if (!status || sameStatus(*status, *m_status)) return false;
    m_status.reset(status);
    invalidateUICopy();
    return true;
}

void AUserInfo::dump(std::string& out) const
{
    std::string groups;
    for (size_t i = 0; i < groupIds.size(); ++i)
        Utils::appendFormat(groups, i == 0 ? "%llu" : ", %llu", static_cast<unsigned long long>(groupIds[i]));
    const bool ui = hasFlag(UICopyCurrent);
    // Locked is the reverse of UIBound; while it reads YES, update sends nothing to the second
    // client.
    Utils::appendFormat(out,
                        "User %llu resolved: %s, have UI: %s, UI updated: %s, locked: %s\r\n  Groups: %s\r\n"
                        "  Display name: [%s]\r\n  First name, last name: [%s] [%s]\r\n  Email: [%s]\r\n"
                        "  Phone: [%s]\r\n  Profile: %s\r\n",
                        static_cast<unsigned long long>(userId), yesNo(isResolved()), yesNo(ui), yesNo(ui),
                        hasFlag(UIBound) ? "NO" : "YES", groups.c_str(), displayName.c_str(), firstName.c_str(),
                        lastName.c_str(), email.c_str(), phone.c_str(), profile.c_str());
}

void AUserInfo::checkResolved(Resolver&) {}

AObjectInfo* AUserInfo::makeCopy(Resolver&) const
{
    return clone();
}

AUserInfo* AUserInfo::clone() const
{
    // ANetUserInfo does not override this, so cloning a network-side record gives a plain
    // AUserInfo without its locations and sync groups.
    return new AUserInfo(*this);
}

void AUserInfo::applyOnUI(NetClient& netClient, uint64_t ownerId)
{
    // Hands over this object itself, not another clone, so it has to be a copy that the network
    // side no longer changes.
    if (AUsersList* list = usersListOf(netClient, 0, ownerId)) list->applyUserInfo(this);
}

void AUserInfo::update(Resolver& resolver)
{
    // An unresolved record, or one without the UIBound flag, is not passed on.
    if (!isResolved() || !hasFlag(UIBound)) return;
    NetClient* netClient = resolver.netClient();
    if (!netClient) return;
    AClient2* client2 = netClient->client2();
    if (!client2) return;
    const uint32_t channel = client2->id();
    const uint64_t owner = resolver.ownerId();
    // The clone is made now, on the calling side, because this record may change before the posted
    // function runs.
    Ptr copy = Ptr::adopt(clone());
    // Keeps the net client alive until the posted function has run.
    NetClient::Ptr held(netClient);
    netClient->postToUI(channel, [held, copy, channel, owner] {
        // The second client may be gone or replaced by then, so it is looked up again by its id
        // instead of keeping the pointer.
        if (!held->findClient2(channel).second) return;
        if (AUsersList* list = usersListOf(*held, channel, owner)) list->applyUserInfo(copy.get());
    });
}

} // namespace ZAZ::UI
