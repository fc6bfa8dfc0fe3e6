/*
 * Saves queued attachments to disk, from a local copy or from the storage by SID or link. The UI
 * side keeps m_state, the queue and the counters; the loop side runs the transfer and its file.
 * They exchange posted tasks that hold a reference to the downloader. downloadNext() checks the
 * front entry and posts io_download(); the loop's callbacks post back to ui_onStateChanged(),
 * which goes on with the next entry, or to ui_onError(), which waits and retries after a network
 * error. m_cancelled carries an abort to the loop and to the copy thread.
 */
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPPeerPolicy.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "Log/Redact.h"
#include "Protocols/HTTP/TextParts.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "Utils/functions.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/Transport.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Attachments/ClientStorage.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace ZAZ::UI {

namespace {

using ull = unsigned long long;

AttachmentDownloader::Entry entryOf(const AttachmentItem& item)
{
    AttachmentDownloader::Entry e;
    e.sid = item.sid;
    e.publishURI = item.publishURI;
    e.name = item.name;
    e.localPath = item.localPath;
    e.size = item.size;
    return e;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           Protocols::HTTP::TextParts::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

// --- Timer

AttachmentDownloader::Timer::Timer(NetClient* netClient, AttachmentDownloader* o) : UITimer(netClient, 0), owner(o)
{
    m_singleShot = true;
}

// Resumes the transfer after a retry delay. A tick that comes after abort() finds another state
// and does nothing. The state returns to Downloading before resume(), because ui_onError() and
// ui_onStateChanged() ignore reports in other states.
bool AttachmentDownloader::Timer::onTimer()
{
    if (!owner || owner->m_state != WaitingRetry) return false;
    owner->m_state = Downloading;
    owner->resume();
    return false;
}

// --- Life cycle

AttachmentDownloader::Entries AttachmentDownloader::entriesOf(AMessage* message)
{
    Entries out;
    if (!message) return out;
    AttachmentMessage part(*message);
    for (const AttachmentItem& item : part.items) out.items.push_back(entryOf(item));
    for (const AttachmentItem& item : part.quotedItems) out.quoted.push_back(entryOf(item));
    // The sender's own copies, by position.
    if (const UploaderAppData* data = UploaderAppData::of(*message)) {
        // The shorter list ends the loop: with three items and two paths the third item gets no
        // local copy. A path that the item already has is kept.
        for (size_t i = 0; i < out.items.size() && i < data->paths.size(); ++i)
            if (out.items[i].localPath.empty()) out.items[i].localPath = data->paths[i].first;
    }
    return out;
}

AttachmentDownloader::AttachmentDownloader(NetClient* netClient, AMessage* message, int32_t index)
    : AttachmentDownloader(netClient, message, index, {}, {})
{
    // One parse of the message yields both lists, so the delegated constructor gets empty ones and
    // they are moved in here.
    Entries e = entriesOf(message);
    m_items = std::move(e.items);
    m_quotedItems = std::move(e.quoted);
}

AttachmentDownloader::AttachmentDownloader(NetClient* netClient, AMessage* message, int32_t index,
                                           std::vector<Entry> items, std::vector<Entry> quotedItems)
    : KVC4D::SCDownloader(netClient->loop(), clientStorageSettings(*netClient)),
      m_netClient(netClient),
      m_message(message),
      m_index(index),
      m_items(std::move(items)),
      m_quotedItems(std::move(quotedItems))
{
    resumeFlag = true;
    if (message) m_messageTS = message->sentTS;
    m_timer = makeRef<Timer>(netClient, this);
    LOG_MA1("ZAZ::UI::AttachmentDownloader[%p]::AttachmentDownloader(%llu, %i)", static_cast<void*>(this),
            static_cast<ull>(m_messageTS), m_index);
}

AttachmentDownloader::~AttachmentDownloader()
{
    // The timer is counted and may outlive this object. Its plain back pointer is cleared so that
    // a late tick finds null in onTimer().
    if (m_timer) {
        m_timer->stop();
        m_timer->owner = nullptr;
    }
    LOG_MA1("ZAZ::UI::AttachmentDownloader[%p]::~AttachmentDownloader(%llu, %i)", static_cast<void*>(this),
            static_cast<ull>(m_messageTS), m_index);
}

// Maps one index onto two lists: below kQuotedBase the message's own items, from there on the
// quoted ones, so kQuotedBase + 2 is the third quoted item. A negative index or one past the end
// gives null. The pointer leads into a member vector and is valid while that stays unchanged.
const AttachmentDownloader::Entry* AttachmentDownloader::entryAt(int32_t index) const noexcept
{
    if (index < 0) return nullptr;
    const std::vector<Entry>& list = index < kQuotedBase ? m_items : m_quotedItems;
    const size_t at = static_cast<size_t>(index < kQuotedBase ? index : index - kQuotedBase);
    return at < list.size() ? &list[at] : nullptr;
}

// Turns a name from the message into a single path component. Separators and control bytes become
// underscores, so "a/b.txt" gives "a_b.txt" and adds no directory level. An empty name becomes
// "attachment", and one of dots alone, such as "..", becomes "_".
std::string AttachmentDownloader::safeFileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        // With a signed char, UTF-8 bytes from 0x80 up would be negative, count as below 0x20 and
        // be replaced.
        const auto b = static_cast<unsigned char>(c);
        out.push_back(c == '/' || c == '\\' || b < 0x20 || b == 0x7F ? '_' : c);
    }
    if (out.find_first_not_of('.') == std::string::npos) return out.empty() ? "attachment" : "_";
    return Utils::SafeFile::shortName(out);
}

