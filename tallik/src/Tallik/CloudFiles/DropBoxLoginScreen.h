#pragma once
// Tallik::CloudFiles::DropBoxLoginScreen: the sign-in dialog of the cloud storage or the
// e-signature account (one at a time): "Link your Dropbox account" with "I already have Dropbox",
// which opens the service's authorize address in the browser and asks every 5 s whether the
// account is linked (the banner, texts and buttons under the busy veil meanwhile), and "Create
// new Dropbox account" (the sign-up page of the setting TK_DROPBOX_SIGNUP_URL or
// TK_DROPBOX_SIGN_SIGNUP_URL, nothing without one). Whatever its
// mode, it closes itself once either account is linked (a new cloud link gets its upload folder)
// and tells an account check's failure other than "no linked account" ("Access denied to ...");
// a failed authorize address shows "Authentication failed" with the service's error.
#include "TKL/Dropbox/DropBoxLinking.h"
#include "Tallik/CloudFiles/DBLSMode.h"
#include "TKL/Dropbox/DropBoxUtilObserver.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

class DropBoxLoginScreen : public QWidget, public TKL::Dropbox::DropBoxUtilObserver {
public:
    DropBoxLoginScreen(TKD::UiContext& ctx, DBLSMode mode, std::function<void()> onGone);
    ~DropBoxLoginScreen() override;

    // Shows the dialog unless one is shown (then onGone never runs).
    static void show(TKD::UiContext& ctx, DBLSMode mode, std::function<void()> onGone = nullptr);
    static void hide(TKD::UiContext& ctx);
    static DropBoxLoginScreen* current(TKD::UiContext& ctx);

    // The primary buttons: the authorize address of the account in the browser, then the polls.
    void loginDropBox();
    void loginSign();
    // The secondary button: the mode's sign-up page in the browser.
    void createNewAccount();
    // The link steps run, or a check of the mode's account is in flight.
    bool busy() const;

    void onDropBoxState() override;
    void onDropBoxSignState() override;
    void onDropBoxAccountError(const TKL::TSRError& e) override;
    void onDropBoxSignAccountError(const TKL::TSRError& e) override;

private:
    // The texts of a mode's content.
    struct Texts {
        QString heading, description, primary, secondary;
    };
    // Brings the content up to date: the veiled or bare banner, texts and buttons are made anew
    // only when the veil comes or goes, the wait of the link steps (with the address) only when it
    // changes; a check that starts or ends while the same is shown leaves the widgets, and a
    // selection in the address, as they are.
    void rebuild();
    // The wait of the link steps, with the authorize address to open by hand once it is known.
    static QWidget* linkWait(const QString& address);
    // The banner, the texts and both buttons of the mode's account.
    QWidget* dropBoxContent();
    QWidget* signContent();
    QWidget* content(const Texts& texts, void (DropBoxLoginScreen::*login)());
    void login(TKL::Dropbox::DropBoxLinking::Service service);
    // Closes the dialog for a linked account unless the running link steps of that account do.
    void linked(TKL::Dropbox::DropBoxLinking::Service service);

    TKD::UiContext& m_ctx;
    DBLSMode m_mode;
    std::function<void()> m_onGone;
    std::unique_ptr<TKL::Dropbox::DropBoxLinking> m_linking;
    // What the content was last made for.
    struct Shows {
        bool busy = false;
        bool linking = false;
        QString address;
        bool operator==(const Shows&) const = default;
    };
    std::optional<Shows> m_shows;
    QPointer<QWidget> m_body; // the banner, texts and buttons, veiled while busy
    QPointer<QWidget> m_wait; // while the link steps run
};

} // namespace Tallik::CloudFiles
