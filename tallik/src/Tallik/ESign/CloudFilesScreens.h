#pragma once
// Tallik::ESign::CloudFilesScreens: what the e-signature screens take from the cloud storage's:
// its login in the e-signature mode, the e-signature service's logo and a further request for the
// message editor. Declared here and defined by CloudFiles, above ESign
// (CloudFiles/CloudFilesScreens.cpp), so ESign names no CloudFiles screen.
#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}
namespace Tallik::Chat {
class AttachmentsList;
}

namespace Tallik::ESign {

struct CloudFilesScreens {
    // The storage's login screen for the e-signature account; gone runs when it closes.
    static void signLogin(TKD::UiContext& ctx, std::function<void()> gone);
    static QWidget* signLogo(TKD::UiContext& ctx);
    // A new e-signature request joins the editor's attachments.
    static void addSignRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list);
};

} // namespace Tallik::ESign
