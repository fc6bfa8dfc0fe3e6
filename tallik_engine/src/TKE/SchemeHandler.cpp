/*
 * Turns a command-line text or link into an action in the application. processCommandLine() posts
 * to the loop, where handle() sorts the text with parseLink(); numbers and chats are opened
 * directly, while a shared configuration is fetched first. onFetchEnded() then parses the answer,
 * taskFor() picks the task and runConfirmed() asks the user when there is a question. m_request is
 * the single fetch slot, and the request's handler pointer is cleared when the slot lets go of it,
 * so a late callback finds nobody.
 */
#include "TKE/SchemeHandler.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "TKE/Application.h"
#include "TKE/DecimalId.h"
#include "TKE/EngineThread.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/Settings.h"
#include "TKE/UI/OpenPhonetabWithNumber.h"
#include "TKE/UI/OpenUserCard.h"
#include "TKE/UI/StartCallTask.h"
#include "TKE/UI/StartPrivateChatTask.h"

#include <algorithm>
#include <mutex>

namespace TKE {

namespace {

std::mutex g_instanceMutex;
std::shared_ptr<SchemeHandler> g_instance;

constexpr std::string_view kScheme = "tallik://";
constexpr std::string_view kConfigPrefix = "-t%20";
constexpr std::string_view kTel = "tel:";
constexpr std::string_view kEndOfOptions = "-- ";
// At most this much of a service text in a question.
constexpr size_t kQuestionText = 100;

bool skipPrefix(std::string_view& text, std::string_view prefix) noexcept
{
    // substr() stops at the end of a shorter text, so that simply compares unequal; text is
    // changed only on a match.
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

void trimSlashes(std::string_view& text, bool trailing) noexcept
{
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (trailing && !text.empty() && text.back() == '/') text.remove_suffix(1);
}

} // namespace

// ---- SharedConfigRequest ----

SchemeHandler::SharedConfigRequest::SharedConfigRequest(SchemeHandler* h, ASIO::EventLoop& l)
    : BaseHTTPLoader(l, kReadBuffer), handler(h)
{
    setIOTimeout(kIOTimeoutSec);
}

SchemeHandler::SharedConfigRequest::~SharedConfigRequest() = default;

void SchemeHandler::SharedConfigRequest::onStateChanged()
{
    if (getState() < Failed || !handler) return;
    handler->onFetchEnded(this);
}

// ---- SchemeHandler ----

SchemeHandler::SchemeHandler(ASIO::EventLoop* loop) : m_loop(loop)
{
    LOG_MA1("TKE::SchemeHandler[%p]::SchemeHandler()", static_cast<void*>(this));
}

SchemeHandler::~SchemeHandler()
{
    LOG_MA1("TKE::SchemeHandler[%p]::~SchemeHandler()", static_cast<void*>(this));
    // The request may outlive this object, so it must not keep a pointer to a destroyed handler.
    if (m_request) m_request->handler = nullptr;
}

std::shared_ptr<SchemeHandler> SchemeHandler::bindInstance(ASIO::EventLoop* loop)
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The loop counts only for the call that creates the instance; while that one exists, later
    // calls return it and ignore theirs.
    if (!g_instance) g_instance = std::make_shared<SchemeHandler>(loop);
    return g_instance;
}

std::shared_ptr<SchemeHandler> SchemeHandler::instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    return g_instance;
}

void SchemeHandler::releaseInstance()
{
    std::shared_ptr<SchemeHandler> handler;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        // Moved out under the lock but emptied and released after it, so code reached from there
        // can call instance() without blocking on the same mutex.
        handler = std::move(g_instance);
    }
    if (handler) handler->emptySlot();
}

ASIO::EventLoop* SchemeHandler::eventLoop() const
{
    return m_loop ? m_loop : EngineThread::instance();
}

void SchemeHandler::processCommandLine(const std::string& text)
{
    LOG_DBG("TKE:: SchemeHandler process command line [%s] ...", Log::textSize(text).c_str());
    ASIO::EventLoop* loop = eventLoop();
    if (!loop || !Application::isRunning()) return;
    // The posted work owns a reference, so the handler lives until it has run; this needs an
    // object held by a shared_ptr. Running is tested again because the application may stop in
    // between.
    loop->post([self = shared_from_this(), text] {
        if (Application::isRunning()) self->handle(text);
    });
}

