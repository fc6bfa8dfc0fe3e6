#include "TKD/UxApplication.h"

#include "Log/AsyncFileHandler.h"
#include "Log/Log.h"
#include "TKD/CheckSubscriptionRequest.h"
#include "TKD/UxAppConfig.h"
#include "TKD/UxMainWindowHook.h"
#include "TKD/UxQueue.h"
#include "TKD/UxSettings.h"
#include "TKD/UxWindow.h"
#include "TKE/Conf/LinkCallStarter.h"
#include "TKE/SchemeHandler.h"
#include "TKE/SecretServiceStore.h"
#include "TKE/Settings.h"

#include <cstdio>
#include <memory>

namespace TKD {

namespace {
// What the engine's link tasks reach: the main window and the start of a call session.
UxMainWindowHook g_mainWindowHook;
TKE::Conf::LinkCallStarter g_callStarter;
} // namespace

UxApplication::UxApplication(UxChannel::Ptr mainChannel) : m_mainChannel(std::move(mainChannel))
{
    fillInfo();
    TKE::Hooks::MainWindow::setInstance(&g_mainWindowHook);
    TKE::Hooks::CallStarter::setInstance(&g_callStarter);
}

UxApplication::~UxApplication()
{
    TKE::Hooks::CallStarter::setInstance(nullptr);
    TKE::Hooks::MainWindow::setInstance(nullptr);
}

UxApplication* UxApplication::instance() noexcept
{
    return dynamic_cast<UxApplication*>(TKE::Application::instance());
}

void UxApplication::fillInfo()
{
    const TKE::Settings& s = TKE::Settings::current();
    m_info.apiURL = s.apiBaseURL();
    m_info.webURL = s.webOrigin();
    m_info.recordingURL = s.webOrigin() + "/player";
    m_info.talkURL = "wss://" + s.webHost + "/ucp";
    m_info.clientId = s.apiClientId;
    m_info.clientSecret = s.apiClientSecret;
    m_info.giphyKey = UxSettings::current().giphyKey;
}

void UxApplication::initLogger()
{
    Log::AsyncFileHandler* handler = nullptr;
    try {
        Log::Logger* logger = Log::Logger::instance();
        std::string path = logFilePath();
        handler = logger->createFileHandler(path.c_str());
        handler->open(path.c_str(), false);
        handler->setMask(kLogFileMask);
        logger->addHandler(handler);
        handler = nullptr;
        logger->setRepeatSuppression(false);
    } catch (const std::exception& e) {
        if (handler) handler->release();
        std::printf("Failed init logger: %s\n", e.what());
    }
}

TKE::UIQueue::Ptr UxApplication::createUIQueue()
{
    return makeRef<UxQueue>(m_mainChannel);
}

std::unique_ptr<TKE::TokenStore> UxApplication::createTokenStore()
{
    return std::make_unique<TKE::SecretServiceStore>();
}

std::unique_ptr<TKE::AppConfig> UxApplication::createConfig()
{
    return std::make_unique<UxAppConfig>(appDir, createTokenStore());
}

bool UxApplication::init(const std::vector<std::string>& commandLine)
{
    if (!TKE::Application::init(commandLine)) return false;
    fillInfo();
    return true;
}

void UxApplication::start()
{
    TKE::Application::start();
    if (firstStart) setRunOnStartUp(true);
    postToMain([this] {
        if (!isRunning()) return;
        LOG_DBG("TKD:: create conference viewer ...");
        createSecondaryWindows();
    });
}

void UxApplication::stop()
{
    TKE::Application::stop();
}

void UxApplication::onError(TKE::AppError::Ptr error)
{
    UxWindow::Ptr main = UxWindow::find(1);
    if (!main || !main->queue()) return;
    UxWindow* window = main.get();
    window->queue()->post([main, error] {
        if (isRunning()) main->onAppError(error.get());
    });
}

void UxApplication::checkSubscription()
{
    try {
        makeRef<CheckSubscriptionRequest>()->start();
    } catch (const std::exception& e) {
        LOG_FLT("CheckSubscriptionRequest failed: %s", e.what());
    }
}

void UxApplication::notImplemented(const char* operation)
{
    LOG_PNC("TKD::UxApplication::%s - not implemented", operation);
}

void UxApplication::openUrl(const std::string&)
{
    notImplemented("openUrl");
}

void UxApplication::openFile(const std::string&)
{
    notImplemented("openFile");
}

void UxApplication::main_setBadgeCount(int32_t)
{
    notImplemented("main_setBadgeCount");
}

void UxApplication::main_showNotification(const std::string&, const std::string&, const std::string&)
{
    notImplemented("main_showNotification");
}

void UxApplication::main_removeAllNotifications()
{
    notImplemented("main_removeAllNotifications");
}

void UxApplication::handLink(const std::string& commandLine)
{
    if (commandLine.empty()) return;
    if (std::shared_ptr<TKE::SchemeHandler> handler = TKE::SchemeHandler::instance())
        handler->processCommandLine(commandLine);
}

void UxApplication::onSecondInstance(const std::string& commandLine)
{
    handLink(commandLine);
    UxWindow::postShowMain();
}

void UxApplication::testCall()
{
    LOG_PNC(">>>>> DO TEST CAL <<<<");
}

bool UxApplication::getRunOnStartUp()
{
    notImplemented("getRunOnStartUp");
    return false;
}

void UxApplication::setRunOnStartUp(bool)
{
    notImplemented("setRunOnStartUp");
}

int32_t UxApplication::saveClipboardImage()
{
    notImplemented("saveClipboardImage");
    return 0;
}

} // namespace TKD