// Shortens the last component alone and keeps the directory as chosen. The limit of 255 bytes is
// measured from after the last slash: in "/tmp/x" start is 5 and one byte counts.
std::string AttachmentDownloader::withShortName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - start <= 255) return path;
    return path.substr(0, start) + Utils::SafeFile::shortName(std::string_view(path).substr(start));
}

// Accepts https, and http if allowPlain is set; other schemes and an empty link are refused.
bool AttachmentDownloader::publicURIAllowed(std::string_view uri, bool allowPlain) noexcept
{
    return startsWithNoCase(uri, "https://") || (allowPlain && startsWithNoCase(uri, "http://"));
}

bool AttachmentDownloader::fromStorage(const std::string& uri) const
{
    const std::string origin = ASIO::HTTPPeerPolicy::originOf(uri);
    // Without the test for empty, a link and a storage address that both have no readable origin
    // would compare equal.
    return !origin.empty() && origin == ASIO::HTTPPeerPolicy::originOf(settings.url);
}

bool AttachmentDownloader::allowPlainText() const
{
    ZAZ::Client* session = m_netClient->session();
    // No session, or one without its implementation, counts as not allowed.
    return session && session->impl() && session->impl()->transport().allowPlainText.load();
}

// --- UI side

void AttachmentDownloader::saveAS(const std::string& path, int32_t index, bool useLocalCopy)
{
    const Entry* entry = entryAt(index);
    LOG_INF("ZAZ::UI::AttachmentDownloader[%p]::saveAS(%s, %u), path: [%s]", static_cast<void*>(this), path.c_str(),
            static_cast<unsigned>(index), entry ? entry->localPath.c_str() : "");
    // A downloader takes one save in its life: after the first call the state has left NotStarted,
    // and a later call is logged and ignored.
    if (m_state != NotStarted) {
        LOG_PNC("Attachmet [%s] downloader already in state %i", path.c_str(), static_cast<int>(m_state));
        return;
    }
    // An empty path stays empty; downloadNext() then makes the target from defaultDirectory and
    // the entry's name.
    m_target = path.empty() ? path : withShortName(path);
    // The index is queued unchecked. A bad one, even a negative one that is cast back later, gives
    // no entry in downloadNext() and is reported there as a failure.
    m_queue.push_back(static_cast<uint32_t>(index));
    begin(useLocalCopy && entry ? entry->localPath : std::string());
}

void AttachmentDownloader::begin(const std::string& localPath)
{
    // The expected total is summed up before anything starts; an index without an entry adds
    // nothing.
    for (uint32_t index : m_queue)
        if (const Entry* e = entryAt(static_cast<int32_t>(index))) m_expectedBytes += e->size;
    m_state = Downloading;
    raiseBusy();
    // A local copy needs an explicit target. With the default directory the file is downloaded
    // even if a local copy exists.
    if (!localPath.empty() && !m_target.empty())
        copyLocal(m_target, localPath);
    else
        downloadNext();
}

