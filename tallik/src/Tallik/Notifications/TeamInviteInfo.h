#pragma once
// Tallik::Notifications::TeamInviteInfo: the details of a team invitation fetched by its token
// (who invites, the team with its members, the persona offered). The token goes into the query as
// an encoded value; the request carries no authorisation. read takes an answer as the service
// writes it; missing objects leave their fields empty. It throws JsonTypeError for an answer
// without an integer "retcode" or with a member of another kind than described, so the fetch
// fails.
#include "TallikRest/Completion.h"
#include "TallikRest/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Notifications {

struct TeamInviteInfo {
    QString inviterName;
    QString groupAvatarUrl;
    QString groupDescription;
    QStringList memberAvatarUrls;
    int64_t membersTotal = 0;
    QString personaName;
    QString personaAvatarUrl;

    // "first last", or whichever of the two is not empty.
    static QString makeName(const TallikRest::Json& person);
    static TeamInviteInfo read(const TallikRest::Json& answer);
};

// The details of the invitation with token.
TallikRest::Completion<TeamInviteInfo>::Ptr fetchTeamInviteInfo(TKD::UiContext& ctx, const QString& token);

} // namespace Tallik::Notifications
