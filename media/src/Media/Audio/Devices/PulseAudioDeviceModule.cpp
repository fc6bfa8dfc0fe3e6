/*
 * Captures and plays audio through a PulseAudio server over one connection served by a threaded
 * main loop. The loop thread answers playout requests by pulling blocks from the transport into
 * the stream, and it collects capture fragments in a queue that a separate capture thread cuts
 * into blocks and delivers. Device lists are read asynchronously and compared with the last ones
 * seen before the observer is told. Calls from other threads take the loop lock, start an
 * operation and wait until its callback signals. Where both locks are needed the loop lock comes
 * before m_lock, so code holding m_lock must not ask for the loop lock.
 */
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"

#include "Media/Audio/TraceLog.h"
#include "Media/Audio/Frame.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace Media::Audio::Devices {

namespace {

constexpr size_t kBlockSamples = size_t(PulseAudioDeviceModule::kRate) / 100;
// Two bytes per sample, matching the mono 16-bit format that openStream() asks for.
constexpr size_t kBlockBytes = kBlockSamples * 2;
// The server hands the capture over two blocks at a time: one wake-up per 20 ms packet instead of
// two. For the playout the server gives the device (tlength - 2 minreq) / 2 of latency and the
// stream's queue the rest of tlength: a 5 ms minreq and a 50 ms tlength give the device a 20 ms
// period (it and the loop wake once per packet, asked for 20 ms at a time) and leave the queue the
// 30 ms it had with 10 ms periods. A larger minreq would shorten the device's period; early
// requests would queue 60 ms.
constexpr size_t kFragmentBytes = kBlockBytes * 2;
constexpr size_t kPlayoutMinRequestBytes = kBlockBytes / 2;
constexpr size_t kPlayoutTargetBytes = kBlockBytes * 5;

// Wakes all threads in pa_threaded_mainloop_wait(), including those waiting for something else, so
// each waiter checks its own condition again in a loop. The 0 lets the callback go on without
// waiting for the woken thread to accept.
void signalLoop(pa_threaded_mainloop* loop)
{
    pa_threaded_mainloop_signal(loop, 0);
}

// Holds the loop lock for a scope. Callbacks run with this lock held, so none runs meanwhile,
// except during pa_threaded_mainloop_wait(), which gives the lock up and takes it back. It must
// not be created on the loop thread, where libpulse forbids locking.
struct LoopLock {
    explicit LoopLock(pa_threaded_mainloop* loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop); }
    pa_threaded_mainloop* loop;
};

} // namespace

// One asynchronous read of the server's defaults, sinks and sources; done() runs on the loop
// thread when all three have answered.
struct PulseAudioDeviceModule::ListRead {
    PulseAudioDeviceModule::Lists lists;
    std::string defaultSink;
    std::string defaultSource;
    // One for each request in start(): the server information answers with a single callback, and
    // each list ends with a single call whose eol is not 0.
    int remaining = 3;
    std::function<void(ListRead&)> done;

    void finish()
    {
        if (--remaining > 0) return;
        // Moves the default device to index 0 and keeps the order of the rest: A, B, C with C as
        // the default becomes C, A, B. A default that is not in the list changes nothing.
        auto front = [](std::vector<PulseAudioDeviceModule::Device>& v, const std::string& guid) {
            auto it = std::find_if(v.begin(), v.end(), [&](const auto& d) { return d.guid == guid; });
            if (it != v.end()) std::rotate(v.begin(), it, it + 1);
        };
        front(lists.sinks, defaultSink);
        front(lists.sources, defaultSource);
        // done() may free this read: it runs from a local and nothing here touches the read after.
        auto cb = std::move(done);
        cb(*this);
    }

