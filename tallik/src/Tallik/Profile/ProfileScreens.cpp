#include "Tallik/Identity/ProfileScreens.h"

#include "Tallik/Profile/ProfileEdit.h"

namespace Tallik::Identity {

std::shared_ptr<Utils::ViewPage> ProfileScreens::editor(TKD::UiContext& ctx, const TKD::TkdSubscription& subscription,
                                                        const QString& verifiedName)
{
    return std::make_shared<Profile::ProfileEdit>(ctx, subscription, verifiedName);
}

} // namespace Tallik::Identity
