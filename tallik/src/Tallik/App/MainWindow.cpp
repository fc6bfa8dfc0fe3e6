#include "Tallik/App/MainWindow.h"

#include "TallikRest/ServerRequest.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "Tallik/App/AppUserSession.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/App/MainWindowContent.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/TklEnvironmentImpl.h"
#include "Tallik/Conf/ConfWindowIPC.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/App/MainWindowIPCImplementation.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Calls/CallButtons.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/RestApi.h"

namespace Tallik::App {

void MainWindow::initWindow(TKD::UiContext& ctx)
{
    MainWindowIPCImplementation::of(ctx).install();
    AppUserSession::install(ctx);
    Conf::ConfWindowIPC::install(ctx);
    TklEnvironmentImpl::init(ctx);
    // The in-call "Share screen" opens the share selection centred in the window.
    Calls::CallButtons::shareSelection(ctx) = [](TKD::UiContext& c, const Conf::Sis::SISWidget::CallPtr& call,
                                                 std::function<void(int64_t)> onReopened) {
        using Conf::Sis::SISWidget;
        return SISWidget::showCenter(c, call, SISWidget::centreOnApps(c, call, [onReopened](SISWidget* fresh) {
            if (onReopened) onReopened(fresh->overlayId());
        }));
    };
    Chat::ChatAvatar::installCallTile(ctx);
    setRequestHooks(ctx);
    ctx.channel.setAppErrorHandler([&ctx](uint32_t, int32_t, const QString& title, const QString& message) {
        onAppError(ctx, message, title);
    });
    ctx.channel.setCloseHandler([&ctx] { onWindowClose(ctx); });
    TallikRest::RestApi::get(ctx).handler.refreshRequestHandler = [&ctx] { onAccessTokenRefreshRequested(ctx); };
    AppWindow::onWindowShown(ctx);
}

void MainWindow::setRequestHooks(TKD::UiContext& ctx)
{
    Mw::MainWindowIPCHooks& hooks = Mw::MainWindowIPCHooks::of(ctx);
    hooks.onZeroIPCCall = [&ctx](const QString& text) { AppWindow::onZeroIPCCall(ctx, text); };
    hooks.showContactInfo = [&ctx](const std::shared_ptr<TKD::Zaz::ZazContact>& contact) {
        MainWindowView::instance(ctx).showContactInfo(contact);
    };
    hooks.onFraudDetectedStatus = [&ctx](const QString& status) { onFraudDetectedStatus(ctx, status); };
    hooks.showWarningDialog = [&ctx](const QString& message, const QString& title, const QString& action,
                                     std::function<void()> onClosed) {
        Widgets::TallikWarningDialog::show(ctx, message, title, {action, std::move(onClosed), QString()});
    };
    // The tab is shown at its home page; its dial field takes the number.
    hooks.tryDial = [&ctx](const QString& number) {
        MainWindowView::instance(ctx).popToHome();
        Calls::PhoneViewController::instance(ctx).tryDial(number);
    };
    // Requests 20 to 22 reach the main window's host lobby, which decides for every window.
    hooks.setAutoAcceptGroupId = [&ctx](std::optional<int64_t> group) {
        if (auto list = TKD::TkdCSListImpl::current(ctx))
            list->hostLobby().setAutoAcceptGroupId(group ? std::optional<uint64_t>(uint64_t(*group)) : std::nullopt);
    };
    hooks.acceptGroup = [&ctx](int64_t group, int64_t masterCallId) {
        if (auto list = TKD::TkdCSListImpl::current(ctx))
            list->hostLobby().acceptGroup(uint64_t(group), uint32_t(masterCallId));
    };
    hooks.acceptCallById = [&ctx](int64_t callSessionId, int64_t group) {
        if (auto list = TKD::TkdCSListImpl::current(ctx))
            list->hostLobby().acceptCallById(uint32_t(callSessionId), uint64_t(group));
    };
    hooks.openChatForNumber = [&ctx](const QString& number, const QString& myUid) {
        bool ok = false;
        const uint64_t uid = myUid.toULongLong(&ok, 10);
        Utils::PhoneNumber::openChatForNumber(ctx, number, ok ? std::optional<uint64_t>(uid) : std::nullopt);
    };
    hooks.sendMessageToChatForNumber = [&ctx](const QString& number, const QString& text, const QString& uid) {
        Utils::PhoneNumber::sendMessaggeToChatForNumber(ctx, text, uid, number);
    };
}

void MainWindow::tryStartUserSession(TKD::UiContext& ctx)
{
    const TKD::TkdIdentity& identity = TKD::TkdAppConfig::of(ctx).identity;
    if (!identity.subscriptionId().isEmpty() && !identity.wsToken().isEmpty())
        TKD::TkdUserSession::startDefaultSession(ctx);
}

QWidget* MainWindow::create(TKD::UiContext& ctx, QWidget* parent)
{
    return new AppWindow(ctx, new MainWindowContent(ctx), Qt::white, parent);
}

void MainWindow::onUserSessionStarted(TKD::UiContext& ctx)
{
    if (MainWindowContent* content = MainWindowContent::of(ctx)) content->_update();
    Utils::BlockList::of(ctx).loadBlockedContacts();
}

void MainWindow::onFraudDetectedStatus(TKD::UiContext& ctx, const QString& status)
{
    MainWindowContent::setFraudStatus(ctx, status);
}

void MainWindow::onAccessTokenRefreshRequested(TKD::UiContext& ctx)
{
    ctx.log.info("On access token refresh requested");
    if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx)) client->requestTokenRefresh();
    // Without a client (during sign-up) no refresh will come: the waiting requests fail now
    // instead of waiting for ever.
    else
        TallikRest::ServerRequest::onAccessTokenRevoked(ctx);
}

void MainWindow::onWindowClose(TKD::UiContext& ctx)
{
    AppWindow::onWindowHiden(ctx);
    ctx.channel.hideWindow();
}

void MainWindow::onAppError(TKD::UiContext& ctx, const QString& message, const QString& title)
{
    Widgets::TallikWarningDialog::show(ctx, message, title);
}

} // namespace Tallik::App