    static void onServer(pa_context*, const pa_server_info* info, void* self)
    {
        auto* r = static_cast<ListRead*>(self);
        // A null info means the request failed. It still counts as an answer, so the read
        // completes, just without defaults to move to the front.
        if (info) {
            r->defaultSink = info->default_sink_name ? info->default_sink_name : "";
            r->defaultSource = info->default_source_name ? info->default_source_name : "";
        }
        r->finish();
    }
    static void onSink(pa_context*, const pa_sink_info* info, int eol, void* self)
    {
        auto* r = static_cast<ListRead*>(self);
        // eol is positive at the end of the list and negative on an error. Both finish this
        // request and keep the sinks received so far.
        if (eol != 0) {
            r->finish();
            return;
        }
        // The server's name for the sink becomes the guid, because streams and volumes are
        // addressed by it later. The description is the readable label, with the name in its place
        // when there is none.
        if (info && info->name)
            r->lists.sinks.push_back({info->description ? info->description : info->name, info->name});
    }
    // Works as onSink() does. The server lists the monitors of sinks as sources too, and they are
    // kept here, so a sink's output can be chosen as a capture device.
    static void onSource(pa_context*, const pa_source_info* info, int eol, void* self)
    {
        auto* r = static_cast<ListRead*>(self);
        if (eol != 0) {
            r->finish();
            return;
        }
        if (info && info->name)
            r->lists.sources.push_back({info->description ? info->description : info->name, info->name});
    }

    // Starts the three requests; false when the context refused one (done() then never runs).
    bool start(pa_context* c)
    {
        pa_operation* ops[] = {pa_context_get_server_info(c, onServer, this),
                               pa_context_get_sink_info_list(c, onSink, this),
                               pa_context_get_source_info_list(c, onSource, this)};
        bool ok = true;
        // Dropping the reference does not cancel the request: the operation goes on and its
        // callback still gets this object, which therefore has to outlive it.
        for (pa_operation* op : ops) {
            if (op)
                pa_operation_unref(op);
            else
                ok = false;
        }
        return ok;
    }
};

PulseAudioDeviceModule::PulseAudioDeviceModule(std::string server) : m_server(std::move(server)) {}

PulseAudioDeviceModule::~PulseAudioDeviceModule()
{
    // Stops the loop thread while the members its callbacks use still exist.
    terminate();
}

// Scales 0..kMaxVolume to 0..PA_VOLUME_NORM (65536). Adding half the divisor rounds to the nearest
// value, and 64 bits keep the product from overflowing. If kMaxVolume were 255, 128 would become
// 8388735 / 255 = 32897.
uint32_t PulseAudioDeviceModule::toDevice(uint32_t volume)
{
    return uint32_t((uint64_t(std::min(volume, kMaxVolume)) * PA_VOLUME_NORM + kMaxVolume / 2) / kMaxVolume);
}