void SchemeHandler::stop()
{
    if (ASIO::EventLoop* loop = eventLoop()) loop->post([self = shared_from_this()] { self->emptySlot(); });
}

void SchemeHandler::emptySlot()
{
    if (!m_request) return;
    // The slot is emptied and the pointer cleared before close(), so a state change made by
    // closing cannot come back to onFetchEnded().
    RefObj::Ptr<SharedConfigRequest> request = std::move(m_request);
    request->handler = nullptr;
    if (!request->isFinished()) request->close();
}

void SchemeHandler::setConfirm(Confirm confirm)
{
    std::lock_guard<std::mutex> lock(m_confirmLock);
    m_confirm = std::move(confirm);
}

SchemeHandler::Link SchemeHandler::parseLink(std::string_view text)
{
    Link link;
    skipPrefix(text, kEndOfOptions);
    const bool scheme = skipPrefix(text, kScheme);
    if (scheme && skipPrefix(text, kConfigPrefix)) {
        trimSlashes(text, false);
        link.kind = Link::Config;
        link.value = std::string(text);
        return link;
    }
    if (skipPrefix(text, kTel)) {
        trimSlashes(text, true);
        link.kind = Link::Tel;
        link.value = std::string(text);
    } else if (!scheme && Application::isChatId(text)) {
        // Only bare: a scheme link names a shared configuration or a number, never a chat.
        link.kind = Link::Chat;
        link.value = std::string(text);
    }
    return link;
}

std::string SchemeHandler::configURL(std::string_view id)
{
    // One dot names the folder itself and two its parent, so neither can be the id of a
    // configuration; the empty result makes fetch() give up.
    if (id.empty() || id == "." || id == "..") return {};
    std::string url = Settings::current().webOrigin() + "/api/v4/shared_configs/";
    REST::appendPathSegment(url, id);
    return url;
}

std::unique_ptr<UI::UserSessionTask> SchemeHandler::taskFor(const SharedConfig& config)
{
    // A target past 64 bits names no one: it counts as none rather than a wrapped id.
    const uint64_t target = DecimalId::parseLeading(config.targetSubscriptionId).value_or(0);
    // Text that matches none of the actions yields null, on which onFetchEnded() stops. The
    // comparison is exact, so "Call" matches nothing.
    const std::string& action = config.phoneAction;
    if (action == "call" || action == "videocall")
        return std::make_unique<UI::StartCallTask>(config.phone, target, false);
    if (action == "meet") return std::make_unique<UI::StartCallTask>(config.phone, target, true);
    if (action == "chat") return std::make_unique<UI::StartPrivateChatTask>(config.subscriptionId);
    if (action == "show_user_card") return std::make_unique<UI::OpenUserCard>(config.targetSubscriptionId);
    return nullptr;
}

// An empty question means that no answer is needed, as for "chat" and "show_user_card".
std::string SchemeHandler::confirmationFor(const SharedConfig& config)
{
    const std::string& action = config.phoneAction;
    // At most 100 bytes of the phone text are shown; with none the question reads "Call this
    // contact?".
    std::string what = config.phone.substr(0, kQuestionText);
    if (what.empty()) what = "this contact";
    if (action == "call") return "Call " + what + "?";
    if (action == "videocall") return "Start a video call with " + what + "?";
    if (action == "meet") return "Join the meeting call " + what + "?";
    return {};
}

void SchemeHandler::runConfirmed(std::unique_ptr<UI::UserSessionTask> task, const std::string& question)
{
    Confirm confirm;
    {
        std::lock_guard<std::mutex> lock(m_confirmLock);
        // Copied so that the callback runs outside the lock and may itself call setConfirm().
        confirm = m_confirm;
    }
    if (question.empty() || !confirm) {
        if (Application* app = Application::instance()) app->runUserSessionTask(std::move(task));
        return;
    }
    // The answer may come on any thread, or never (the program quits first).
    auto held = std::make_shared<std::unique_ptr<UI::UserSessionTask>>(std::move(task));
    // A weak reference, so an unanswered question does not keep the handler alive.
    std::weak_ptr<SchemeHandler> weak = weak_from_this();
    confirm(question, [weak, held](bool yes) {
        std::shared_ptr<SchemeHandler> self = weak.lock();
        if (!yes || !self || !Application::isRunning()) {
            LOG_INF("TKE:: link action %s", yes ? "dropped" : "declined");
            return;
        }
        ASIO::EventLoop* loop = self->eventLoop();
        if (!loop) return;
        loop->post([held] {
            Application* app = Application::instance();
            // The application may have stopped since the answer, and *held is tested because an
            // earlier yes may have taken the task.
            if (app && Application::isRunning() && *held) app->runUserSessionTask(std::move(*held));
        });
    });
}

