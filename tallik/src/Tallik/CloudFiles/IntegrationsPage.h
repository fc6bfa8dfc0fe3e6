#pragma once
// Tallik::CloudFiles::IntegrationsPage: "Integrations": one card per outside account (cloud
// storage, e-signature): a progress ring while its check runs, the linked account's name (with
// "Unlink" on a secondary click; a click opens the files screen or the signature requests), or
// "Connect your account", which opens the sign-in dialog.
// Follows DropBoxUtil's link state; an unlink shows the progress and "Unlinking failed" on failure.
#include "TKL/Dropbox/DropBoxUtilObserver.h"
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>

#include <optional>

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
    void onDropBoxState() override { refreshCards(); }
    void onDropBoxSignState() override { refreshCards(); }
    void onDropBoxAccountError(const TKL::TSRError& e) override;
    void onDropBoxSignAccountError(const TKL::TSRError& e) override;

    // The cards of the two accounts.
    QWidget* dropBoxAccount() { return card(false); }
    QWidget* dropBoxSignAccount() { return card(true); }

private:
    // What a card shows: the ring, or the account's line and whether it is linked.
    struct CardShows {
        bool loading = false;
        bool linked = false;
        QString line;
        bool operator==(const CardShows&) const = default;
    };
    CardShows cardShows(bool sign) const;
    // Remakes in place the card whose account shows another state; the other card, with a press or
    // a hover on it, stays. Without a shown body the page is redrawn.
    void refreshCards();
    QWidget* card(bool sign);
    // A card's content while its account is checked: the ring in an area 80 high.
    QWidget* loadingWidget(QWidget* card);

    TKD::UiContext& m_ctx;
    bool m_observing = false;
    QPointer<QWidget> m_body;
    // The shown cards (Dropbox, Dropbox Sign) and what they were made for.
    QPointer<QWidget> m_cards[2];
    CardShows m_shown[2];
};

} // namespace Tallik::CloudFiles
