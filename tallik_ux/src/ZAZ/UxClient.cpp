/*
 * Joins the client model to the main window's UI, the user session and the desktop. Model events
 * enter through the overridden slots and leave through m_link, as requests to window 1 or as tasks
 * posted to the main thread. Attachment work runs in two halves: open, save and drag ask
 * ensureDownloaded for the cached file and, while it is missing, record the wish in m_actions
 * under message id and index; onDownloadFinished later moves the file into place and takes that
 * record out. Posted tasks check that the application still runs before they do their work.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxClient.h"

#include "Log/Log.h"
#include "TKD/DLTasks.h"
#include "TKD/OpenPolicy.h"
#include "TKD/UxApplication.h"
#include "TKD/UxWindow.h"
#include "TKE/Application.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/ZAZPhoneCallManager.h"
#include "TKE/EngineThread.h"
#include "TKE/REST/ClientTokenRefresher.h"
#include "TKE/REST/Request.h"
#include "TKE/UI/UserSession.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/Error.h"
#include "ZAZ/FileCopyTask.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"
#include "ZAZ/UI/Attachments/AttachmentUploader.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxClient2.h"
#include "ZAZ/UxClientFactories.h"
#include "ZAZ/UxConfChatsList.h"

#include <sys/stat.h>

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <filesystem>
#include <memory>

namespace ZAZ {

namespace {

std::atomic<bool> g_hasPersonas{false};
std::atomic<UxClient::DragOut*> g_dragOut{nullptr};

ASIO::EventLoop& engineLoop()
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    // The first constructor calls this while initialising its base, so without an engine thread it
    // throws before any member of the client exists.
    if (!engine) throw std::runtime_error("ZAZ::UxClient needs the engine thread");
    return *engine;
}

std::string appUserAgent()
{
    TKE::Application* app = TKE::Application::instance();
    return app ? app->userAgent() : std::string();
}

std::string appDir()
{
    TKE::Application* app = TKE::Application::instance();
    // With no application the result is the current directory, so paths built from it are
    // relative.
    return app ? app->appDir : std::string(".");
}

// The folder of the unsent messages: "var" in the data folder, when the application made it.
std::string outboxFolder()
{
    // Needed although appDir() copes without an application: its "." would let a "var" in the
    // working directory pass for the outbox. The folder is only looked for here, not made; an
    // empty result means there is none.
    if (!TKE::Application::instance()) return std::string();
    const std::string folder = appDir() + "/var";
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : std::string();
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path does not count as the cached
    // file. outboxFolder uses stat, which accepts a link to a folder.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Main thread, while the application runs: the desktop opens the file when the policy allows it.
void postOpenFile(const std::string& path)
{
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    // The path is captured by value because the caller's string may be gone when the task runs.
    // The application may have ended by then too, hence the check inside.
    app->postToMain([path] {
        if (!TKE::Application::isRunning()) return;
        const TKD::OpenPolicy::FileDecision d = TKD::OpenPolicy::decideFile(path);
        if (d.action == TKD::OpenPolicy::FileAction::Refuse) {
            LOG_WRN("ZAZ::UxClient open refused: %s", d.why);
            return;
        }
        if (d.action == TKD::OpenPolicy::FileAction::ShowFolder)
            LOG_WRN("ZAZ::UxClient open refused, its folder shown instead: %s", d.why);
        // Reached for every decision but Refuse. It takes the decision's path, not the one asked
        // for, so with ShowFolder the policy's d.path settles what is shown.
        if (TKD::UxApplication* ux = TKD::UxApplication::instance()) ux->openFile(d.path);
    });
}

// The message an upload belongs to.
UI::AMessage* messageOf(UI::AttachmentUploader* upload)
{
    UI::TransactionAction* action = upload ? upload->action() : nullptr;
    return action ? action->message() : nullptr;
}

// The keeper of the web API's token: the session's refresher, else one over this client.
template <class Fn>
void withRefresher(TKE::UI::UserSession* session, UI::AClient& client, Fn&& fn)
{
    // A session that has a refresher lends it. Otherwise a temporary one serves this single call
    // and is destroyed when fn returns, so fn must not keep the reference.
    if (TKE::REST::ClientTokenRefresher* r = session ? session->tokenRefresher() : nullptr) {
        fn(*r);
        return;
    }
    TKE::REST::ClientTokenRefresher own(client);
    fn(own);
}

// Hands the network client to the conference window's UI (request 1, answered inside the call
// by tkd_zaz_cli2_create); while that UI is not ready, tries again after retryMs on the loop.
void startConfWindowClient(UI::NetClient::Ptr nc, uint32_t retryMs)
{
    TKD::UxWindow::Ptr conference = TKD::UxWindow::find(2);
    // All three must be there: the window, its queue to post on and a request callback in its
    // link. Missing any one leads to the timer below.
    if (conference && conference->queue() && conference->link().onRequest) {
        LOG_DBG("Init client2 in conference window ...");
        conference->queue()->postInit([nc, conference] {
            if (!TKE::Application::isRunning()) return;
            // The raw pointer is published only around the request, since UxClient2::create picks
            // it up during that call. Clearing it afterwards makes a later create fail instead of
            // using a stale client; the captured nc keeps the object alive meanwhile.
            UxClient2::setPendingNetClient(nc.get());
            conference->callRequest(0, TKD::UxWindow::kConferenceStart, 0, std::string());
            UxClient2::setPendingNetClient(nullptr);
        });
        return;
    }
    LOG_DBG("Conference %p window not yeat ready, retray in %u ms ...", static_cast<void*>(conference.get()), retryMs);
    auto timer = std::make_shared<boost::asio::steady_timer>(nc->loop().ioContext());
    timer->expires_after(std::chrono::milliseconds(retryMs));
    // The handler captures its own timer: the local pointer ends with this function, and
    // destroying the timer would cancel the wait. Each round makes a new timer with the same
    // delay, with no limit on rounds, until the window is ready, the wait fails or the application
    // stops.
    timer->async_wait([nc, timer, retryMs](const boost::system::error_code& ec) {
        if (!ec && TKE::Application::isRunning()) startConfWindowClient(nc, retryMs);
    });
}

} // namespace

void UxClient::setDragOut(DragOut* dragOut) noexcept
{
    g_dragOut.store(dragOut);
}

bool UxClient::hasPersonas() noexcept
{
    return g_hasPersonas.load();
}

UxClient::UxClient(TKE::UI::UserSession* session)
    : AClient(engineLoop(), kDefaultNetFlags, appUserAgent()), m_session(session)
{
    setOutboxFolder(outboxFolder());
}

UxClient::UxClient(TKE::UI::UserSession* session, ASIO::EventLoop& loop, UI::LoopClock::Ptr clock)
    : AClient(loop, kDefaultNetFlags, appUserAgent(), std::move(clock)), m_session(session)
{
    setOutboxFolder(outboxFolder());
}

UxClient::~UxClient()
{
    // The posted task holds its own reference, so the manager outlives this client until it has
    // been unregistered on the engine side. A client that never made a manager has nothing to
    // undo.
    if (!m_phoneCalls) return;
    TKE::Conf::ZAZPhoneCallManager::Ptr manager = m_phoneCalls;
    TKE::Conf::CallEnv& env = TKE::Conf::CallEnv::get();
    if (env.postToEngine) env.postToEngine([manager] { manager->unregister(); });
}

// --- Operations of the exports

void UxClient::setLink(const tkd_zaz_ClientLink& link) noexcept
{
    static_assert(sizeof(Link) == sizeof(tkd_zaz_ClientLink));
    m_link.assign(&link);
}

void UxClient::connectWith(const ZAZ::ClientConnectInfo* info)
{
    // A copy is passed so that connect never works on a reference into the stored settings or the
    // caller's struct.
    const ZAZ::ClientConnectInfo copy = info ? *info : settings();
    connect(copy, true);
}

UI::APersona* UxClient::persona(uint64_t uid)
{
    if (uid == 0 || uid == ownUid()) return mainPersona();
    return needPersona(uid);
}

UI::AChat* UxClient::privateChat(uint64_t personaId, uint64_t userId)
{
    // Unknown ids are turned away before any lookup, and findPersona is used below rather than
    // persona(), which would create one. The main id skips this test, as it need not be in the
    // known set.
    if (personaId != 0 && personaId != ownUid() && !isKnownPersona(personaId)) {
        LOG_PNC("Persona %llu not found", static_cast<unsigned long long>(personaId));
        return nullptr;
    }
    UI::APersona* p = personaId == 0 ? mainPersona() : findPersona(personaId);
    UI::AChatsList* list = p ? p->chatsList() : nullptr;
    if (!list) {
        LOG_PNC("Persona %llu not found", static_cast<unsigned long long>(personaId));
        return nullptr;
    }
    return list->privateChat(userId);
}

UI::AChat* UxClient::findUserChat(const std::string& text) const
{
    const ZAZ::UserChatID key = ZAZ::UserChatID::fromString(Utils::StrSlice(text.data(), text.size()));
    // Both parts must be zero to be refused; a key with only a user or only a chat id is still
    // looked up.
    if (key.chatId.isZero() && key.user == 0) return nullptr;
    return findChat(key);
}

tkd_zaz_DownloaderInfo UxClient::downloaderInfo(UI::AMessage* message, int32_t index) const
{
    // Value-initialised, so a message without a downloader reports zero bytes and state 0.
    tkd_zaz_DownloaderInfo info{};
    if (UI::AttachmentDownloader* d = downloaderFor(message, index)) {
        info.bytesReceived = d->savedBytes();
        info.state = d->state();
    }
    return info;
}

tkd_zaz_UploaderInfo UxClient::uploaderInfo(UI::AMessage* message, int32_t index) const
{
    tkd_zaz_UploaderInfo info{};
    UI::AttachmentUploader* u = message ? uploaderFor(message->id()) : nullptr;
    if (!u) return info;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two items, 0
    // and 1 pass and 2 is logged and answered with zeros.
    if (index < 0 || static_cast<size_t>(index) >= u->items().size()) {
        LOG_PNC("ZAZ::UxClient upload item %i out of %u", index, static_cast<uint32_t>(u->items().size()));
        return info;
    }
    const auto& item = u->items()[static_cast<size_t>(index)];
    // Preview and file bytes count together: 300 preview bytes and 1000 file bytes sent give 1300.
    info.bytesSent = item.previewBytesSent + item.fileBytesSent;
    info.totalBytes = item.total;
    return info;
}

std::string UxClient::attachmentPathOf(UI::AMessage* message, int32_t index, std::string& name) const
{
    return attachmentCachePath(appDir(), message, index, name);
}

bool UxClient::ensureDownloaded(UI::AMessage* message, int32_t index, const std::string& path)
{
    // The final path exists only after onDownloadFinished has renamed the finished ".tmp" file, so
    // its presence means a complete file.
    if (isRegularFile(path)) return true;
    UI::AttachmentDownloader* d = download(message, index);
    // A failed downloader stays registered, and download() would hand it back. It is removed first
    // so that the second call yields a fresh one that can start.
    if (d && d->state() == UI::AttachmentDownloader::DownloadFailed) {
        d->cancel();
        removeDownloader(message->id(), index);
        d = download(message, index);
    }
    // Only an unstarted download is started. A second request while one is running changes nothing
    // here and just waits for the same end.
    if (d && d->state() == UI::AttachmentDownloader::NotStarted) {
        // The error_code overload keeps a failure from throwing; a folder that already exists is
        // no error.
        std::error_code ignored;
        std::filesystem::create_directories(appDir() + "/tmp/attachments", ignored);
        d->saveAS(path + ".tmp", index, true);
    }
    return false;
}

void UxClient::openAttachment(UI::AMessage* message, int32_t index)
{
    std::string name;
    const std::string path = attachmentPathOf(message, index, name);
    if (path.empty()) return;
    // One record is kept per attachment and the latest wish replaces the earlier: open followed by
    // save during the same download ends in a copy only.
    if (ensureDownloaded(message, index, path))
        postOpenFile(path);
    else
        m_actions[{message->id(), index}] = PendingAction{AttachmentAction::Open, {}};
}

void UxClient::saveAttachment(UI::AMessage* message, int32_t index, const std::string& target)
{
    std::string name;
    const std::string path = attachmentPathOf(message, index, name);
    if (path.empty()) return;
    // The target is stored with the record because the copy can start only from
    // onDownloadFinished.
    if (ensureDownloaded(message, index, path))
        FileCopyTask::start(target, path);
    else
        m_actions[{message->id(), index}] = PendingAction{AttachmentAction::Save, target};
}

void UxClient::tryStartDragAttachment(UI::AMessage* message, int32_t index)
{
    std::string name;
    const std::string path = attachmentPathOf(message, index, name);
    if (path.empty()) return;
    // Zero tells the drag service that the file is ready. Otherwise it gets the message id, and
    // notifyDragDownload later reports the end under the same id and index.
    uint64_t waitFor = 0;
    if (!ensureDownloaded(message, index, path)) {
        // onDownloadFinished does nothing for Drag but remove this record; without it, that method
        // would log a missing action.
        m_actions[{message->id(), index}] = PendingAction{AttachmentAction::Drag, {}};
        waitFor = message->id();
    }
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    app->postToMain([path, name, waitFor, index] {
        if (!TKE::Application::isRunning()) return;
        // Read on the main thread when the task runs, so a service set after the request was
        // posted is still used.
        if (DragOut* d = g_dragOut.load())
            d->startDragAttachment(path, name, waitFor, index);
        else
            LOG_WRN("ZAZ::UxClient no drag-out service for [%s]", path.c_str());
    });
}

// --- What other families reach

namespace {
UI::APersona* personaOrMain(const UxClient& c, uint64_t uid)
{
    // Only looks up, unlike UxClient::persona, so asking for the lists of an unknown id creates no
    // persona.
    return uid == 0 ? c.mainPersona() : c.findPersona(uid);
}
} // namespace

UxChatsList* UxClient::chatsList(uint64_t personaId) const
{
    UI::APersona* p = personaOrMain(*this, personaId);
    // The cast is unchecked: the personas built by makePersona must carry a UxChatsList.
    return p ? static_cast<UxChatsList*>(p->chatsList()) : nullptr;
}

UI::AContactsList* UxClient::contactsList(uint64_t personaId) const
{
    UI::APersona* p = personaOrMain(*this, personaId);
    return p ? p->contactsList() : nullptr;
}

UI::AUsersList* UxClient::usersList(uint64_t personaId) const
{
    UI::APersona* p = personaOrMain(*this, personaId);
    return p ? p->usersList() : nullptr;
}

UI::ACallHistory* UxClient::callHistory(uint64_t personaId) const
{
    UI::APersona* p = personaOrMain(*this, personaId);
    return p ? p->callHistory() : nullptr;
}

UI::AMeetingsManager* UxClient::meetingsManager(uint64_t personaId) const
{
    UI::APersona* p = personaOrMain(*this, personaId);
    return p ? p->meetingsManager() : nullptr;
}

UxConfChatsList* UxClient::confChats() const
{
    // Holds because createConfChatsList makes no other type.
    return static_cast<UxConfChatsList*>(confChatsList());
}

void UxClient::notifyNLEntryUpdate(const tkd_zaz_NLCEntry* entry) const
{
    m_link.call(&Callbacks::onNLEntryUpdate, entry);
}

// --- Slots of the client model

void UxClient::onInited()
{
    // The counted pointer keeps the network client alive through the retries. confRetryMs is read
    // once here, so a later change does not affect a wait already going on.
    startConfWindowClient(UI::NetClient::Ptr(netClient()), confRetryMs);
}

UI::APersona* UxClient::createPersona(uint64_t uid)
{
    return makePersona(netClient(), uid);
}

UI::AConfChatsList* UxClient::createConfChatsList(UI::NetClient* nc)
{
    return new UxConfChatsList(nc);
}

UI::ANLCache* UxClient::createNLCache()
{
    return makeNLCache(netClient());
}

UI::APhoneNumberManager* UxClient::createPhoneNumberManager()
{
    return makePNM(netClient());
}

UI::APhoneCallManager* UxClient::createPhoneCallManager()
{
    auto* manager = new TKE::Conf::ZAZPhoneCallManager(netClient());
    // The model gets the raw pointer while this reference stays behind for the destructor, which
    // needs the manager to unregister it.
    m_phoneCalls = TKE::Conf::ZAZPhoneCallManager::Ptr(manager);
    return manager;
}

void UxClient::onReady()
{
    // The session takes its step before the UI hears of readiness, so the callback finds the
    // session already informed.
    if (m_session) m_session->onClientStateChanged();
    m_link.call(&Callbacks::onClientReady);
}

void UxClient::sendMainRequest(uint32_t code) const
{
    TKD::UxWindow::Ptr main = TKD::UxWindow::find(1);
    if (!main) {
        LOG_PNC("Main window not found");
        return;
    }
    main->sendRequest(0, code, 0, std::string());
}

void UxClient::onTokenRefreshRequested()
{
    TKE::REST::Request::postClearHold();
    sendMainRequest(TKD::UxWindow::kTokenRefreshStarted);
}

void UxClient::onAuthTokenRevoked()
{
    // Window 1 is asked first, then the refresher acts. A missing window is only logged and does
    // not stop the refresher.
    sendMainRequest(TKD::UxWindow::kTokenRevoked);
    withRefresher(m_session, *this, [](TKE::REST::ClientTokenRefresher& r) { r.onTokenRevoked(); });
}

void UxClient::onAuthTokenUpdated()
{
    sendMainRequest(TKD::UxWindow::kTokenUpdated);
    withRefresher(m_session, *this, [](TKE::REST::ClientTokenRefresher& r) { r.onTokenUpdated(); });
}

void UxClient::refreshPersonasFlag() const
{
    bool any = false;
    // The main persona and removed ones do not count. With main id 10 and a removed persona 20 the
    // flag is false; adding persona 30 makes it true.
    for (const auto& [uid, p] : personas())
        if (uid != ownUid() && !p->isRemoved()) {
            any = true;
            break;
        }
    // Stored once, after the scan, so that hasPersonas on another thread never sees a
    // half-finished answer.
    g_hasPersonas.exchange(any);
}

void UxClient::onPersonaAdded(UI::APersona* p)
{
    // Done before the callback, so a UI that asks hasPersonas from inside it gets the new value.
    // onPersonaRemoved keeps the same order.
    refreshPersonasFlag();
    m_link.call(&Callbacks::onPersonaAdded, p->uid());
}

void UxClient::onPersonaRemoved(UI::APersona* p)
{
    refreshPersonasFlag();
    if (m_session && m_session->subscriptions()) m_session->subscriptions()->onSubscriptionChanged(p->uid());
    m_link.call(&Callbacks::onPersonaRemoved, p->uid());
}

void UxClient::onSubscriptionUpdated(uint64_t id, uint64_t version)
{
    if (m_session && m_session->subscriptions()) m_session->subscriptions()->updateSubscription(id, version);
}

void UxClient::onServiceEvent()
{
    m_link.call(&Callbacks::onWalletChanged);
}

void UxClient::onUploadProgress(UI::AttachmentUploader* upload, uint32_t progress)
{
    m_link.call(&Callbacks::onUploadProgress, TKD::handleOf<tkd_zaz_msg>(messageOf(upload)), 1u, uint64_t{progress});
}

void UxClient::onUploadFailed(UI::AttachmentUploader* upload, uint32_t, int32_t, const std::string&)
{
    // Uploads carry the same 1 in all three callbacks, so a failure shows only as progress falling
    // back to 0 and the end as progress equal to total().
    m_link.call(&Callbacks::onUploadProgress, TKD::handleOf<tkd_zaz_msg>(messageOf(upload)), 1u, uint64_t{0});
}

void UxClient::onUploadFinished(UI::AttachmentUploader* upload)
{
    m_link.call(&Callbacks::onUploadProgress, TKD::handleOf<tkd_zaz_msg>(messageOf(upload)), 1u, upload->total());
}

void UxClient::onDownloadProgress(UI::AttachmentDownloader* download, uint32_t progress)
{
    m_link.call(&Callbacks::onDownloadProgress, TKD::handleOf<tkd_zaz_msg>(download->message()), 1u,
                uint64_t{progress});
}

void UxClient::notifyDragDownload(uint64_t messageId, int32_t index, bool success) const
{
    TKE::Application* app = TKE::Application::instance();
    if (!app) return;
    // Only plain values are captured: the message and its downloader may be gone when the task
    // runs. It is posted for every download that ends, whether or not a drag waits for it.
    app->postToMain([messageId, index, success] {
        if (TKE::Application::isRunning()) TKD::DLTasks::finish(messageId, index, success);
    });
}

void UxClient::onDownloadFailed(UI::AttachmentDownloader* download, uint32_t, int32_t, const std::string&)
{
    UI::AMessage* message = download->message();
    notifyDragDownload(message ? message->id() : 0, download->index(), false);
    // The second value tells the stages of a download apart: 1 while running, 2 for failure, 3 for
    // the finished file.
    m_link.call(&Callbacks::onDownloadProgress, TKD::handleOf<tkd_zaz_msg>(message), 2u, uint64_t{0});
}

void UxClient::onDownloadFinished(UI::AttachmentDownloader* download)
{
    // Keeps the downloader alive to the end of this method, past removeDownloader, which may drop
    // the last other reference.
    UI::AttachmentDownloader::Ptr hold(download);
    UI::AMessage* message = download->message();
    const uint64_t messageId = message ? message->id() : 0;
    const int32_t index = download->index();
    std::string name;
    const std::string path = message ? attachmentPathOf(message, index, name) : std::string();
    bool cached = true;
    if (!path.empty()) {
        std::error_code ec;
        // Moves the ".tmp" file to the path that ensureDownloaded looks for; it must come before
        // the action, which reads from that path.
        std::filesystem::rename(download->target(), path, ec);
        // Kept apart from ec because the remove below reuses ec and would overwrite the rename's
        // result.
        cached = !ec;
        auto it = m_actions.find({messageId, index});
        if (ec) {
            // The cache lacks the file: nothing to open or copy, and the person is told.
            LOG_WRN("ZAZ::UxClient rename [%s] failed: %s", download->target().c_str(), ec.message().c_str());
            Utils::WriteFaults::instance().notWritten(UI::AttachmentDownloader::storeName(path), ec.value());
            std::filesystem::remove(download->target(), ec);
            if (it != m_actions.end()) m_actions.erase(it);
        } else if (it == m_actions.end()) {
            LOG_PNC("Attachment action for %llu : %i not found", static_cast<unsigned long long>(messageId), index);
        } else {
            // Moved out before the erase, which destroys the entry and invalidates the iterator.
            // Once erased, a later download of the same attachment cannot repeat the action.
            PendingAction action = std::move(it->second);
            m_actions.erase(it);
            if (action.action == AttachmentAction::Open)
                postOpenFile(path);
            else if (action.action == AttachmentAction::Save)
                FileCopyTask::start(action.path, path);
        }
    }
    // Told only after the rename, so a waiting drag finds the file at its final path, or learns
    // that there is none.
    notifyDragDownload(messageId, index, cached);
    if (cached)
        m_link.call(&Callbacks::onDownloadProgress, TKD::handleOf<tkd_zaz_msg>(message), 3u, download->expectedBytes());
    else
        m_link.call(&Callbacks::onDownloadProgress, TKD::handleOf<tkd_zaz_msg>(message), 2u, uint64_t{0});
    // Last, because the callback above still reads expectedBytes() from the downloader.
    download->cancel();
    removeDownloader(messageId, index);
}

void UxClient::postToUI(Callable fn)
{
    if (TKE::UIQueue* queue = TKE::Application::mainQueue())
        queue->post(std::move(fn));
    else
        LOG_PNC("ZAZ::UxClient no main UI queue");
}

void UxClient::postToUISync(Callable fn)
{
    // Without a queue this returns with fn never run, so a caller waiting for results from fn must
    // allow for their absence.
    if (TKE::UIQueue* queue = TKE::Application::mainQueue())
        queue->postSync(std::move(fn));
    else
        LOG_PNC("ZAZ::UxClient no main UI queue");
}

void UxClient::onStateChanged(uint32_t state)
{
    // Only readiness runs the session's ready step; a reconnect becomes ready again.
    m_link.call(&Callbacks::onStateChanged, static_cast<int32_t>(state));
}

void UxClient::onError(const ZAZ::Error& error)
{
    // The flag must be set and the remaining bits must equal 8: kServerCode | 8 reaches the
    // session, while a bare 8 or kServerCode | 9 does not. The detail text is preferred, with the
    // general text used when it is empty.
    const uint32_t code = error.detailCode;
    if ((code & ZAZ::ProgressStatus::kServerCode) && (code & ~ZAZ::ProgressStatus::kServerCode) == 8 && m_session)
        m_session->onBlocked(error.detailText.empty() ? error.text : error.detailText);
}

} // namespace ZAZ
