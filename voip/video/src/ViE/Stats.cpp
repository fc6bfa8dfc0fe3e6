/*
 * Collects received and rendered rates per quality level, derives their ratio and formats them for
 * logs. add() accumulates, while the reduce() methods scale figures down to 49 percent.
 */
#include "ViE/Stats.h"


#include <cmath>
#include <sstream>

namespace qv::ViE {

void CaptureStats::reduce()
{
    // Negative rates are left alone; 1000 becomes 490.
    if (preEncodingRate >= 0) preEncodingRate = preEncodingRate * 49 / 100;
    if (postEncodingRate >= 0) postEncodingRate = postEncodingRate * 49 / 100;
}

// A negative quality is ignored and reported as success, while one above QT_180P fails.
Utils::Result<void, Error> QualityStats::add(uint32_t receivedRate, uint32_t renderedRate, int32_t qualityType)
{
    if (qualityType < 0) return {};
    if (qualityType > QT_180P) return Utils::Failure(Error::QualityOutOfRange);
    Entry& e = entries[size_t(qualityType)];
    e.received += receivedRate;
    e.rendered += renderedRate;
    ++e.samples;
    // The ratio covers the running totals, rounded to hundredths: 200 rendered of 300 received
    // gives 0.67. With nothing received it keeps its old value.
    if (e.received != 0) e.ratio = std::trunc(float(e.rendered) / float(e.received) * 100.0f + 0.5f) / 100.0f;
    return {};
}

void QualityStats::reduce()
{
    for (Entry& e : entries) {
        if (e.received == 0 || e.samples == 0) continue;
        e.ratio = 0.49f;
        // The rendered total is rewritten to match the ratio, so a later add() continues from the
        // reduced figure.
        e.rendered = uint32_t(float(e.received) * 0.49f);
    }
}

// Raw totals, quality and streamLimit are not compared, so a change in those alone goes unnoticed.
bool QualityStats::operator!=(const QualityStats& o) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].ratio != o.entries[i].ratio || entries[i].samples != o.entries[i].samples) return true;
    return requestedQuality != o.requestedQuality || requestedStreams != o.requestedStreams;
}

std::string QualityStats::toString() const
{
    std::ostringstream out;
    out << "q=[" << qualityTypeName(requestedQuality) << "/" << qualityTypeName(quality) << "], "
        << "s=[" << requestedStreams << "/" << streamLimit << "], ";
    bool first = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Levels without samples are omitted; others read like 300/200/0.67:1 after the name.
        if (e.samples == 0) continue;
        if (!first) out << ", ";
        first = false;
        out << qualityTypeName(int32_t(i)) << "=" << e.received << "/" << e.rendered << "/" << e.ratio << ":"
            << e.samples;
    }
    return out.str();
}

} // namespace qv::ViE
