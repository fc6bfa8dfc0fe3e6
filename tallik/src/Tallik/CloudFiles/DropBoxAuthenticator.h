#pragma once
// Tallik::CloudFiles::DropBoxAuthenticator: runs an action once the cloud storage (or the
// e-signature account) is linked: at once when it is, else after a load behind "Accessing your
// Dropbox..."; a failed load opens the sign-in dialog, and when that goes the first action runs if
// the account is linked by then, else the second. Thread: UI thread.
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

struct DropBoxAuthenticator {
    static void authenticateDropBox(TKD::UiContext& ctx, std::function<void()> linked,
                                    std::function<void()> notLinked = nullptr);
    static void authenticateDropBoxSign(TKD::UiContext& ctx, std::function<void()> linked,
                                        std::function<void()> notLinked = nullptr);
};

} // namespace Tallik::CloudFiles