uint32_t PulseAudioDeviceModule::fromDevice(uint32_t volume)
{
    // The server allows amplification above PA_VOLUME_NORM, which reads back as kMaxVolume. Below
    // it the rounding mirrors toDevice(): with a kMaxVolume of 255, 32897 gives 128 again.
    if (volume >= PA_VOLUME_NORM) return kMaxVolume;
    return uint32_t((uint64_t(volume) * kMaxVolume + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

// Only wakes the waiters; init(), readListsLocked() and waitLocked() then look at the state
// themselves. This is also what ends their waits when the connection fails.
void PulseAudioDeviceModule::onContextState(pa_context*, void* self)
{
    signalLoop(static_cast<PulseAudioDeviceModule*>(self)->m_loop);
}

void PulseAudioDeviceModule::onSubscription(pa_context*, int type, uint32_t, void* self)
{
    // The event packs what changed and how it changed into one number, and the mask keeps the
    // first. Server events count because a new default device moves to the front of its list.
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SOURCE ||
        facility == PA_SUBSCRIPTION_EVENT_SERVER)
        static_cast<PulseAudioDeviceModule*>(self)->checkListsOnLoop();
}

void PulseAudioDeviceModule::checkListsOnLoop()
{
    // Loop thread. Volume changes and bursts of events cost one read each; only a change of the
    // lists reaches the observer.
    if (m_checkPending) {
        // One flag is enough for any number of events during a read: a single further read,
        // started after this one, sees the result of them all.
        m_checkAgain = true;
        return;
    }
    m_checkPending = true;
    m_pendingRead = std::make_unique<ListRead>();
    m_pendingRead->done = [this](ListRead& r) {
        // Taken out first, because the reset on the next line frees the object that r refers to.
        Lists lists = std::move(r.lists);
        m_pendingRead.reset();
        m_checkPending = false;
        const bool changed = !(lists == m_seen);
        // Updated before the observer is told. The observer runs on the loop thread, so it must
        // not call refreshDevices() from its handler, which takes the loop lock; it has to pass
        // the work to another thread.
        m_seen = std::move(lists);
        if (changed) {
            if (DeviceChangeObserver* o = observer()) o->onDevicesChanged();
        }
        if (m_checkAgain) {
            m_checkAgain = false;
            checkListsOnLoop();
        }
    };
    if (!m_pendingRead->start(m_context)) {
        // NOTE: the context is failing; the read stays for the callbacks that were accepted, if any,
        // and goes with the context at terminate().
        m_checkPending = false;
    }
}

int32_t PulseAudioDeviceModule::init()
{
    // A repeated init() keeps the existing connection and succeeds.
    if (m_initialized) return 0;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) return -1;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tallik");
    if (!m_context) {
        terminate();
        return -1;
    }
    pa_context_set_state_callback(m_context, onContextState, this);
    // The loop thread does not run until the last call here, so no lock is needed yet. The comma
    // expression names the thread before starting it, and is reached only if the connect was
    // accepted. An empty server name passes null, which leaves the choice to libpulse, and
    // PA_CONTEXT_NOAUTOSPAWN keeps it from launching a server.
    if (pa_context_connect(m_context, m_server.empty() ? nullptr : m_server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) <
            0 ||
        (pa_threaded_mainloop_set_name(m_loop, kLoopThreadName), pa_threaded_mainloop_start(m_loop) < 0)) {
        TraceLog::print(TraceSeverity::Warning, "PulseAudio: cannot connect: %s",
                        pa_strerror(pa_context_errno(m_context)));
        terminate();
        return -1;
    }
    bool ready = false;
    {
        LoopLock lock(m_loop);
        // The state is read before the first wait, since the context may have become ready or
        // failed before the lock was taken, and that signal would not come again. The states on
        // the way to ready count as good and keep the loop waiting.
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                TraceLog::print(TraceSeverity::Warning, "PulseAudio: connection failed: %s",
                                pa_strerror(pa_context_errno(m_context)));
                break;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
        if (ready) {
            // The baseline for checkListsOnLoop(): devices already there at the start are not
            // reported as a change.
            m_seen = readListsLocked();
            pa_context_set_subscribe_callback(
                m_context,
                [](pa_context* c, pa_subscription_event_type_t type, uint32_t index, void* self) {
                    onSubscription(c, int(type), index, self);
                },
                this);
            pa_operation* op =
                pa_context_subscribe(m_context,
                                     pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                                            PA_SUBSCRIPTION_MASK_SERVER),
                                     nullptr, nullptr);
            if (op) pa_operation_unref(op);
            std::lock_guard<std::mutex> guard(m_lock);
            m_playoutList = m_seen.sinks;
            m_recordingList = m_seen.sources;
        }
    }
    // Done after the LoopLock's scope has ended, because terminate() joins the loop thread, which
    // needs that lock to finish.
    if (!ready) {
        terminate();
        return -1;
    }
    m_initialized = true;
    return 0;
}

// Takes the parts down in reverse order of dependence: streams, loop thread, context, pending
// read, loop. The parts are checked for null, so a half-finished init() and a second call can both
// pass through here.
int32_t PulseAudioDeviceModule::terminate()
{
    // The streams go while the loop still exists, as closeStream() locks it.
    stopRecording();
    stopPlayout();
    // Joins the loop thread, so it must not be called with the loop lock held. After it no
    // callback runs, and the context can be used below without locking.
    if (m_loop) pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    // Freed only after the context is gone, since an accepted request keeps a pointer to this read
    // until then.
    m_pendingRead.reset();
    m_checkPending = false;
    m_checkAgain = false;
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    m_initialized = false;
    return 0;
}

