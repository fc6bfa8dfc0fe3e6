#pragma once
// Tallik::Notifications::GetTeamInfiteInfo: the request for the details of a team invitation by
// its token (who invites, the team with its members, the persona offered) and what it brought:
// done once it has ended, retcode 0 after a valid answer and -1 after any failure. The token goes
// into the query as an encoded value; the request carries no authorisation. Missing objects leave
// their fields as they were; an answer without an integer "retcode", or with a member of another
// kind than described, counts as a failure. Owned by its dialog; UI thread.
#include "TallikRest/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Notifications {

class GetTeamInfiteInfo : public std::enable_shared_from_this<GetTeamInfiteInfo> {
public:
    using Update = std::function<void()>;

    GetTeamInfiteInfo(TKD::UiContext& ctx, QString token, Update update);

    // Sends the request; update runs once it has ended, unless this object is gone by then.
    void send();
    // "first last", or whichever of the two is not empty.
    static QString makeName(const TallikRest::Json& person);
    // Takes a valid answer into the fields, "retcode" last; throws JsonTypeError for one that does
    // not read as described.
    void read(const TallikRest::Json& answer);

    QString inviterName;
    QString groupAvatarUrl;
    QString groupDescription;
    QStringList memberAvatarUrls;
    int64_t membersTotal = 0;
    QString personaName;
    QString personaAvatarUrl;
    int64_t retcode = -1;
    bool done = false;

private:
    TKD::UiContext& m_ctx;
    QString m_token;
    Update m_update;
};

} // namespace Tallik::Notifications
