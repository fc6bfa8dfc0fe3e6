#include "Media/Audio/Processing/EchoCanceller.h"

#include "Media/Audio/TraceLog.h"

#include <speex/speex_echo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Media::Audio::Processing {

namespace {

// Energies are summed over half a second before the loss figures are updated.
constexpr int kWindowBlocks = 50;
// Energy floor: keeps the figures finite for digital silence (about -90 dBFS per sample).
constexpr double kEnergyFloor = 1e-3;
// Blocks this much louder (3 dB) after cancelling than before it for longer than the filter's tail:
// the filter has diverged.
constexpr double kDivergedGain = 2.0;
// The filter counts as cancelling while the energy it leaves of the last half second (blocks
// averaged exponentially) is a quarter (6 dB) of the microphone's, and for two seconds after.
constexpr double kSmoothingBlocks = 50;
constexpr double kCancellingRatio = 4.0;
constexpr int kCancellingHoldBlocks = 200;

int16_t toSample(float v)
{
    return AudioBuffer::toSample(v);
}

// Sum of squares: exact in 64 bits, as the double sums built from it are.
int64_t energy(const int16_t* block, size_t frames)
{
    int64_t sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += int32_t(block[i]) * block[i];
    return sum;
}

bool quiet(const int16_t* block, size_t frames)
{
    int peak = 0;
    for (size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int(block[i])));
    return peak <= EchoCanceller::kQuietPeak;
}

double ratioDb(double num, double den)
{
    return 10.0 * std::log10(std::max(num, kEnergyFloor) / std::max(den, kEnergyFloor));
}

} // namespace