// Turns the asynchronous read into a blocking one. The caller holds the loop lock and is not the
// loop thread; the wait gives up the lock so that the callbacks can run, and done() then fills out
// and signals. The lists come back empty if a request was refused or the context failed.
PulseAudioDeviceModule::Lists PulseAudioDeviceModule::readListsLocked()
{
    Lists out;
    bool finished = false;
    ListRead read;
    read.done = [&](ListRead& r) {
        out = std::move(r.lists);
        finished = true;
        signalLoop(m_loop);
    };
    if (!read.start(m_context)) return out;
    while (!finished) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            return out; // NOTE: the callbacks cannot run any more once the context has failed.
        pa_threaded_mainloop_wait(m_loop);
    }
    return out;
}

// Takes over the caller's reference to op and drops it once op is no longer running, whether done
// or cancelled. A null op, from a refused request, returns at once. The wait ends only on a
// signal, so the callback given to op must call signalLoop().
void PulseAudioDeviceModule::waitLocked(pa_operation* op) const
{
    if (!op) return;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(op);
}

int32_t PulseAudioDeviceModule::refreshDevices()
{
    if (!m_initialized) return -1;
    // Declared outside the locked scope, so that setLists() runs after the loop lock is released.
    Lists lists;
    {
        LoopLock lock(m_loop);
        lists = readListsLocked();
    }
    setLists(std::move(lists.sinks), std::move(lists.sources));
    return 0;
}

// Creates and connects a stream, then blocks until the server has accepted or refused it. On
// failure it releases the stream and returns null; on success the caller owns it until
// closeStream(). Callbacks can run before this returns, so they work on the stream they are handed
// and not on the member the caller sets afterwards.
pa_stream* PulseAudioDeviceModule::openStream(bool playback, const std::string& device)
{
    pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(kRate), 1};
    LoopLock lock(m_loop);
    pa_stream* s = pa_stream_new(m_context, playback ? "Playout" : "Capture", &spec, nullptr);
    if (!s) return nullptr;
    // Waking the waiter below is enough for playout. A failing capture stream must also reach the
    // capture thread, which sleeps on m_captureWake and not on the loop, hence endCapture(true).
    if (playback)
        pa_stream_set_state_callback(
            s, [](pa_stream*, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); }, m_loop);
    else
        pa_stream_set_state_callback(
            s,
            [](pa_stream* s, void* self) {
                auto* module = static_cast<PulseAudioDeviceModule*>(self);
                signalLoop(module->m_loop);
                if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) module->endCapture(true);
            },
            this);
    // The capture thread is handed each whole fragment.
    auto take = [](pa_stream* s, size_t, void* self) { static_cast<PulseAudioDeviceModule*>(self)->takeCapture(s); };
    auto fill = [](pa_stream* s, size_t, void* self) { static_cast<PulseAudioDeviceModule*>(self)->fillPlayout(s); };
    // One set of values serves both directions: fragsize applies to capture only, and tlength,
    // prebuf and minreq to playout only. uint32_t(-1) leaves the choice to the server.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(kPlayoutMinRequestBytes);
    attr.tlength = uint32_t(kPlayoutTargetBytes);
    attr.fragsize = uint32_t(kFragmentBytes);
    // Timing kept up to date by the server and interpolated between its answers: the streams'
    // delays go to the echo control with each capture block.
    const auto flags =
        pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    int rc;
    if (playback) {
        // Set before connecting, so that the first request already finds its callback.
        pa_stream_set_write_callback(s, fill, this);
        rc = pa_stream_connect_playback(s, device.c_str(), &attr, flags, nullptr, nullptr);
    } else {
        pa_stream_set_read_callback(s, take, this);
        rc = pa_stream_connect_record(s, device.c_str(), &attr, flags);
    }
    while (rc == 0 && pa_stream_get_state(s) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(m_loop);
    if (rc != 0 || pa_stream_get_state(s) != PA_STREAM_READY) {
        TraceLog::print(TraceSeverity::Warning, "PulseAudio: cannot open %s stream on %s",
                        playback ? "playout" : "capture", device.c_str());
        // Cleared before disconnecting, so that the state change this causes does not call back
        // into the module.
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_disconnect(s);
        pa_stream_unref(s);
        return nullptr;
    }
    if (!playback) restartMonitoredSinkLocked(s);
    return s;
}

