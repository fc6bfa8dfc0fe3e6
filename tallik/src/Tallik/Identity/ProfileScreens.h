#pragma once
// Tallik::Identity::ProfileScreens: the profile editor a verified name is applied in. Declared
// here and defined by Profile, above Identity (Profile/ProfileScreens.cpp), so Identity names no
// Profile screen.
#include "TKD/TkdSubscription.h"

#include <QString>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Identity {

struct ProfileScreens {
    // The subscription's profile editor with verifiedName filled in.
    static std::shared_ptr<Utils::ViewPage> editor(TKD::UiContext& ctx, const TKD::TkdSubscription& subscription,
                                                   const QString& verifiedName);
};

} // namespace Tallik::Identity
