/*
 * Runs each voicemail as a small state machine on the main thread. The UI calls set the playing
 * wish and post tasks; playTask looks for the file through checkFile, which starts a download if
 * needed, and finishTask returns to playTask when the wish still stands. The downloaders hold a
 * reference to their player and to themselves until they end. The registry and the current id
 * share one global lock, while the audio player and the transcript have a lock in each player.
 * Sizes, states and the wish are atomics, so info can read them without a lock.
 */
#include "TKD/UxVMPlayer.h"
#include "TKD/PostMain.h"

#include "ASIO/HTTPDownloader.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "Utils/functions.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace TKD {

namespace fs = std::filesystem;

namespace {

// Guards both the map and the current id. It is not recursive, so pauseTask, playTask and find,
// which take it themselves, must be called without it.
std::mutex g_registryLock;
std::map<uint64_t, UxVMPlayer::Ptr> g_players;
// 0 means that none plays.
uint64_t g_current = 0; // the voicemail that plays now

std::string appDir()
{
    TKE::Application* app = TKE::Application::instance();
    return app ? app->appDir : std::string(".");
}

// Keeps itself alive from its start until its download has ended.
class VMDownloader : public ASIO::HTTPDownloader {
public:
    VMDownloader(ASIO::EventLoop& loop, UxVMPlayer::Ptr player)
        : HTTPDownloader(loop, 131072), m_player(std::move(player))
    {}

    void begin(const std::string& url, const std::string& path)
    {
        // Taken before start, so the object is already held when the first state change arrives.
        m_self = RefObj::Ptr<VMDownloader>(this);
        start(url, path);
    }

protected:
    void onDownloadStateChanged(uint32_t previous) override
    {
        HTTPDownloader::onDownloadStateChanged(previous);
        switch (downloadState) {
        case Receiving: m_player->setTotalSize(static_cast<int64_t>(expectedSize)); break;
        case Complete:
            m_player->postDownloadFinished();
            end();
            break;
        case DownloadFailed:
            m_player->postDownloadFailed();
            end();
            break;
        default: break;
        }
    }
    void onProgress(uint64_t bytes) override { m_player->setDownloaded(static_cast<int64_t>(bytes)); }
    void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override
    {
        LOG_FLT("Failed download mp3 for UxVMPlayer %p: %u, %u [%s]", static_cast<void*>(m_player.get()), kind,
                static_cast<uint32_t>(code), text.c_str());
    }

private:
    // The last reference goes after the state change returns.
    void end()
    {
        loop.post([self = std::move(m_self)] {});
    }

    UxVMPlayer::Ptr m_player;
    RefObj::Ptr<VMDownloader> m_self;
};

// Loads the transcript text; keeps itself alive from its start until the load has ended.
class VMTranscriptDownloader : public ASIO::BaseHTTPLoader {
public:
    VMTranscriptDownloader(ASIO::EventLoop& loop, UxVMPlayer::Ptr player)
        : BaseHTTPLoader(loop, 4096), m_player(std::move(player))
    {
        setIOTimeout(10);
    }

    void begin(const std::string& url)
    {
        setURL(url);
        m_self = RefObj::Ptr<VMTranscriptDownloader>(this);
        try {
            run();
        } catch (...) {
            // When run throws, the self reference is dropped here so that the loader does not keep
            // itself alive; transcriptTask handles the exception.
            m_self = nullptr;
            throw;
        }
    }

protected:
    void onStateChanged() override
    {
        // An empty self reference means the result was already delivered, so a further finished
        // state posts nothing.
        if (!isFinished() || !m_self) return;
        // Without a response header the status is 0, which fails the 200 to 299 test below and
        // counts as a failed load.
        const uint32_t status = responseHeader ? responseHeader->status : 0;
        const Utils::Buffer& body = getReadBuffer();
        std::string text(reinterpret_cast<const char*>(body.data()), body.size());
        if (getState() == Done && status >= 200 && status <= 299) {
            m_player->postTranscript(true, std::move(text));
        } else {
            LOG_FLT("Load transcript failed size %u data %s", static_cast<uint32_t>(text.size()),
                    Log::outsideText(text).c_str());
            m_player->postTranscript(false, std::string());
        }
        // Moving the self reference into a posted task lets the loader live until this callback
        // has returned.
        loop.post([self = std::move(m_self)] {});
    }

private:
    UxVMPlayer::Ptr m_player;
    RefObj::Ptr<VMTranscriptDownloader> m_self;
};

} // namespace