// Acts only when the captured source is the monitor of a sink and is running: it suspends that
// sink and resumes it. An ordinary microphone has no monitored sink and returns early. The
// suspension covers the whole sink, so other programs playing on it are interrupted too.
void PulseAudioDeviceModule::restartMonitoredSinkLocked(pa_stream* capture)
{
    // Lives on this stack frame, which is enough because waitLocked() returns only when the
    // operation is over. The callback runs once with the source and once more at the end of the
    // list, so it must leave the values alone the second time.
    struct Monitored {
        pa_threaded_mainloop* loop;
        uint32_t sink = PA_INVALID_INDEX;
        bool running = false;
    } monitored{m_loop};
    waitLocked(pa_context_get_source_info_by_index(
        m_context, pa_stream_get_device_index(capture),
        [](pa_context*, const pa_source_info* info, int eol, void* m) {
            auto* out = static_cast<Monitored*>(m);
            if (eol == 0 && info) {
                out->sink = info->monitor_of_sink;
                out->running = info->state == PA_SOURCE_RUNNING;
            }
            signalLoop(out->loop);
        },
        &monitored));
    if (monitored.sink == PA_INVALID_INDEX || !monitored.running) return;
    auto done = [](pa_context*, int, void* loop) { signalLoop(static_cast<pa_threaded_mainloop*>(loop)); };
    // 1 suspends and 0 resumes. The resume is sent only after the suspend request has finished.
    waitLocked(pa_context_suspend_sink_by_index(m_context, monitored.sink, 1, done, m_loop));
    waitLocked(pa_context_suspend_sink_by_index(m_context, monitored.sink, 0, done, m_loop));
    TraceLog::print(TraceSeverity::Info, "PulseAudio: restarted sink #%u for the capture of its monitor",
                    monitored.sink);
}

// Takes the member itself by reference: it is left null, so a second close does nothing, and its
// address tells the playout stream from the capture stream.
void PulseAudioDeviceModule::closeStream(pa_stream*& stream)
{
    if (!stream) return;
    LoopLock lock(m_loop);
    // The callbacks go before the disconnect; otherwise the state change it causes would look like
    // a failed device and call endCapture(true).
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    // -1 marks the playout delay as unknown, so streamDelaysUsLocked() stops adding it to the
    // capture delay.
    if (&stream == &m_playStream) m_playoutDelayUs = -1;
    stream = nullptr;
}

int32_t PulseAudioDeviceModule::startPlayout()
{
    // No thread of its own: the loop thread answers the stream's write requests (fillPlayout).
    return startStream(true, nullptr,
                       [this] {
                           m_playStream = openStream(true, selectedGuid(true));
                           return m_playStream != nullptr;
                       },
                       {});
}

int32_t PulseAudioDeviceModule::stopPlayout()
{
    return stopStream(true, {}, [this] { closeStream(m_playStream); });
}

int32_t PulseAudioDeviceModule::startRecording()
{
    return startStream(
        false, "PAREC",
        [this] {
            {
                // Cleared before the stream opens: a leftover m_captureEnded would end the new
                // captureLoop() at once, and old samples would be delivered as new.
                std::lock_guard<std::mutex> lock(m_captureLock);
                m_captured.clear();
                m_captureEnded = false;
            }
            // Kept for the whole recording, so captureLoop() sets the volume of the source being
            // captured even if the selection changes later.
            m_captureSource = selectedGuid(false);
            // An unreadable volume does not stop the recording: readVolume() leaves 0 on failure,
            // and that becomes the starting level.
            uint32_t level = 0;
            static_cast<void>(readVolume(false, level));
            m_micLevel = level;
            m_recordStream = openStream(false, m_captureSource);
            return m_recordStream != nullptr;
        },
        [this] { captureLoop(); });
}