void SchemeHandler::handle(std::string_view text)
{
    Link link = parseLink(text);
    switch (link.kind) {
    case Link::Config: fetch(link.value); break;
    case Link::Tel:
        LOG_INF("TKE: tel scheme found [%s]", Log::maskedNumber(link.value).c_str());
        if (Application* app = Application::instance())
            app->runUserSessionTask(std::make_unique<UI::OpenPhonetabWithNumber>(std::move(link.value)));
        break;
    case Link::Chat:
        if (Application* app = Application::instance()) app->openChatById(link.value);
        break;
    case Link::None: break;
    }
}

void SchemeHandler::fetch(const std::string& id)
{
    // A second link is dropped, not queued, while a fetch is running.
    if (m_request) {
        LOG_WRN("TKE:: shared config already in progress");
        return;
    }
    const std::string url = configURL(id);
    if (url.empty()) {
        LOG_WRN("TKE:: refused shared config id [%s]", Log::outsideText(id, 64).c_str());
        return;
    }
    ASIO::EventLoop* loop = eventLoop();
    if (!loop) return;
    auto request = makeRef<SharedConfigRequest>(this, *loop);
    try {
        request->setURL(url);
        request->setMethod(ASIO::BaseHTTPLoader::GET);
        // The slot is filled before run(), or onFetchEnded() would not recognise a request that
        // ends during the call.
        m_request = request;
        request->run();
    } catch (const Exception& e) {
        LOG_FLT("TKE:: shared config request failed: %s", e.what());
        request->handler = nullptr;
        // The slot may already be empty or hold another request by now, so only this one is taken
        // out.
        if (m_request == request) m_request = nullptr;
    }
}

void SchemeHandler::onFetchEnded(SharedConfigRequest* request)
{
    if (request != m_request.get()) return;
    // Keeps the request alive through its own callback once the slot lets go of it.
    RefObj::Ptr<SharedConfigRequest> held = m_request;
    // The body is copied, and the outcome judged, before emptySlot() touches the request.
    const Utils::Buffer& buffer = held->getReadBuffer();
    const std::string text =
        buffer.data() ? std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size()) : std::string();
    const Utils::StrSlice body(text);
    const ASIO::BaseHTTPLoader::ResponseHdr* head = held->getResponseHeader();
    const bool ok =
        held->getState() == ASIO::BaseHTTPLoader::Done && head && head->status >= 200 && head->status <= 299;
    // Freed before parsing and asking, so another link can be fetched while a question is open.
    emptySlot();
    // The body reaches the log cut and escaped (an error answer) or by its length (a configuration).
    const std::string shown = Log::outsideText(body.view());
    if (!ok) {
        LOG_FLT("TKE:: check shared config failed: %.*s", static_cast<int>(shown.size()), shown.data());
        return;
    }
    const std::string size = Log::textSize(body.view());
    LOG_DBG("Parse shared config: %.*s", static_cast<int>(size.size()), size.data());
    SharedConfig config;
    try {
        config = SharedConfig::parse(body);
    } catch (const std::exception& e) {
        // The parser's message quotes the body: escaped too, so the only line break is this one.
        LOG_FLT("TKE:: check shared config failed, fail parse response: %s\r\n%.*s", Log::outsideText(e.what()).c_str(),
                static_cast<int>(shown.size()), shown.data());
        return;
    }
    std::unique_ptr<UI::UserSessionTask> task = taskFor(config);
    if (!task) return;
    runConfirmed(std::move(task), confirmationFor(config));
}

} // namespace TKE