UxVMPlayer::UxVMPlayer(uint64_t messageId) : m_messageId(messageId)
{
    LOG_MA1("UxVMPlayer[%p]::UxVMPlayer(%llu)", static_cast<void*>(this), static_cast<unsigned long long>(messageId));
}

UxVMPlayer::~UxVMPlayer()
{
    if (m_audio) {
        LOG_PNC("UxVMPlayer[%p] destroy with active audio player", static_cast<void*>(this));
        m_audio = nullptr;
    }
}

UxVMPlayer::Ptr UxVMPlayer::request(uint64_t messageId)
{
    Ptr player;
    bool created = false;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        // The lookup inserts an empty slot for a new id. Filling it under the same lock gives two
        // simultaneous callers the same player.
        Ptr& slot = g_players[messageId];
        if (!slot) {
            slot = makeRef<UxVMPlayer>(messageId);
            created = true;
        }
        player = slot;
    }
    // Only the call that made the player posts the creation task. Until that task has run the
    // state is Created, in which checkFile and transcriptTask do nothing.
    if (created) player->post(&UxVMPlayer::createTask);
    return player;
}

UxVMPlayer::Ptr UxVMPlayer::find(uint64_t messageId)
{
    std::lock_guard<std::mutex> lock(g_registryLock);
    auto it = g_players.find(messageId);
    return it == g_players.end() ? nullptr : it->second;
}

void UxVMPlayer::stopAll()
{
    std::vector<Ptr> players;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        for (auto& [id, p] : g_players) players.push_back(p);
    }
    // The loop works on a copy taken under the lock, because pauseTask locks the registry again
    // and would deadlock inside it.
    for (const Ptr& p : players) {
        p->m_playing = false;
        p->pauseTask();
        // pauseTask only pauses an audio player stopped midway, so it is taken out and destroyed
        // here. If pauseTask has already destroyed it, takeAudio gives null.
        if (UxAudioPlayer::Ptr a = p->takeAudio()) a->main_destroy();
    }
}

void UxVMPlayer::releaseAll()
{
    std::map<uint64_t, Ptr> players;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        // The swap moves the players into a local map that outlives the lock, so their destructors
        // run with the registry unlocked.
        players.swap(g_players);
        g_current = 0;
    }
}

std::string UxVMPlayer::audioPath(uint64_t messageId)
{
    return appDir() + "/tmp/vm/" + std::to_string(messageId) + ".mp3";
}

void UxVMPlayer::post(void (UxVMPlayer::*task)())
{
    Ptr self(this);
    // The task keeps the player alive until it runs, and the running check is made then, since the
    // application may stop in between.
    postMain([self, task] {
        if (TKE::Application::isRunning()) (self.get()->*task)();
    });
}

void UxVMPlayer::setState(uint32_t s)
{
    uint32_t old = m_state.exchange(s, std::memory_order_acq_rel);
    if (old == s)
        LOG_DBG("UxVMPlayer[%p] skip same state %u", static_cast<void*>(this), s);
    else
        LOG_DBG("UxVMPlayer[%p] change state %u to %u", static_cast<void*>(this), old, s);
}