int32_t PulseAudioDeviceModule::stopRecording()
{
    // endCapture(false) only wakes the capture thread so that it looks at m_recording again; it
    // does not mark the stream as ended.
    return stopStream(
        false, [this] { endCapture(false); }, [this] { closeStream(m_recordStream); });
}

void PulseAudioDeviceModule::fillPlayout(pa_stream* stream)
{
    // Loop thread, the loop lock held: the server asked for more; what it asked for is pulled block
    // by block straight into its buffer and handed over in one write.
    for (;;) {
        if (pa_stream_get_state(stream) != PA_STREAM_READY) return;
        const size_t writable = pa_stream_writable_size(stream);
        // size_t(-1) is the error value. Room for less than a block is left for a later request,
        // as the transport is asked for whole blocks.
        if (writable == size_t(-1) || writable < kBlockBytes) break;
        void* data = nullptr;
        size_t bytes = writable - writable % kBlockBytes;
        // The server's buffer can be smaller than asked for. If there is none, or it holds less
        // than one block, the write is cancelled and a single block goes through m_playoutBlock,
        // which pa_stream_write() copies; the outer loop then comes back for the rest.
        if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data || bytes < kBlockBytes) {
            pa_stream_cancel_write(stream);
            static_cast<void>(m_playoutBlock.reset(kRate, 1));
            data = m_playoutBlock.samples().data();
            bytes = kBlockBytes;
        }
        bytes -= bytes % kBlockBytes;
        // at counts bytes while the buffer is addressed in samples, hence at / 2 below.
        for (size_t at = 0; at < bytes; at += kBlockBytes)
            pullPlayout(static_cast<int16_t*>(data) + at / 2, kBlockSamples, kRate);
        if (pa_stream_write(stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    }
    // How long the newest block written waits to be heard, as of now.
    pa_usec_t latency = 0;
    int negative = 0;
    // Stored with the time it was taken, so that it can be counted down later. If no timing is
    // available yet the previous figure stays.
    if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
        m_playoutDelayUs = negative ? 0 : int64_t(latency);
        m_playoutDelayAt = int64_t(pa_rtclock_now());
    }
}

int64_t PulseAudioDeviceModule::streamDelaysUsLocked(pa_stream* capture)
{
    // The capture stream: how long ago its newest sample was recorded. The playout: its last
    // figure less the time since, what is left of it now.
    pa_usec_t latency = 0;
    int negative = 0;
    // With no timing for the capture the sum is 0, which captureLoop() takes as unknown and passes
    // on as 0.
    if (pa_stream_get_latency(capture, &latency, &negative) != 0) return 0;
    int64_t delay = negative ? 0 : int64_t(latency);
    // For example, a capture delay of 12000 us and a playout figure of 40000 us taken 5000 us ago
    // give 12000 + 35000 = 47000. A figure older than its own length adds 0 and never a negative
    // amount.
    if (m_playoutDelayUs >= 0)
        delay += std::max<int64_t>(0, m_playoutDelayUs - (int64_t(pa_rtclock_now()) - m_playoutDelayAt));
    return delay;
}