void AttachmentDownloader::copyLocal(const std::string& target, const std::string& localPath)
{
    Ptr self(this);
    // The lambda is mutable so that its reference can be moved into copyThread(); the closure then
    // holds none when the worker destroys it.
    auto task = [self, target, localPath]() mutable { copyThread(std::move(self), target, localPath); };
    // A closed client takes no more copies: the storage has the file.
    if (!m_netClient->fileTasks().start(std::move(task))) downloadNext();
}

void AttachmentDownloader::copyThread(Ptr self, const std::string& target, const std::string& localPath)
{
    bool copied = false;
    // A copy that throws falls back to the download like one that failed.
    try {
        std::error_code ec;
        // The error_code form does not throw for a missing file; copied just stays false and the
        // download takes over.
        if (std::filesystem::is_regular_file(localPath, ec)) {
            LOG_DBG("Copy file [%s] => [%s]", localPath.c_str(), target.c_str());
            int error = 0;
            copied = Utils::SafeFile::copy(localPath, target, error);
            if (copied) {
                LOG_DBG("done");
                // When abort() came during the copy, the new file is deleted here: transferState
                // is not Done yet, and removeTarget() deletes a finished target by that state.
                if (self->m_cancelled.load()) std::filesystem::remove(target, ec);
            } else {
                LOG_FLT("Failed copy file [%s] => [%s]: %s", localPath.c_str(), target.c_str(), std::strerror(error));
            }
        }
    } catch (const std::exception& e) {
        copied = false;
        const char* text = e.what();
        LOG_FLT("Failed copy file [%s] => [%s]: %s", localPath.c_str(), target.c_str(),
                text && *text ? text : "UNKNOWN");
    } catch (...) {
        copied = false;
        LOG_FLT("Failed copy file [%s] => [%s]: UNKNOWN", localPath.c_str(), target.c_str());
    }
    // The loop takes this thread's reference, so the last one never goes here. The storage state
    // is the loop's: a copy's result goes there as after a download; without one the storage is
    // asked.
    ASIO::EventLoop& loop = self->loop;
    loop.post([self = std::move(self), copied] {
        if (copied) {
            self->transferState = KVC4D::TransferState::Done;
            self->onStateChanged(static_cast<uint32_t>(KVC4D::TransferState::Loading));
        } else {
            // The queue and m_state belong to the UI side, so the fallback starts there; after an
            // abort downloadNext() returns at its state test.
            self->m_netClient->postToUI(0, [self] { self->downloadNext(); });
        }
    });
}

// Starts the front entry but leaves it in the queue; ui_onStateChanged() removes it once the file
// is done. Calls that arrive after an abort or a failure end at the state test.
void AttachmentDownloader::downloadNext()
{
    if (m_state != Downloading || m_queue.empty()) return;
    const Entry* entry = entryAt(static_cast<int32_t>(m_queue.front()));
    if (!entry) return failSave(KVC4D::OtherError, "No such attachment");
    // A set m_target is used for whichever entry is in front, so a queue of several must leave it
    // empty to get separate files.
    std::string target = m_target;
    if (target.empty()) {
        if (defaultDirectory.empty()) return failSave(KVC4D::FileOpenError, "No target path");
        target = defaultDirectory;
        if (target.back() != '/') target.push_back('/');
        target.append(safeFileName(entry->name));
    }
    bool byURL = !entry->publishURI.empty();
    if (byURL && !publicURIAllowed(entry->publishURI, allowPlainText()))
        return failSave(KVC4D::OtherError, "Public URI is not https");
    // A link elsewhere than the storage tells its host who opens the chat: the SID reads the
    // same file from the storage.
    if (byURL && !fromStorage(entry->publishURI)) {
        if (entry->sid.empty()) return failSave(KVC4D::OtherError, "Public URI is not of the storage");
        byURL = false;
    }
    Ptr self(this);
    // The loop task gets its own copy, because entry points into a list of the UI side.
    Entry copy = *entry;
    m_netClient->postToIO([self, target, copy, byURL] { self->io_download(target, copy, byURL); });
}