void UxVMPlayer::setTranscriptState(uint32_t s)
{
    uint32_t old = m_transcriptState.exchange(s, std::memory_order_acq_rel);
    if (old == s)
        LOG_DBG("UxVMPlayer[%p] skip same transcript state %u", static_cast<void*>(this), s);
    else
        LOG_DBG("UxVMPlayer[%p] change transcript state %u to %u", static_cast<void*>(this), old, s);
}

UxAudioPlayer::Ptr UxVMPlayer::audio()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_audio;
}

UxAudioPlayer::Ptr UxVMPlayer::takeAudio()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::move(m_audio);
}

// ---- UI thread ----

void UxVMPlayer::play(const std::string& url)
{
    // The wish is recorded at once, before the task runs. If a download is needed, finishTask
    // reads it to decide whether to start playing, so a pause during the download cancels the
    // start.
    m_playing = true;
    Ptr self(this);
    postMain([self, url] {
        if (TKE::Application::isRunning()) self->playTask(url);
    });
}

void UxVMPlayer::pause()
{
    m_playing = false;
    post(&UxVMPlayer::pauseTask);
}

void UxVMPlayer::seek(uint32_t positionMs)
{
    UxAudioPlayer::Ptr a = audio();
    if (!a) {
        LOG_WRN("UxVMPlayer[%p] fail seek for NULL player", static_cast<void*>(this));
        return;
    }
    a->postSetTime(positionMs);
}

tkd_vmp_Info UxVMPlayer::info()
{
    tkd_vmp_Info out{};
    out.playing = m_playing.load() ? 1 : 0;
    out.state = state();
    out.totalSize = m_totalSize.load(std::memory_order_acquire);
    out.downloaded = m_downloaded.load(std::memory_order_acquire);
    if (UxAudioPlayer::Ptr a = audio()) {
        a->updateInfo();
        out.duration = a->duration();
        out.position = a->position();
        const int32_t s = a->state();
        // The end of playback is noticed here, by the UI's polling. The snapshot already reports
        // not playing, while the posted pauseTask updates the state and destroys the audio player.
        if (s == UxAudioPlayer::Ended || s == UxAudioPlayer::Failed) {
            m_playing = false;
            out.playing = 0;
            post(&UxVMPlayer::pauseTask);
        }
    }
    // createTask fills the levels before it leaves Created and they stay unchanged afterwards, so
    // the UI may read them without a lock. The pointer refers to the player's own vector and is
    // good only while the player lives.
    if (out.state != Created) {
        out.levels = m_levels.data();
        out.levelsCount = static_cast<uint32_t>(m_levels.size());
    }
    out.transcriptState = transcriptState();
    return out;
}

void UxVMPlayer::loadTranscript(const std::string& url)
{
    Ptr self(this);
    postMain([self, url] {
        if (TKE::Application::isRunning()) self->transcriptTask(url);
    });
}

tkd_EString UxVMPlayer::transcript()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The view shares ownership of the text, so a new transcript published from the main
        // thread does not free what the UI is still reading.
        m_transcriptView = m_transcript;
    }
    return m_transcriptView ? tkd_EString{m_transcriptView->data(), static_cast<int32_t>(m_transcriptView->size()), 0}
                            : tkd_EString{};
}

void UxVMPlayer::saveAs(const std::string& target, const std::string& url)
{
    Ptr self(this);
    postMain([self, target, url] {
        if (TKE::Application::isRunning()) self->saveTask(target, url);
    });
}

// ---- engine thread ----

void UxVMPlayer::postDownloadFinished()
{
    post(&UxVMPlayer::finishTask);
}

void UxVMPlayer::postDownloadFailed()
{
    post(&UxVMPlayer::failTask);
}

void UxVMPlayer::postTranscript(bool ok, std::string text)
{
    auto published = std::make_shared<const std::string>(std::move(text));
    Ptr self(this);
    postMain([self, ok, published] {
        if (!TKE::Application::isRunning()) return;
        if (ok) {
            {
                std::lock_guard<std::mutex> lock(self->m_lock);
                self->m_transcript = published;
            }
            self->setTranscriptState(Loaded);
        } else {
            self->setTranscriptState(TranscriptFailed);
        }
    });
}