void PulseAudioDeviceModule::takeCapture(pa_stream* stream)
{
    // Loop thread, the loop lock held: all that is there once a whole fragment is (the server may
    // hand a fragment over in several pieces), with the delays as of its newest sample.
    const size_t readable = pa_stream_readable_size(stream);
    if (readable == size_t(-1)) return endCapture(true);
    if (readable < kFragmentBytes) return;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(m_captureLock);
        while (pa_stream_readable_size(stream) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            // Peek shows the next piece without removing it, so a piece that was read needs one
            // pa_stream_drop(), or the same audio comes back. When bytes is 0 there is nothing to
            // drop, and the loop ends.
            if (pa_stream_peek(stream, &data, &bytes) < 0) {
                failed = true;
                break;
            }
            if (bytes == 0) break;
            const size_t samples = bytes / 2;
            if (data) {
                const auto* s = static_cast<const int16_t*>(data);
                m_captured.insert(m_captured.end(), s, s + samples);
            } else {
                m_captured.insert(m_captured.end(), samples, int16_t(0)); // a hole in the stream
            }
            pa_stream_drop(stream);
        }
        // Bounded while the capture thread lags: more than a second drops the oldest audio.
        if (m_captured.size() > size_t(kRate))
            m_captured.erase(m_captured.begin(), m_captured.end() - std::ptrdiff_t(kRate));
        // Stored under the same lock as the samples, so captureLoop() gets a delay that belongs to
        // the newest sample it takes.
        m_capturedDelayUs = streamDelaysUsLocked(stream);
        if (failed) m_captureEnded = true;
    }
    m_captureWake.notify_one();
}

// Wakes the capture thread, and with ended set also tells it that the stream is finished. The lock
// is taken even when nothing is written: without it the notification could fall between the
// thread's check of its condition and its going to sleep, and be lost.
void PulseAudioDeviceModule::endCapture(bool ended)
{
    {
        std::lock_guard<std::mutex> lock(m_captureLock);
        if (ended) m_captureEnded = true;
    }
    m_captureWake.notify_one();
}

// Body of the capture thread. It moves what the loop thread has queued into pending, delivers the
// whole blocks and keeps the remainder for the next round, until recording stops or the stream
// ends. m_captureLock is held only for the move, so a slow transport does not hold up the loop
// thread.
void PulseAudioDeviceModule::captureLoop()
{
    std::vector<int16_t> pending;
    int64_t delayUs = 0; // the capture and playout delays as of the newest sample read
    while (m_recording) {
        {
            std::unique_lock<std::mutex> lock(m_captureLock);
            m_captureWake.wait(lock, [this] { return !m_recording || m_captureEnded || !m_captured.empty(); });
            if (!m_recording || m_captureEnded) break;
            if (pending.empty()) {
                // The swap also hands the empty vector back, so its memory is used again.
                pending.swap(m_captured);
            } else {
                pending.insert(pending.end(), m_captured.begin(), m_captured.end());
                m_captured.clear();
            }
            delayUs = m_capturedDelayUs;
        }
        // Bounded: more than a second behind drops the oldest audio.
        if (pending.size() > size_t(kRate)) pending.erase(pending.begin(), pending.end() - std::ptrdiff_t(kRate));
        size_t at = 0;
        // With two and a half blocks pending, two are delivered and the half stays for the next
        // round.
        for (; pending.size() - at >= kBlockSamples; at += kBlockSamples) {
            const uint32_t level = m_micLevel;
            uint32_t newLevel = 0;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // The continue still advances at, so audio is dropped and not piled up while there
                // is no transport.
                if (!m_transport) continue;
                // A block with more read after it was recorded that much earlier.
                const int64_t blockDelayUs =
                    delayUs > 0 ? delayUs + int64_t(pending.size() - at - kBlockSamples) * 1000000 / kRate : 0;
                // With two blocks read and a delayUs of 5000, the first block is reported 15 ms
                // old and the second 5 ms.
                m_transport->recordedDataAvailable(pending.data() + at, kBlockSamples, 2, 1, kRate,
                                                   uint32_t(blockDelayUs / 1000), 0, level, false, newLevel);
            }
            // NOTE: m_lock is released first: the loop thread takes the loop lock, then m_lock.
            if (newLevel != 0 && newLevel != level && newLevel <= kMaxVolume) {
                // Not waited for: the capture thread does not block on the server.
                m_micLevel = newLevel;
                pa_cvolume cv;
                pa_cvolume_set(&cv, 1, pa_volume_t(toDevice(newLevel)));
                // Taken per change and not around the delivery, so the loop thread can go on
                // serving playout while the transport works.
                LoopLock loopLock(m_loop);
                if (pa_operation* op =
                        pa_context_set_source_volume_by_name(m_context, m_captureSource.c_str(), &cv, nullptr, nullptr))
                    pa_operation_unref(op);
            }
        }
        // Removes the delivered blocks in one go, leaving less than a block at the front.
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(at));
    }
}