// Sends a refusal down the same path as a transfer error. The kinds passed here are not
// NetworkError, so it ends in DownloadFailed without a retry.
void AttachmentDownloader::failSave(uint32_t kind, const std::string& text)
{
    LOG_FLT("ZAZ::UI::AttachmentDownloader[%p] [%s] refused: %s", static_cast<void*>(this), m_target.c_str(),
            text.c_str());
    ui_onError(kind, 0, text);
}

// Stops in three steps: the new state makes the UI handlers ignore late reports, m_cancelled stops
// an io_download() that is posted but has not run, and removeTarget() ends the load on the loop.
// In other states just the timer is stopped, so a Finished file stays on disk.
void AttachmentDownloader::abort()
{
    if (m_state == WaitingRetry || m_state == Downloading) {
        m_state = Cancelled;
        m_cancelled.store(true);
        lowerBusy();
        Ptr self(this);
        m_netClient->postToIO([self] { self->removeTarget(); });
    }
    if (m_timer) m_timer->stop();
}

void AttachmentDownloader::cancel()
{
    // Keeps this object alive to the end of the method, even if the client's map lets go of the
    // last other reference.
    Ptr keep(this);
    abort();
    // At shutdown the client has already let its map go.
    if (m_netClient->isAlive()) m_netClient->removeDownloader(this, m_messageTS, m_index);
}

void AttachmentDownloader::raiseBusy()
{
    // The flag keeps the trackIO(true) and trackIO(false) calls in pairs, however often the two
    // methods are called.
    if (m_busy) return;
    m_busy = true;
    m_netClient->trackIO(true);
}

void AttachmentDownloader::lowerBusy()
{
    if (!m_busy) return;
    m_busy = false;
    m_netClient->trackIO(false);
}

// Sorts errors into those worth waiting for and final ones. A network error is retried without a
// limit on the count, and the downloader stays busy meanwhile. Reports after an abort or an
// earlier failure are dropped by the state test.
void AttachmentDownloader::ui_onError(uint32_t kind, int32_t code, const std::string& text)
{
    if (!m_netClient->isAlive() || m_state != Downloading) return;
    LOG_FLT("ZAZ::UI::AttachmentDownloader[%p] [%s] error %u, %i: %s", static_cast<void*>(this), m_target.c_str(), kind,
            code, text.c_str());
    if (kind == KVC4D::NetworkError) {
        m_state = WaitingRetry;
        // The count is read before it is raised: the first error waits firstRetryMs, the following
        // ones laterRetryMs, until new bytes set the count back to 0 in ui_onProgress().
        m_timer->start(m_timer->retryCount == 0 ? delays.firstRetryMs : delays.laterRetryMs);
        ++m_timer->retryCount;
    } else {
        m_state = DownloadFailed;
        lowerBusy();
        // Nothing resumes it: the unfinished file goes.
        Ptr self(this);
        m_netClient->postToIO([self] { self->discardFile(); });
    }
    // Told in both cases, so the client also hears of an error that will be retried.
    m_netClient->notifyDownloadFailed(this, kind, code, text);
}

void AttachmentDownloader::ui_onStateChanged(uint32_t newState, uint32_t)
{
    if (!m_netClient->isAlive() || m_state != Downloading) return;
    if (newState != KVC4D::TransferState::Done) return;
    // The finished file's bytes move into the total and the current count is cleared, so they are
    // not counted twice.
    m_finishedBytes += m_currentBytes;
    m_currentBytes = 0;
    if (!m_queue.empty()) m_queue.erase(m_queue.begin());
    if (m_queue.empty()) {
        // The state is final before the client is told: a cancel() made from the notification then
        // leaves the finished file in place.
        m_state = Finished;
        lowerBusy();
        m_netClient->notifyDownloadFinished(this);
        return;
    }
    Ptr self(this);
    m_netClient->postToUI(0, [self] { self->downloadNext(); });
}