// ---- main thread ----

void UxVMPlayer::createTask()
{
    std::vector<int32_t> levels(kLevels);
    // The levels are random numbers from 10 to 264, not measured from the audio: a remainder of 0
    // gives 10, and 254 gives 264.
    for (int32_t& v : levels) v = std::rand() % 255 + 10;
    m_levels.swap(levels);
    setState(Ready);
}

bool UxVMPlayer::checkFile(const std::string& url)
{
    const uint32_t s = state();
    // While a download runs, a further play or save starts no second one; finishTask picks up the
    // playing wish and the pending save path.
    if (s == Created || s == Downloading) {
        LOG_DBG("UxVMPlayer[%p] don't check file in state %u", static_cast<void*>(this), s);
        return false;
    }
    const std::string path = audioPath(m_messageId);
    std::error_code ec;
    // The file's presence proves a complete download, because the data goes to a \".tmp\" name and
    // finishTask renames it only at the end.
    if (fs::exists(path, ec)) {
        LOG_DBG("UxVMPlayer[%p] mp3 file [%s] is ready", static_cast<void*>(this), path.c_str());
        return true;
    }
    if (url.empty()) {
        m_playing = false;
        setState(CannotPlay);
        LOG_PNC("UxVMPlayer[%p] file not exists and URL is empty", static_cast<void*>(this));
        return false;
    }
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) {
        m_playing = false;
        setState(DownloadFailed);
        return false;
    }
    LOG_DBG("UxVMPlayer[%p] start downloading", static_cast<void*>(this));
    // The sizes of an earlier attempt are cleared before the state becomes Downloading, so that
    // state does not show old progress.
    m_totalSize = 0;
    m_downloaded = 0;
    setState(Downloading);
    fs::create_directories(appDir() + "/tmp/vm", ec);
    makeRef<VMDownloader>(*engine, Ptr(this))->begin(url, path + ".tmp");
    return false;
}

void UxVMPlayer::playTask(const std::string& url)
{
    uint64_t other = 0;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        // With 7 current and 9 asked to play, other is 7 and that player is paused first; 9 then
        // becomes current. With 9 or 0 current, other is 0 and nothing is paused.
        other = g_current != m_messageId ? g_current : 0;
    }
    if (other) {
        if (Ptr p = find(other)) {
            p->m_playing = false;
            p->pauseTask();
        }
    }
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        g_current = m_messageId;
    }
    const uint32_t s = state();
    if (s == Playing) {
        LOG_DBG("UxVMPlayer[%p] ignore play in state %u", static_cast<void*>(this), s);
        return;
    }
    // An audio player that was paused midway is still held and resumes without another look at the
    // file.
    if (UxAudioPlayer::Ptr a = audio()) {
        LOG_DBG("UxVMPlayer[%p] start player %p", static_cast<void*>(this), static_cast<void*>(a.get()));
        setState(Playing);
        a->main_play();
        return;
    }
    // False means that a download is under way or that playing is impossible. In the first case
    // finishTask calls playTask again if the wish still stands.
    if (!checkFile(url)) return;
    setState(Playing);
    UxAudioPlayer::Ptr a = UxAudioPlayer::create(audioPath(m_messageId));
    LOG_DBG("UxVMPlayer[%p] start create player %p", static_cast<void*>(this), static_cast<void*>(a.get()));
    if (!a) {
        m_playing = false;
        setState(CannotPlay);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_audio = a;
    }
    a->main_play();
}

