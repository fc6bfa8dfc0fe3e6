#pragma once
// ZAZ::UI::MRXCallInfo: the call info of a chat made from a conference invitation, with the
// conference details read from the invitation's JSON text. Matched to a later invitation by its
// invite id once synced (it had JSON), by the call's name before. A JSON text that fails to parse
// is logged with its length and the reason only: it carries the call's secrets.
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Calls/ACallInfo.h"

#include <string>

namespace ZAZ::UI {

class MRXCallInfo : public ACallInfo {
public:
    explicit MRXCallInfo(ZAZ::ConfInvite* invite);

    bool update(ZAZ::ConfInvite* invite) override;

    // The invite id, or before the first sync the call's name, is the given invitation's.
    bool isSameCall(const ZAZ::ConfInvite& invite) const;

    // The JSON fields; reads what it can and keeps it on a parse failure.
    void parseJSON(Utils::StrSlice text);

    std::string ciid;
    std::string mrxId;
    std::string onlineId;
    std::string accessCode;
    std::string pin;
    std::string token;
    std::string confDid;
    std::string confSbc;
};

} // namespace ZAZ::UI