void AttachmentDownloader::ui_onProgress(uint64_t bytes)
{
    if (!m_netClient->isAlive() || m_state == Cancelled) return;
    // Body bytes arrived: the next network error waits the first delay again.
    if (bytes > m_currentBytes && m_timer) m_timer->retryCount = 0;
    m_currentBytes = bytes;
    // The notification takes 32 bits, so larger totals are capped: 5,000,000,000 bytes are told as
    // 4,294,967,295.
    m_netClient->notifyDownloadProgress(this, static_cast<uint32_t>(std::min<uint64_t>(savedBytes(), UINT32_MAX)));
}

// --- Loop side

void AttachmentDownloader::io_download(const std::string& target, const Entry& entry, bool byURL)
{
    // An abort may have come between the post and this run; nothing has to be undone yet.
    if (m_cancelled.load()) return;
    reset();
    expectedSize = entry.size;
    // The size from the message is a hard limit for a link alone; a load by SID is not cut off in
    // onBodyData().
    m_capped = byURL;
    m_sizeCap = entry.size;
    if (byURL) {
        LOG_EVT("ZAZ::UI::AttachmentDownloader[%p] try save file [%s] from URL [%s]", static_cast<void*>(this),
                target.c_str(), Log::urlHost(entry.publishURI).c_str());
        startURL(target, entry.publishURI);
    } else {
        LOG_EVT("ZAZ::UI::AttachmentDownloader[%p] try save file [%s] by SID [%s]", static_cast<void*>(this),
                target.c_str(), entry.sid.c_str());
        start(target, entry.sid);
    }
}

// The loop's part of abort(). It also covers a load that was Done here while its report was still
// on the way to the UI: the UI side counts it as cancelled, so the finished file is deleted.
void AttachmentDownloader::removeTarget()
{
    // A cancelled load still reports its end; the UI side drops it.
    if (getState() != ASIO::BaseHTTPLoader::Idle && !isFinished()) close();
    // An unfinished file never reached the target; a finished one did.
    discardFile();
    if (!targetPath.empty() && transferState == KVC4D::TransferState::Done) Utils::removeFileUtf8(targetPath.c_str());
}

void AttachmentDownloader::onBodyData(uint32_t size)
{
    // Data up to exactly the cap passes. With a cap of 1000, 900 bytes in the file and 300
    // arriving, 1200 exceeds it: 100 are still written, the rest is dropped and the load fails.
    if (m_capped && transferState == KVC4D::TransferState::Loading && bytesInFile + size > m_sizeCap) {
        // The min keeps the unsigned subtraction from wrapping if the file already holds more than
        // the cap; the result is then 0.
        const uint32_t allowed = static_cast<uint32_t>(m_sizeCap - std::min(bytesInFile, m_sizeCap));
        KVC4D::SCDownloader::onBodyData(allowed);
        readBuffer.resize(0);
        return failWith(KVC4D::OtherError, 0, "More data than the announced size");
    }
    KVC4D::SCDownloader::onBodyData(size);
}

std::string AttachmentDownloader::storeName(const std::string& target)
{
    return "the file (" + target + ")";
}

void AttachmentDownloader::onDownloadError(uint32_t kind, int32_t code, const std::string& text)
{
    if (!m_netClient->isAlive()) return;
    // The target could not be made or written (a full disk, a folder refused): the person is told.
    const bool local = kind == KVC4D::FileOpenError || kind == KVC4D::FileWriteError;
    // A positive code is the system error to show. Refusals from failSave() go straight to
    // ui_onError() and so raise no write fault.
    if (local && code > 0 && !m_cancelled.load()) Utils::WriteFaults::instance().notWritten(storeName(targetPath), code);
    Ptr self(this);
    m_netClient->postToUI(0, [self, kind, code, text] { self->ui_onError(kind, code, text); });
}

void AttachmentDownloader::onStateChanged(uint32_t previous)
{
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    // Read now, on the loop: by the time the UI task runs, transferState may have moved on.
    const uint32_t now = transferState;
    m_netClient->postToUI(0, [self, now, previous] { self->ui_onStateChanged(now, previous); });
}

void AttachmentDownloader::onProgress(uint64_t bytesInFile)
{
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    m_netClient->postToUI(0, [self, bytesInFile] { self->ui_onProgress(bytesInFile); });
}

} // namespace ZAZ::UI
