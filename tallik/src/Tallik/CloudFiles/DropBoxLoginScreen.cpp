/*
 * Shows the dialog that links a Dropbox or Dropbox Sign account and closes it once the account is
 * linked. A button starts a DropBoxLinking, whose callbacks and the DropBoxUtil notifications both
 * lead either to hide() or to rebuild(), which redraws from the present state. One dialog is kept
 * per UiContext. Whatever would destroy the screen or its link attempt from inside a callback is
 * put off through the scheduler, because the caller may belong to the object being destroyed.
 */
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QVBoxLayout>

#include <utility>

namespace Tallik::CloudFiles {

using namespace Widgets;

namespace {

// QPointers, since the overlay can delete the dialog without going through hide(); they then read
// as null and show() can open a new one.
struct Shown {
    explicit Shown(TKD::UiContext&) {}
    QPointer<DropBoxLoginScreen> screen;
    QPointer<QWidget> dialog;
};

} // namespace

DropBoxLoginScreen* DropBoxLoginScreen::current(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().screen.data();
}

// The layout must exist before rebuild(), which casts layout() to it without a check.
DropBoxLoginScreen::DropBoxLoginScreen(TKD::UiContext& ctx, DBLSMode mode, std::function<void()> onGone)
    : m_ctx(ctx), m_mode(mode), m_onGone(std::move(onGone))
{
    setObjectName("dropBoxLogin");
    new QVBoxLayout(this);
    TKL::Dropbox::DropBoxUtil::of(ctx).addObserver(this);
    rebuild();
}

// onGone runs here and so fires however the dialog ends, by success, by closing or by teardown. It
// does not say whether the account was linked.
DropBoxLoginScreen::~DropBoxLoginScreen()
{
    // The window's state may be ending before its overlays.
    if (auto* util = m_ctx.findSingle<TKL::Dropbox::DropBoxUtil>()) util->removeObserver(this);
    // The link attempt ends before onGone runs, so code called from there does not meet an attempt
    // still under way.
    m_linking.reset();
    if (auto onGone = std::move(m_onGone)) onGone();
}

// While a screen is shown the call returns at once: its mode is ignored and its onGone is dropped
// without being run.
void DropBoxLoginScreen::show(TKD::UiContext& ctx, DBLSMode mode, std::function<void()> onGone)
{
    auto& shown = ctx.single<Shown>();
    if (shown.screen) return;
    auto* screen = new DropBoxLoginScreen(ctx, mode, std::move(onGone));
    DialogWidgetOptions o;
    o.width = 600;
    o.height = 600;
    // The title centred, no rule under it.
    o.titleCentered = true;
    o.titleBorder = false;
    auto* dialog =
        new DialogWidget(ctx, screen, mode == DBLSMode::dropBox ? "Tallik + Dropbox" : "Tallik + Dropbox Sign", o);
    shown.screen = screen;
    shown.dialog = dialog;
    OverlayLayer::showDialog(ctx, dialog);
}

// Can be called repeatedly: with no dialog it only clears the pointers again. Clearing them by
// hand lets show() open a new dialog even if the old widget is deleted later.
void DropBoxLoginScreen::hide(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown>();
    if (shown.dialog) OverlayLayer::removeWidget(ctx, shown.dialog);
    shown.screen = nullptr;
    shown.dialog = nullptr;
}

void DropBoxLoginScreen::loginDropBox()
{
    login(TKL::Dropbox::DropBoxLinking::Service::dropBox);
}

void DropBoxLoginScreen::loginSign()
{
    login(TKL::Dropbox::DropBoxLinking::Service::sign);
}

// With the setting empty the button does nothing. The account is made in the browser and no link
// attempt starts here.
void DropBoxLoginScreen::createNewAccount()
{
    const QString page =
        m_ctx.setting(m_mode == DBLSMode::dropBox ? "TK_DROPBOX_SIGNUP_URL" : "TK_DROPBOX_SIGN_SIGNUP_URL");
    if (!page.isEmpty()) m_ctx.tkd.openUrl(page);
}

// Runs one attempt at a time; further calls return until a failed attempt has been reset. The
// callbacks hold the screen through a QPointer, as it can be closed while the browser step is
// pending.
void DropBoxLoginScreen::login(TKL::Dropbox::DropBoxLinking::Service service)
{
    if (m_linking) return;
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxLoginScreen> self(this);
    m_linking = std::make_unique<TKL::Dropbox::DropBoxLinking>(
        ctx, service, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(),
        [&ctx, self](bool linked) {
            if (linked) {
                // hide() destroys the screen and with it m_linking, whose callback is running
                // right now, so it waits for the next turn. It needs only ctx and works even if
                // the screen has gone.
                ctx.scheduler().after(0, [&ctx] { hide(ctx); });
                return;
            }
            TKD::TallikError error(0, 0, QString(), QString());
            // The error is copied out before the reset below destroys its owner. Without a stored
            // failure the warning gets an error with zero codes and empty texts.
            if (self && self->m_linking && self->m_linking->failure()) error = *self->m_linking->failure();
            TallikWarningDialog::showError(ctx, "Authentication failed", error);
            if (!self) return;
            // Same reason to wait: the reset would delete the linking inside its own callback. The
            // screen may close before the task runs, so self is tested again. After the reset,
            // busy() can turn false and the buttons work again.
            ctx.scheduler().after(0, [self] {
                if (!self) return;
                self->m_linking.reset();
                self->rebuild();
            });
        });
    // The address to open may be known only by now, so the waiting part is refreshed to show it.
    m_linking->onOpened = [self] {
        if (self) self->rebuild();
    };
    m_linking->start();
    // m_linking is set by now, which makes busy() true: this call brings the veil and the waiting
    // line.
    rebuild();
}

// Only the account of the screen's own mode counts, so a check of the other account does not block
// the buttons.
bool DropBoxLoginScreen::busy() const
{
    const auto& util = TKL::Dropbox::DropBoxUtil::of(m_ctx);
    return m_linking != nullptr || (m_mode == DBLSMode::dropBox ? util.dropBoxLoading() : util.signLoading());
}

// Reached when DropBoxUtil reports a logged-in account. While this screen's own attempt for that
// service is polling, it returns, because the attempt's callback closes the dialog.
void DropBoxLoginScreen::linked(TKL::Dropbox::DropBoxLinking::Service service)
{
    if (m_linking && m_linking->isPolling() && m_linking->service() == service) return;
    auto& util = TKL::Dropbox::DropBoxUtil::of(m_ctx);
    // Only the storage service gets an app folder request, and only when its token is at hand.
    if (service == TKL::Dropbox::DropBoxLinking::Service::dropBox && util.dbAccessToken)
        std::make_shared<TKL::Dropbox::TSRDropBoxCreateAppFolder>(m_ctx, util.dbAccessToken->accessToken)->start();
    TKD::UiContext& ctx = m_ctx;
    // Put off because the call comes from a DropBoxUtil notification, and the screen's destructor
    // would remove an observer in the middle of it.
    ctx.scheduler().after(0, [&ctx] { hide(ctx); });
}

// Also told of states that are not a login, such as a check that starts or ends; rebuild() then
// brings the veil in line and does nothing if no shown value changed.
void DropBoxLoginScreen::onDropBoxState()
{
    if (TKL::Dropbox::DropBoxUtil::of(m_ctx).dropBoxLoggedIn())
        linked(TKL::Dropbox::DropBoxLinking::Service::dropBox);
    else
        rebuild();
}

void DropBoxLoginScreen::onDropBoxSignState()
{
    if (TKL::Dropbox::DropBoxUtil::of(m_ctx).signLoggedIn())
        linked(TKL::Dropbox::DropBoxLinking::Service::sign);
    else
        rebuild();
}

// The page is refreshed first, so the veil is up to date beneath the warning. An object-not-found
// error gives no warning and just leaves the login page.
void DropBoxLoginScreen::onDropBoxAccountError(const TKL::TSRError& e)
{
    rebuild();
    if (!e.isObjectNotFound()) TallikWarningDialog::showError(m_ctx, "Access denied to Dropbox account", e);
}

void DropBoxLoginScreen::onDropBoxSignAccountError(const TKL::TSRError& e)
{
    rebuild();
    if (!e.isObjectNotFound()) TallikWarningDialog::showError(m_ctx, "Access denied to Dropbox Sign account", e);
}

QWidget* DropBoxLoginScreen::dropBoxContent()
{
    return content({"Link your Dropbox account",
                    "Easily store and share files from Tallik chats and securely save call recordings in Dropbox, "
                    "bypassing Tallik's storage limits. It's a hassle-free way to keep your important files and "
                    "conversations readily accessible.",
                    "I already have Dropbox", "Create new Dropbox account"},
                   &DropBoxLoginScreen::loginDropBox);
}

QWidget* DropBoxLoginScreen::signContent()
{
    return content({"Link your Dropbox Sign account",
                    "Connect your Dropbox Sign account to streamline your workflow, save costs, and efficiently "
                    "manage your document templates and signed documents all in one convenient location.",
                    "I already have Dropbox Sign", "Create new Dropbox Sign account"},
                   &DropBoxLoginScreen::loginSign);
}

// Shared by both modes: the texts and the member function behind the primary button are all that
// differ.
QWidget* DropBoxLoginScreen::content(const Texts& texts, void (DropBoxLoginScreen::*login)())
{
    auto* content = new QWidget;
    content->setObjectName("dropBoxLoginContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new AssetIcon(m_ctx, "assets/img/dropbox_connect_banner.svg", {200, 200}), 0, Qt::AlignHCenter);
    auto* heading = KitLabel::make(texts.heading, KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    auto* description = KitLabel::make(texts.description, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    column->addWidget(description);
    QPointer<DropBoxLoginScreen> self(this);
    // Enabled or not is fixed when the button is made. That holds because rebuild() makes the
    // whole content anew each time busy() changes.
    auto* primary = Widgets::TapBox::primary(texts.primary, !busy(), [self, login] {
        if (self) (self.data()->*login)();
    });
    primary->setFixedWidth(300);
    column->addWidget(primary, 0, Qt::AlignHCenter);
    // The secondary button: 300 by 44, white with a grey border and grey text.
    auto* createLabel = KitLabel::make(texts.secondary, KitFont::semibold(15), QColor::fromRgba(KitColors::grey));
    createLabel->setAlignment(Qt::AlignCenter);
    createLabel->setFixedHeight(44);
    // Without this the label would not paint its background, and the white set in the palette
    // below would not show.
    createLabel->setAutoFillBackground(true);
    createLabel->setFrameShape(QFrame::Box);
    {
        QPalette pal = createLabel->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::white));
        createLabel->setPalette(pal);
    }
    auto* create = new Widgets::TapBox(createLabel, [self] {
        if (self) self->createNewAccount();
    });
    create->setObjectName("dropBoxCreate");
    create->setFixedWidth(300);
    column->addWidget(create, 0, Qt::AlignHCenter);
    return content;
}

// Redraws only what changed. A first build gives busy=false, linking=false and no address; login()
// turns the first two true, so both parts are remade; when the address arrives, only the waiting
// part is.
void DropBoxLoginScreen::rebuild()
{
    const Shows shows{busy(), m_linking != nullptr, m_linking ? m_linking->authorizeAddress() : QString()};
    if (m_shows == shows) return;
    // Stored before the widgets are made, with the former values kept to compare against. An empty
    // before marks the first build, where both parts must be made.
    const std::optional<Shows> before = std::exchange(m_shows, shows);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Done once: another addStretch() on each refresh would pile up spacers in the column.
    if (!before) {
        column->setContentsMargins(40, 16, 40, 24);
        column->setSpacing(12);
        column->addStretch();
    }
    // The banner, the texts and both buttons lie under the busy veil while the link steps or a
    // check of the mode's account run; they are made anew only when the veil comes or goes, so
    // its spinner turns on while the wait below follows the link steps.
    if (!before || before->busy != shows.busy) {
        QWidget* content = m_mode == DBLSMode::dropBox ? dropBoxContent() : signContent();
        Widgets::replaceInLayout(column, m_body, ProgressOverlay::optimized(m_ctx, content, shows.busy), 0);
    }
    // Once the attempt is over, null takes the place of the waiting part.
    if (!before || before->linking != shows.linking || before->address != shows.address)
        Widgets::replaceInLayout(column, m_wait, shows.linking ? linkWait(shows.address) : nullptr, 1);
}

QWidget* DropBoxLoginScreen::linkWait(const QString& address)
{
    auto* box = new QWidget;
    box->setObjectName("dropBoxLinkWait");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* wait = KitLabel::make("Waiting for the link in your browser...", KitFont::regular(13),
                                QColor::fromRgba(KitColors::accent));
    wait->setObjectName("dropBoxWaiting");
    column->addWidget(wait, 0, Qt::AlignHCenter);
    // Without a browser to open it, the person opens the address by hand.
    if (address.isEmpty()) return box;
    auto* hint = KitLabel::make("If your browser did not open, open this address:", KitFont::regular(13),
                                QColor::fromRgba(KitColors::grey));
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    auto* shown = KitLabel::make(address, KitFont::regular(13), QColor::fromRgba(KitColors::darkText));
    shown->setObjectName("dropBoxAddress");
    // Plain text is forced because a label would otherwise guess the format and could read parts
    // of the address as markup.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignHCenter);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(shown);
    auto* copy = new Widgets::TapBox(
        KitLabel::make("Copy address", KitFont::semibold(13), QColor::fromRgba(KitColors::accent)),
        [address] { QGuiApplication::clipboard()->setText(address); });
    copy->setObjectName("dropBoxCopyAddress");
    column->addWidget(copy, 0, Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::CloudFiles