void UxVMPlayer::pauseTask()
{
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        // Cleared only when this player is the current one, so pausing another voicemail leaves
        // the playing one registered.
        if (g_current == m_messageId) g_current = 0;
    }
    UxAudioPlayer::Ptr a = audio();
    if (state() == Playing) {
        // A failed audio player leads to CannotPlay; otherwise the voicemail goes back to Ready
        // and can be played again.
        if (a && a->state() == UxAudioPlayer::Failed) {
            m_playing = false;
            setState(CannotPlay);
        } else {
            setState(Ready);
        }
    }
    if (!a) {
        LOG_DBG("UxVMPlayer[%p] not have playr for pause", static_cast<void*>(this));
        return;
    }
    const int32_t as = a->state();
    // Only an audio player stopped midway is kept for resuming. One that has ended, failed or
    // stands at position 0 is destroyed below, and the next play creates a new one from the file.
    if (as != UxAudioPlayer::Ended && as != UxAudioPlayer::Failed && a->position() != 0) {
        LOG_DBG("UxVMPlayer[%p] pause player %p", static_cast<void*>(this), static_cast<void*>(a.get()));
        a->main_pause();
        return;
    }
    LOG_DBG("UxVMPlayer[%p] destroy player %p", static_cast<void*>(this), static_cast<void*>(a.get()));
    a->main_pause();
    // Clears the member under the lock so the UI can no longer fetch it; the local reference keeps
    // the object alive for the destroy call.
    takeAudio();
    a->main_destroy();
}

void UxVMPlayer::finishTask()
{
    m_downloaded = m_totalSize.load();
    const std::string path = audioPath(m_messageId);
    // The new name comes first and the existing \".tmp\" file second. A failed rename is treated
    // like a failed download.
    if (!Utils::renameFileUtf8(path.c_str(), (path + ".tmp").c_str())) {
        LOG_FLT("UxVMPlayer[%p] cannot rename [%s.tmp]", static_cast<void*>(this), path.c_str());
        failTask();
        return;
    }
    const uint32_t s = state();
    if (s != Downloading) {
        LOG_PNC("UxVMPlayer[%p] finish downloading in state %u", static_cast<void*>(this), s);
        return;
    }
    // Ready must be set before playTask below, since checkFile returns false while the state is
    // still Downloading.
    setState(Ready);
    if (!m_pendingSavePath.empty()) {
        std::string target = std::move(m_pendingSavePath);
        m_pendingSavePath.clear();
        copyAudio(target);
    }
    // The file is in place now, so checkFile finds it and needs no URL.
    if (m_playing) playTask(std::string());
}

void UxVMPlayer::failTask()
{
    m_playing = false;
    // A save waiting for this download is dropped, so a later successful download does not write
    // to the old target.
    m_pendingSavePath.clear();
    setState(DownloadFailed);
}

void UxVMPlayer::transcriptTask(const std::string& url)
{
    if (state() == Created) return;
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) return;
    auto loader = makeRef<VMTranscriptDownloader>(*engine, Ptr(this));
    try {
        loader->begin(url);
    } catch (const std::exception& e) {
        LOG_FLT("Load transcript failed size 0 data %s", Log::outsideText(e.what()).c_str());
        setTranscriptState(TranscriptFailed);
        return;
    }
    setTranscriptState(Loading);
}

void UxVMPlayer::saveTask(const std::string& target, const std::string& url)
{
    if (checkFile(url))
        copyAudio(target);
    else
        m_pendingSavePath = target;
}

void UxVMPlayer::copyAudio(const std::string& target)
{
    const std::string path = audioPath(m_messageId);
    // The save dialog asked before a file is replaced; a link planted there is not written through.
    int error = 0;
    if (Utils::SafeFile::copy(path, target, error))
        LOG_INF("UxVMPlayer[%p] copied [%s] => [%s]", static_cast<void*>(this), path.c_str(), target.c_str());
    else {
        LOG_FLT("Fail copy voicemail file [%s] => [%s]: %s", path.c_str(), target.c_str(), std::strerror(error));
        Utils::WriteFaults::instance().notWritten(saveStoreName(target), error);
    }
}

std::string UxVMPlayer::saveStoreName(const std::string& target)
{
    return "the voicemail (" + target + ")";
}

} // namespace TKD
