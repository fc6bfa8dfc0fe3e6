#pragma once
// Tallik::CloudFiles::DropBoxLoginScreen: the sign-in dialog of the cloud storage or the
// e-signature account (one at a time): "Link your Dropbox account" with "I already have Dropbox",
// which opens the service's authorize address in the browser and asks every 5 s whether the
// account is linked (busy meanwhile), and "Create new Dropbox account" (the sign-up page of the
// setting TK_DROPBOX_SIGNUP_URL or TK_DROPBOX_SIGN_SIGNUP_URL, nothing without one). Closes itself once linked
// (a new cloud link gets its upload folder); a failed authorize address shows "Authentication
// failed".
#include "TKL/Dropbox/DropBoxLinking.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

class DropBoxLoginScreen : public QWidget {
public:
    enum class Mode { dropBox, dropBoxSign };
    DropBoxLoginScreen(TKD::UiContext& ctx, Mode mode, std::function<void()> onGone);
    ~DropBoxLoginScreen() override;

    // Shows the dialog unless one is shown (then onGone never runs).
    static void show(TKD::UiContext& ctx, Mode mode, std::function<void()> onGone = nullptr);
    static void hide(TKD::UiContext& ctx);
    static DropBoxLoginScreen* current(TKD::UiContext& ctx);

    void login();
    bool busy() const { return m_linking != nullptr; }

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    Mode m_mode;
    std::function<void()> m_onGone;
    std::unique_ptr<TKL::Dropbox::DropBoxLinking> m_linking;
};

} // namespace Tallik::CloudFiles
