/*
 * Fills the conference details from an invitation's JSON text and decides whether a later
 * invitation belongs to the same call. The constructor and update() both run parseJSON and then
 * fall back to the invitation's name for an empty ciid. The synced flag selects what isSameCall
 * compares.
 */
#include "ZAZ/UI/Calls/MRXCallInfo.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "Log/Redact.h"

#include <cstring>
#include <exception>

namespace ZAZ::UI {

namespace {

using ULL = unsigned long long;

// The parser's message without the quoted part of the text.
std::string reasonOf(const char* what)
{
    // Cuts at the first " [", so "bad value [12]" becomes "bad value".
    const char* quote = std::strstr(what, " [");
    return quote ? std::string(what, quote) : std::string(what);
}

} // namespace

MRXCallInfo::MRXCallInfo(ZAZ::ConfInvite* invite) : ACallInfo(invite)
{
    parseJSON(inviteJSON());
    if (ciid.empty()) ciid = inviteName();
    // Depends on the text being there, not on its having parsed.
    synced = !inviteJSON().empty();
}

bool MRXCallInfo::isSameCall(const ZAZ::ConfInvite& invite) const
{
    if (synced) return invite.confValueOne == inviteId();
    return invite.textOne == inviteName();
}

void MRXCallInfo::parseJSON(Utils::StrSlice text)
{
    // An empty text parses to no member: every field is read again as empty.
    try {
        JSON::Object root;
        // A parse error leaves here before the first assignment, so the fields keep their earlier
        // values.
        JSON::parseInto(&root, text);
        ciid = root.getString("ciid", "").str();
        mrxId = root.getString("mrx_id", "").str();
        onlineId = root.getString("online_id", "").str();
        accessCode = root.getString("access_code", "").str();
        pin = root.getString("pin", "").str();
        token = root.getString("token", "").str();
        confSbc = root.getString("conf_sbc", "").str();
        confDid = root.getString("conf_did", "").str();
        // The conf_ keys are only a fallback: with access_code "12" and conf_ac "34" the result is
        // "12".
        if (accessCode.empty()) accessCode = root.getString("conf_ac", "").str();
        if (pin.empty()) pin = root.getString("conf_pin", "").str();
    } catch (const std::exception& e) {
        LOG_PNC("Fail parse MRX JSON: [%s]: %s", Log::textSize(text.view()).c_str(), reasonOf(e.what()).c_str());
    }
}

bool MRXCallInfo::update(ZAZ::ConfInvite* invite)
{
    if (!invite) return false;
    // Checked before anything is changed, so a refused invitation leaves the object as it was.
    if (!isSameCall(*invite)) {
        if (synced)
            LOG_DBG("ZAZ::UI different invite id [%016llX] vs [%016llX]", static_cast<ULL>(invite->confValueOne),
                    static_cast<ULL>(inviteId()));
        else
            LOG_DBG("ZAZ::UI different invite name [%s] vs [%s]", invite->textOne.c_str(), inviteName().c_str());
        return false;
    }
    if (!synced)
        LOG_EVT("ZAZ::UI call [%s] placed as %llu", invite->textOne.c_str(), static_cast<ULL>(invite->confValueOne));
    // Has to come before setInvite, while the previous invitation is still there to compare with.
    if (invite->confValueTwo != messageId()) {
        LOG_DBG("ZAZ::UI::MRXCallInfo[%p] reset MUD value %s to unknown", static_cast<void*>(this),
                ZAZ::ConfInvite::stateName(static_cast<uint32_t>(announcedState)));
        announcedState = 0;
    }
    setInvite(invite);
    LOG_DBG("ZAZ::UI::MRXCallInfo[%p] parse JSON ...", static_cast<void*>(this));
    parseJSON(inviteJSON());
    if (ciid.empty()) ciid = inviteName();
    LOG_DBG("ZAZ::UI::MRXCallInfo[%p] sync DONE.", static_cast<void*>(this));
    // Set even if this invitation has no JSON text, unlike in the constructor; from here on
    // invitations are matched by id.
    synced = true;
    return true;
}

} // namespace ZAZ::UI