// Asks the server for the device's volume and blocks for the answer, so it must not run on the
// loop thread. It returns -1 with volume at 0 if the module is not initialised, no device is
// selected or the server does not know the device.
int32_t PulseAudioDeviceModule::readVolume(bool sink, uint32_t& volume) const
{
    volume = 0;
    const std::string device = sink ? selectedGuid(true) : selectedGuid(false);
    if (!m_initialized || device.empty()) return -1;
    struct Result {
        pa_threaded_mainloop* loop;
        bool found = false;
        pa_volume_t avg = 0;
    } result{m_loop};
    LoopLock lock(m_loop);
    pa_operation* op;
    if (sink) {
        op = pa_context_get_sink_info_by_name(
            m_context, device.c_str(),
            [](pa_context*, const pa_sink_info* info, int eol, void* r) {
                auto* res = static_cast<Result*>(r);
                if (eol == 0 && info) {
                    res->found = true;
                    // Channels can differ, so their average stands for the device.
                    res->avg = pa_cvolume_avg(&info->volume);
                }
                signalLoop(res->loop);
            },
            &result);
    } else {
        op = pa_context_get_source_info_by_name(
            m_context, device.c_str(),
            [](pa_context*, const pa_source_info* info, int eol, void* r) {
                auto* res = static_cast<Result*>(r);
                if (eol == 0 && info) {
                    res->found = true;
                    res->avg = pa_cvolume_avg(&info->volume);
                }
                signalLoop(res->loop);
            },
            &result);
    }
    waitLocked(op);
    // An unknown device, a refused request and a lost connection all leave found false.
    if (!result.found) return -1;
    volume = fromDevice(result.avg);
    return 0;
}

int32_t PulseAudioDeviceModule::writeVolume(bool sink, uint32_t volume)
{
    const std::string device = sink ? selectedGuid(true) : selectedGuid(false);
    if (!m_initialized || device.empty() || volume > kMaxVolume) return -1;
    pa_cvolume cv;
    // One channel is enough whatever the device has: the server applies it to the device as a
    // whole.
    pa_cvolume_set(&cv, 1, pa_volume_t(toDevice(volume)));
    struct Result {
        pa_threaded_mainloop* loop;
        // Stays 0 unless the server confirms, so a refused or cancelled request is reported as a
        // failure.
        int success = 0;
    } result{m_loop};
    auto done = [](pa_context*, int success, void* r) {
        auto* res = static_cast<Result*>(r);
        res->success = success;
        signalLoop(res->loop);
    };
    LoopLock lock(m_loop);
    pa_operation* op = sink ? pa_context_set_sink_volume_by_name(m_context, device.c_str(), &cv, done, &result)
                            : pa_context_set_source_volume_by_name(m_context, device.c_str(), &cv, done, &result);
    waitLocked(op);
    return result.success ? 0 : -1;
}

int32_t PulseAudioDeviceModule::speakerVolume(uint32_t& volume) const
{
    return readVolume(true, volume);
}
int32_t PulseAudioDeviceModule::setSpeakerVolume(uint32_t volume)
{
    return writeVolume(true, volume);
}

int32_t PulseAudioDeviceModule::microphoneVolume(uint32_t& volume) const
{
    return readVolume(false, volume);
}
int32_t PulseAudioDeviceModule::setMicrophoneVolume(uint32_t volume)
{
    const int32_t rc = writeVolume(false, volume);
    // Only a confirmed change is stored. captureLoop() passes this copy to the transport with each
    // block instead of asking the server, while microphoneVolume() does ask and so also sees
    // changes made by other programs.
    if (rc == 0) m_micLevel = volume;
    return rc;
}

} // namespace Media::Audio::Devices
