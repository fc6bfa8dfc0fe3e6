/*
 * Scores a degraded recording against its reference. The two are aligned by cross-correlation,
 * first as a whole and then per block, and the degraded samples are laid onto the reference's time
 * line and scaled to its energy. Overlapping 30 ms frames then give a plain segmental SNR and one
 * weighted over Bark bands. An early return keeps what was computed so far and leaves the later
 * scores at their defaults.
 */
#include "SpeechScore.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace MediaBench {

namespace {

using Complex = std::complex<double>;

// In-place radix-2 transform without scaling; the size must be a power of two.
void fft(std::vector<Complex>& a)
{
    const size_t n = a.size();
    // j counts in bit-reversed order: for n = 8, i = 1, 2, 3 meets j = 4, 2, 6. Swapping only when
    // i < j moves each pair once; twice would undo it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins transforms of len / 2 into transforms of len, with w walking round the unit
    // circle by one step per butterfly.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / double(len);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Frequency in Hz to the Bark scale of hearing: 1000 Hz gives about 8.5 and 8000 Hz about 21.3.
double bark(double hz)
{
    return 13.0 * std::atan(0.00076 * hz) + 3.5 * std::atan((hz / 7500.0) * (hz / 7500.0));
}

} // namespace

SpeechScore scoreSpeech(const std::vector<int16_t>& reference, const std::vector<int16_t>& degraded, int rate,
                        int maxDelayMs)
{
    SpeechScore score;
    const long maxLag = long(rate) * maxDelayMs / 1000;
    const long n = long(reference.size());
    // Alignment: the lag of the largest cross-correlation, first on 8-sample means, then refined
    // sample by sample around the coarse lag.
    constexpr long kStep = 8;
    // Sums serve as well as means here, since a constant factor does not move the maximum. Samples
    // after the last full group of 8 are dropped.
    auto coarse = [](const std::vector<int16_t>& pcm) {
        std::vector<double> out(pcm.size() / kStep);
        for (size_t i = 0; i < out.size(); ++i) {
            double sum = 0;
            for (long k = 0; k < kStep; ++k) sum += pcm[i * kStep + size_t(k)];
            out[i] = sum;
        }
        return out;
    };
    // A positive lag means that b is late against a. Only the overlap is summed, and on a tie the
    // lowest lag stays.
    auto bestOf = [](const auto& a, const auto& b, long low, long high) {
        long bestLag = low;
        double best = -1e300;
        for (long lag = low; lag <= high; ++lag) {
            double sum = 0;
            const long from = std::max(0L, -lag);
            const long to = std::min(long(a.size()), long(b.size()) - lag);
            for (long i = from; i < to; ++i) sum += double(a[size_t(i)]) * double(b[size_t(i + lag)]);
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        return bestLag;
    };
    // At 16 kHz and 600 ms, maxLag is 9600 samples, so 1200 coarse steps are tried each way.
    // Signals and lags are both 8 times fewer, which makes this about 64 times cheaper than a full
    // search.
    const long coarseLag = bestOf(coarse(reference), coarse(degraded), -maxLag / kStep, maxLag / kStep) * kStep;
    // The refinement reaches 16 samples to each side, so the result may pass maxLag by that much.
    const long bestLag = bestOf(reference, degraded, coarseLag - 2 * kStep, coarseLag + 2 * kStep);
    score.delayMs = double(bestLag) * 1000.0 / rate;
    // Each 100 ms block of the reference takes its own lag within kSlipMs of the global one (the
    // best cross-correlation over the 200 ms around it): a receiver that stretches or shrinks its
    // output by a few ms after a loss is scored on what it played, not on the slip.
    constexpr int kSlipMs = 40;
    const long block = rate / 10, span = rate / 5, slip = long(rate) * kSlipMs / 1000;
    // Rounded up, so a partial last block has its own lag and the index i / block below stays in
    // range.
    const size_t blocks = size_t((n + block - 1) / block);
    std::vector<long> lagOf(blocks, bestLag);
    double blockEnergyMax = 0;
    std::vector<double> blockEnergy(blocks, 0.0);
    for (size_t b = 0; b < blocks; ++b) {
        for (long i = long(b) * block; i < std::min(n, long(b + 1) * block); ++i)
            blockEnergy[b] += double(reference[size_t(i)]) * reference[size_t(i)];
        blockEnergyMax = std::max(blockEnergyMax, blockEnergy[b]);
    }
    for (size_t b = 0; b < blocks; ++b) {
        // The threshold is 30 dB below the loudest block; in near silence the correlation would
        // follow noise.
        if (blockEnergy[b] < blockEnergyMax * 1e-3) continue; // silence keeps the global lag
        const long centre = long(b) * block + block / 2;
        const long from = std::max(0L, centre - span / 2), to = std::min(n, centre + span / 2);
        double best = -1e300;
        for (long lag = bestLag - slip; lag <= bestLag + slip; ++lag) {
            double sum = 0, energy = 0;
            for (long i = from; i < to; ++i) {
                const long j = i + lag;
                if (j < 0 || j >= long(degraded.size())) continue;
                sum += double(reference[size_t(i)]) * degraded[size_t(j)];
                energy += double(degraded[size_t(j)]) * degraded[size_t(j)];
            }
            // Normalised by the degraded energy so that a loud stretch elsewhere does not win.
            const double match = energy > 0 ? sum / std::sqrt(energy) : -1e300;
            // A lag that meets no degraded energy has match equal to the starting best, so it is
            // not taken, and a block that finds nothing keeps the global lag.
            if (match > best) {
                best = match;
                lagOf[b] = lag;
            }
        }
    }
    // deg starts at zero: reference samples with no degraded counterpart are scored as silence and
    // not left out.
    std::vector<double> ref(static_cast<size_t>(n)), deg(static_cast<size_t>(n), 0.0);
    double rr = 0, dd = 0, rd = 0, lagSum = 0;
    int speechBlocks = 0;
    for (size_t b = 0; b < blocks; ++b) {
        if (blockEnergy[b] < blockEnergyMax * 1e-3) continue;
        lagSum += double(lagOf[b]);
        ++speechBlocks;
    }
    score.alignedDelayMs = speechBlocks ? lagSum / speechBlocks * 1000.0 / rate : score.delayMs;
    for (long i = 0; i < n; ++i) {
        ref[size_t(i)] = reference[size_t(i)];
        const long j = i + lagOf[size_t(i / block)];
        if (j >= 0 && j < long(degraded.size())) deg[size_t(i)] = degraded[size_t(j)];
        rr += ref[size_t(i)] * ref[size_t(i)];
        dd += deg[size_t(i)] * deg[size_t(i)];
        rd += ref[size_t(i)] * deg[size_t(i)];
    }
    // With either signal silent there is no correlation or gain to compute; the delays are already
    // set.
    if (rr <= 0 || dd <= 0) return score;
    score.correlation = rd / std::sqrt(rr * dd);
    // Takes out a plain difference in level: a copy at half the amplitude has rr / dd = 4 and is
    // doubled.
    const double gain = std::sqrt(rr / dd);
    for (auto& v : deg) v *= gain;

    const size_t frame = size_t(rate) * 30 / 1000;
    const size_t hop = frame / 4;
    size_t fftSize = 1;
    while (fftSize < frame) fftSize <<= 1;
    // Bark band of each FFT bin up to the Nyquist frequency.
    const int bands = int(std::ceil(bark(rate / 2.0)));
    // At 16 kHz a frame is 480 samples and the FFT 512, which gives 257 bins in 22 bands; bin 32
    // is 1000 Hz and falls in band 8. The min keeps the top bin in range should its Bark value be
    // a whole number.
    std::vector<int> bandOf(fftSize / 2 + 1);
    for (size_t k = 0; k <= fftSize / 2; ++k)
        bandOf[k] = std::min(bands - 1, int(bark(double(k) * rate / double(fftSize))));

    std::vector<double> window(frame);
    for (size_t i = 0; i < frame; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(frame - 1));
    std::vector<double> energies;
    // Only whole frames count. The index into energies is used again in the scoring loop, so both
    // must advance by the same hop.
    for (size_t at = 0; at + frame <= size_t(n); at += hop) {
        double e = 0;
        for (size_t i = 0; i < frame; ++i) e += ref[at + i] * ref[at + i];
        energies.push_back(e);
    }
    if (energies.empty()) return score;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    double segSum = 0, fwSum = 0;
    int frames = 0;
    std::vector<Complex> x(fftSize), y(fftSize);
    std::vector<double> bx(static_cast<size_t>(bands)), by(static_cast<size_t>(bands));
    for (size_t f = 0, at = 0; f < energies.size(); ++f, at += hop) {
        // Frames more than 40 dB below the loudest are pauses, which would otherwise weigh as much
        // as speech in the mean.
        if (energies[f] < loudest * 1e-4) continue;
        double signal = 0, noise = 0;
        for (size_t i = 0; i < frame; ++i) {
            signal += ref[at + i] * ref[at + i];
            noise += (ref[at + i] - deg[at + i]) * (ref[at + i] - deg[at + i]);
        }
        // The limits keep single frames from ruling the mean: an exact match counts as 35 dB and
        // not as infinity. A frame lost to silence has noise equal to the signal, so it scores 0
        // dB.
        segSum += std::clamp(10.0 * std::log10(signal / std::max(noise, 1e-9)), -10.0, 35.0);
        std::fill(x.begin(), x.end(), Complex());
        std::fill(y.begin(), y.end(), Complex());
        for (size_t i = 0; i < frame; ++i) {
            x[i] = ref[at + i] * window[i];
            y[i] = deg[at + i] * window[i];
        }
        fft(x);
        fft(y);
        std::fill(bx.begin(), bx.end(), 0.0);
        std::fill(by.begin(), by.end(), 0.0);
        // The input is real, so the bins above the middle mirror these and are not needed.
        for (size_t k = 0; k <= fftSize / 2; ++k) {
            bx[size_t(bandOf[k])] += std::norm(x[k]);
            by[size_t(bandOf[k])] += std::norm(y[k]);
        }
        double weighted = 0, weights = 0;
        for (size_t b = 0; b < size_t(bands); ++b) {
            const double mx = std::sqrt(bx[b]), my = std::sqrt(by[b]);
            // Magnitudes are compared, so a shift in phase alone costs nothing here, unlike in the
            // segmental SNR. With mx = 10 and my = 9 the ratio is 100 / 1, or 20 dB.
            const double diff = std::max((mx - my) * (mx - my), 1e-9);
            const double snr = std::clamp(10.0 * std::log10(std::max(bx[b], 1e-9) / diff), -10.0, 35.0);
            // Louder bands weigh more, but mildly: 32 times the magnitude only doubles the weight.
            const double w = std::pow(mx, 0.2);
            weighted += w * snr;
            weights += w;
        }
        fwSum += weights > 0 ? weighted / weights : 0.0;
        ++frames;
    }
    if (frames) {
        score.segSnrDb = segSum / frames;
        score.fwSegSnrDb = fwSum / frames;
    }
    return score;
}

} // namespace MediaBench
