#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

namespace {

// Takes value when it differs (and, without takeEmpty, is not empty); true on a change.
bool takeText(std::string& field, const std::string& value, bool takeEmpty)
{
    if ((value.empty() && !takeEmpty) || field == value) return false;
    field = value;
    return true;
}

} // namespace

UCPUserInfo::UCPUserInfo(uint64_t uid, const UserEntry* entry, NetClient* netClient) : ANetUserInfo(uid, nullptr)
{
    if (entry) {
        applyAll(*entry);
        setResolved(false);
    }
    if (uid == 0) {
        setResolved(true);
        firstName = "System";
        LOG_PNC("ZAZ::UI::UCPUserInfo created for zero user, mark it as resolved right now!");
    } else if (netClient && !(netClient->flags() & NetClient::ResolveUsers)) {
        setResolved(true);
    }
}

static bool applyEntry(UCPUserInfo& u, const UserEntry& e, bool takeEmpty)
{
    bool changed = false;
    std::string* fields[6] = {&u.displayName, &u.firstName, &u.lastName, &u.email, &u.phone, &u.profile};
    for (int i = 0; i < 6; ++i) changed |= takeText(*fields[i], e.texts[i], takeEmpty);
    if (e.value117 != u.visibility) {
        u.visibility = e.value117;
        changed = true;
    }
    if (e.value129 != 0 && e.value129 != u.source) {
        u.source = e.value129;
        changed = true;
    }
    if (e.value130 != 0 && e.value130 != u.mcStatus) {
        u.mcStatus = e.value130;
        changed = true;
    }
    if (e.groupId != 0 && (e.groupId != u.groupId || e.groupValue != u.groupAttr)) {
        u.groupId = e.groupId;
        u.groupAttr = e.groupValue;
        changed = true;
    }
    return changed;
}

void UCPUserInfo::applyInfo(const UserEntry& entry, bool force)
{
    LOG_EVT("ZAZ::UI Receive info for user %p %llu", static_cast<void*>(this), static_cast<unsigned long long>(userId));
    if (applyEntry(*this, entry, force)) invalidateUICopy();
    setResolved(true);
}

void UCPUserInfo::applyAll(const UserEntry& entry)
{
    if (applyEntry(*this, entry, true)) invalidateUICopy();
    setResolved(true);
}

} // namespace ZAZ::UI