EchoCanceller::EchoCanceller(int sampleRate) : m_sampleRate(sampleRate), m_frames(size_t(sampleRate) / 100)
{
    if (sampleRate < kMinSampleRate) return;
    const size_t block = m_frames * kBlocksPerFilterBlock;
    const int tail = sampleRate * kTailMs / 1000;
    m_state = speex_echo_state_init(int(block), tail);
    // Far longer than the render history the filter keeps (its tail and one block).
    m_bypassAfter = size_t(kQuietMsBeforeRest / 10);
    int rate = sampleRate;
    speex_echo_ctl(m_state, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    // The notch speexdsp puts before its filter at this rate.
    m_notchRadius = sampleRate < 24000 ? 0.982f : 0.992f;
    m_notchDen = m_notchRadius * m_notchRadius + 0.7f * (1 - m_notchRadius) * (1 - m_notchRadius);
    for (auto* v : {&m_capture, &m_in, &m_out, &m_notched, &m_far, &m_silent}) v->assign(block, 0);
    m_notchOut.assign(m_frames, 0.0f);
}

EchoCanceller::~EchoCanceller()
{
    if (m_state) speex_echo_state_destroy(m_state);
}

void EchoCanceller::analyzeRender(AudioBuffer& render)
{
    if (!m_state || render.frames() != m_frames) return;
    std::vector<int16_t> block;
    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        if (!m_spare.empty()) {
            block = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    block.resize(m_frames);
    if (render.channels() == 1) {
        AudioBuffer::toSamples(render.channel(0), m_frames, block.data());
    } else {
        for (size_t i = 0; i < m_frames; ++i) {
            float sum = 0;
            for (int c = 0; c < render.channels(); ++c) sum += render.channel(c)[i];
            block[i] = toSample(sum / float(render.channels()));
        }
    }
    std::lock_guard<std::mutex> lock(m_renderLock);
    m_missedSinceRender = 0;
    if (m_render.size() >= kMaxQueuedRenderBlocks) {
        m_spare.push_back(std::move(m_render.front()));
        m_render.pop_front();
    }
    m_render.push_back(std::move(block));
    ++m_renderSinceCapture;
}

void EchoCanceller::analyzeCapture(AudioBuffer&)
{
    // The adaptive filter analyses the capture inside processCapture().
}

void EchoCanceller::processCapture(AudioBuffer& capture, bool echoPathChange)
{
    if (!m_state || capture.frames() != m_frames) return;
    std::lock_guard<std::mutex> lock(m_captureLock);
    SpeexEchoState* st = m_state;
    if (echoPathChange) speex_echo_state_reset(st);
    const size_t at = m_filled * m_frames;
    int16_t* far = m_far.data() + at;
    {
        std::lock_guard<std::mutex> renderLock(m_renderLock);
        if (m_owedRender > 0 && m_renderSinceCapture > 0) {
            // Captures found no far end queued. Playout that was late hands its blocks over at
            // once: those beyond one were the missed captures' and are skipped (paired with later
            // captures they would shift the far end against the echo for the rest of the call).
            // Playout back at its pace had lost them.
            const size_t late = std::min(m_owedRender, m_renderSinceCapture - 1);
            for (size_t i = 0; i < late && m_render.size() > 1; ++i) {
                m_spare.push_back(std::move(m_render.front()));
                m_render.pop_front();
            }
            m_owedRender = m_renderSinceCapture > 1 ? m_owedRender - late : 0;
            m_gapPending = false; // capture caught up with the far end and more
        } else if (m_renderSinceCapture > kCaptureGapBlocks) {
            // Capture was away for longer than a device's buffer: late (its blocks follow at once
            // until they have caught up) or stopped (none, or a few, follow at once).
            m_gapPending = true;
            m_depthBeforeGap = m_queuedAfterCapture;
        } else if (m_gapPending && m_renderSinceCapture > 0) {
            // Capture is back at the playout's pace: what its blocks did not catch up was played
            // while it was stopped, older than any echo this block holds.
            m_gapPending = false;
            while (m_render.size() > m_depthBeforeGap + m_renderSinceCapture) {
                m_spare.push_back(std::move(m_render.front()));
                m_render.pop_front();
            }
        }
        m_renderSinceCapture = 0;
        if (m_render.empty()) {
            std::fill(far, far + m_frames, int16_t(0));
            if (++m_missedSinceRender <= kCaptureGapBlocks)
                ++m_owedRender;
            else
                m_owedRender = 0; // playout stopped
        } else {
            // The block goes back for the playout thread to fill again.
            std::copy_n(m_render.front().data(), m_frames, far);
            m_spare.push_back(std::move(m_render.front()));
            m_render.pop_front();
        }
        m_queuedAfterCapture = m_render.size();
        alignToBufferDelayLocked();
    }
    m_quietBlocks = quiet(far, m_frames) ? m_quietBlocks + 1 : 0;
    m_farEnergy[m_filled] = energy(far, m_frames);
    float* ch = capture.channel(0);
    int16_t* in = m_capture.data() + at;
    AudioBuffer::toSamples(ch, m_frames, in);
    m_captureEnergy[m_filled] = energy(in, m_frames);
    // The filter's own DC notch runs on every block: the block the filter would give with nothing
    // to subtract. It goes on whenever the filter's output does not, so the switches make no click.
    int16_t* notched = m_notched.data() + at;
    float* notchOut = m_notchOut.data();
    for (size_t i = 0; i < m_frames; ++i) {
        const float v = in[i], out = m_notch[0] + v;
        m_notch[0] = m_notch[1] + 2 * (-v + m_notchRadius * out);
        m_notch[1] = v - m_notchDen * out;
        notchOut[i] = m_notchRadius * out;
    }
    AudioBuffer::toSamples(notchOut, m_frames, notched);
    m_notchedEnergy[m_filled] = energy(notched, m_frames);
    if (++m_filled < kBlocksPerFilterBlock) {
        // The filter block is not complete: the next 10 ms of the last one go out.
        const int16_t* out = m_out.data() + m_filled * m_frames;
        for (size_t i = 0; i < m_frames; ++i) ch[i] = float(out[i]);
        return;
    }
    m_filled = 0;
    constexpr size_t parts = kBlocksPerFilterBlock;
    const size_t frames = m_far.size();
    // The whole filter block is quiet, and its first 10 ms came after the quiet time.
    const bool farQuiet = m_quietBlocks >= parts;
    const bool bypass = m_quietBlocks > m_bypassAfter + parts - 1;
    if (m_bypassing && !bypass) {
        // Back from a bypass: the filter's input memories take the last filter block's capture
        // (still in m_in) against a silent far end, so its output joins the unchanged audio smoothly.
        speex_echo_cancellation(st, m_in.data(), m_silent.data(), m_out.data());
    }
    m_bypassing = bypass;
    std::swap(m_in, m_capture);
    int64_t outEnergy = 0;
    if (bypass) {
        // The cancelling state holds through a rest, so the filter resumes where it left off.
        m_out = m_notched;
        for (size_t p = 0; p < parts; ++p) outEnergy += m_notchedEnergy[p];
        m_louderBlocks = 0;
        m_bypassed += parts;
    } else {
        speex_echo_cancellation(st, m_in.data(), m_far.data(), m_out.data());
        // The filter's output is sent only while it is seen cancelling: it took at least 6 dB out of
        // the last half second within the last two seconds, and it does not make a 10 ms block
        // louder. Without an echo in the microphone a filter adapted on narrow-band voices adds what
        // it made of the far end (louder after a far end that starts loud after silence, and in a
        // conference each party's leak comes back in the others' far ends, which the filters then
        // cancel against their own voices), so the notched block goes on instead; a clearly diverged
        // filter (3 dB louder for longer than its tail) starts over. The filter's output is weighed against the notched
        // block, what it would give with nothing subtracted. A quiet far end gives nothing to
        // cancel, which says nothing of whether the filter cancels: the state and its hold stay as
        // they are.
        int64_t outPart[parts] = {};
        double outBlock = 0, notchedBlock = 0;
        for (size_t p = 0; p < parts; ++p) {
            outPart[p] = energy(m_out.data() + p * m_frames, m_frames);
            outBlock += double(outPart[p]);
            notchedBlock += double(m_notchedEnergy[p]);
        }
        if (!farQuiet) {
            constexpr double smoothing = kSmoothingBlocks / double(parts);
            m_inSmoothed += (notchedBlock - m_inSmoothed) / smoothing;
            m_outSmoothed += (outBlock - m_outSmoothed) / smoothing;
            if (m_outSmoothed * kCancellingRatio < m_inSmoothed)
                m_cancellingBlocks = kCancellingHoldBlocks;
            else
                m_cancellingBlocks = std::max(0, m_cancellingBlocks - int(parts));
        }
        for (size_t p = 0; p < parts; ++p) {
            if (m_cancellingBlocks == 0 || outPart[p] > m_notchedEnergy[p]) {
                std::copy_n(m_notched.begin() + ptrdiff_t(p * m_frames), m_frames,
                            m_out.begin() + ptrdiff_t(p * m_frames));
                outPart[p] = m_notchedEnergy[p];
            }
            outEnergy += outPart[p];
        }
        // A far end that starts or stops makes an adapted filter louder for up to its tail (taps
        // that see the far end before or after the echo): only a filter louder for longer diverged.
        if (outBlock > kDivergedGain * notchedBlock + kEnergyFloor * double(frames)) {
            m_louderBlocks += parts;
            if (m_louderBlocks > size_t(kTailMs / 10)) {
                speex_echo_state_reset(st);
                m_louderBlocks = 0;
            }
        } else {
            m_louderBlocks = 0;
        }
        m_filtered += parts;
    }
    for (size_t i = 0; i < m_frames; ++i) ch[i] = float(m_out[i]);
    for (size_t p = 0; p < parts; ++p) {
        m_renderEnergy += double(m_farEnergy[p]);
        m_inEnergy += double(m_captureEnergy[p]);
    }
    m_outEnergy += double(outEnergy);
    m_windowBlocks += int(parts);
    if (m_windowBlocks >= kWindowBlocks) {
        m_metrics.echoReturnLoss = ratioDb(m_renderEnergy, m_inEnergy);
        m_metrics.echoReturnLossEnhancement = ratioDb(m_inEnergy, m_outEnergy);
        m_renderEnergy = m_inEnergy = m_outEnergy = 0;
        m_windowBlocks = 0;
    }
}

size_t EchoCanceller::filteredBlocks() const
{
    std::lock_guard<std::mutex> lock(m_captureLock);
    return m_filtered;
}

size_t EchoCanceller::bypassedBlocks() const
{
    std::lock_guard<std::mutex> lock(m_captureLock);
    return m_bypassed;
}

EchoControl::Metrics EchoCanceller::metrics() const
{
    if (!m_state) return {};
    std::lock_guard<std::mutex> lock(m_captureLock);
    Metrics m = m_metrics;
    // The delay is where the adapted filter peaks.
    SpeexEchoState* st = m_state;
    int size = 0;
    speex_echo_ctl(st, SPEEX_ECHO_GET_IMPULSE_RESPONSE_SIZE, &size);
    if (size > 0) {
        std::vector<spx_int32_t> response(size_t(size), 0);
        speex_echo_ctl(st, SPEEX_ECHO_GET_IMPULSE_RESPONSE, response.data());
        auto peak = std::max_element(response.begin(), response.end(),
                                     [](spx_int32_t a, spx_int32_t b) { return std::abs(a) < std::abs(b); });
        if (*peak != 0) m.delayMs = int((peak - response.begin()) * 1000 / m_sampleRate);
    }
    return m;
}

void EchoCanceller::alignToBufferDelayLocked()
{
    // The far end a capture block meets was handed to playout as many blocks before the newest as
    // stay queued behind it; the newest plays after the playout's delay and the capture block was
    // recorded the capture's delay ago, so its echo trails that far end by the buffer delay less
    // the queue. A queue standing deeper than the delay pairs capture with a far end played after
    // its echo, which no filter can cancel: the excess oldest blocks go. The queue's lowest depth
    // over a window is taken, so devices that hand blocks over in pairs do not trigger it.
    m_minQueued = std::min(m_minQueued, m_queuedAfterCapture);
    if (++m_alignBlocks < kAlignWindowBlocks) return;
    const int delayMs = m_bufferDelayMs.load();
    const size_t allowed = delayMs > 0 ? size_t(delayMs / 10) : SIZE_MAX;
    if (!m_gapPending && m_owedRender == 0 && m_minQueued > allowed) {
        for (size_t i = allowed; i < m_minQueued; ++i) {
            m_spare.push_back(std::move(m_render.front()));
            m_render.pop_front();
        }
        m_queuedAfterCapture = m_render.size();
        ++m_realigned;
    }
    m_alignBlocks = 0;
    m_minQueued = SIZE_MAX;
}

size_t EchoCanceller::realignments() const
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    return m_realigned;
}

void EchoCanceller::setAudioBufferDelay(int delayMs)
{
    // The capture and playout delays the device reports with each capture block (0: not known);
    // logged when it changes.
    if (m_bufferDelayMs.exchange(delayMs) == delayMs) return;
    TraceLog::print(TraceSeverity::Verbose, "EchoCanceller(%p): audio buffer delay %d ms", static_cast<void*>(this),
                    delayMs);
}

} // namespace Media::Audio::Processing
