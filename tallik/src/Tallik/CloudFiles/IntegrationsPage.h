#pragma once
// Tallik::CloudFiles::IntegrationsPage: "Integrations": one card per outside account (cloud
// storage, e-signature): a progress ring while its check runs, the linked account's name (with
// "Unlink" on a secondary click; a click opens the files screen or the signature requests), or
// "Connect your account", which opens the sign-in dialog.
// Follows DropBoxUtil's link state; an unlink shows the progress and "Unlinking failed" on failure.
#include "TKL/Dropbox/DropBoxUtilObserver.h"
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

class IntegrationsPage : public Utils::ViewPage, public TKL::Dropbox::DropBoxUtilObserver {
public:
    // A card whose check runs: its height and the ring's size.
    static constexpr int kLoadingHeight = 80;
    static constexpr int kLoadingRing = 32;

    explicit IntegrationsPage(TKD::UiContext& ctx);
    ~IntegrationsPage() override;
    QString title() const override { return "Integrations"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;

    void refreshIntegrations();
    void unlink(bool sign);
    void onDropBoxState() override { update(); }
    void onDropBoxSignState() override { update(); }
    void onDropBoxAccountError(const TKL::TSRError& e) override;
    void onDropBoxSignAccountError(const TKL::TSRError& e) override;

    // The cards of the two accounts.
    QWidget* dropBoxAccount() { return card(false); }
    QWidget* dropBoxSignAccount() { return card(true); }

private:
    QWidget* card(bool sign);
    // A card's content while its account is checked: the ring in an area 80 high.
    QWidget* loadingWidget(QWidget* card);

    TKD::UiContext& m_ctx;
    bool m_observing = false;
};

} // namespace Tallik::CloudFiles
