// Feeds arbitrary message text entries (plain, link and mention runs) to a chat text as its spans,
// then lays it out and asks it what the selection asks. Byte 0: overflow (bits 0-1), soft wrap
// (bit 2), centred (bit 3), maximum lines (bits 4-7); byte 1: the layout width / 2; byte 2: the
// entry count (up to 16), then one byte per entry (kind in bits 0-1, a bold style in bit 2, the
// text length in bits 3-7); the rest is the text the entries take their runs from (UTF-8), then
// pairs of offset bytes for the queries. The paragraph's text is its spans' texts joined; sizes,
// boxes and caret places are finite; every position, boundary, grapheme and word step it answers
// lies within the text; and it paints.
#include "FuzzLog.h"
#include "ItemFuzzContext.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatText.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

namespace H = Tallik::Chat::History;

TKD::UiContext& context()
{
    return Fuzz::itemContext("fuzz_chat_text_spans");
}

bool finite(QRectF r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() >= 0 && r.height() >= 0;
}
bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

void within(int v, int length)
{
    if (v < 0 || v > length) std::abort();
}

} // namespace

// The system's font configuration keeps its caches for the process's life.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 3) return 0;
    TKD::UiContext& ctx = context();
    const uint8_t look = data[0];
    const double width = 2.0 * data[1];
    const size_t count = std::min<size_t>(data[2] % 17, size - 3);
    const uint8_t* entries = data + 3;
    const size_t textStart = 3 + count;
    // The text up to a NUL; the queries after it.
    size_t textEnd = textStart;
    while (textEnd < size && data[textEnd] != 0) ++textEnd;
    const QString source =
        QString::fromUtf8(reinterpret_cast<const char*>(data + textStart), qsizetype(textEnd - textStart));
    const uint8_t* queries = data + std::min(size, textEnd + 1);
    const size_t queryCount = (data + size - queries) / 2;

    QFont regular(QStringLiteral("Inter"));
    regular.setPixelSize(16);
    QFont bold = regular;
    bold.setBold(true);
    H::ChatText text;
    QString joined;
    qsizetype from = 0;
    int taps = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t e = entries[i];
        const QString piece = source.mid(from, e >> 3);
        from += piece.size();
        const H::ChatTextStyle style{(e & 4) ? bold : regular, Qt::black, (e & 4) ? 1.2 : 0};
        if ((e & 3) >= 2)
            text.spans.push_back(H::ChatTextSpan::link(piece, style, [&taps] { ++taps; }));
        else
            text.spans.push_back(H::ChatTextSpan::plain(piece, style));
        joined += piece;
    }
    if (count == 0) {
        text.spans.push_back(H::ChatTextSpan::plain(source, H::ChatTextStyle{regular, Qt::black, 0}));
        joined = source;
    }
    text.overflow = H::ChatTextOverflow(look & 3);
    text.softWrap = look & 4;
    text.textAlign = (look & 8) ? Qt::AlignHCenter : Qt::AlignLeft;
    text.maxLines = look >> 4;

    std::unique_ptr<H::ChatRenderParagraph> p = text.build(ctx, nullptr);
    if (p->plainText() != joined) std::abort();
    const int length = int(joined.size());
    for (double w : {width, 0.0, width + 300.0}) {
        const QSizeF s = p->layout(w);
        if (!(s.width() >= 0) || !(s.height() >= 0) || !std::isfinite(s.width()) || !std::isfinite(s.height()))
            std::abort();
    }
    (void)p->layout(width);
    for (size_t q = 0; q < queryCount; ++q) {
        const int a = int(queries[2 * q]) - 4, b = int(queries[2 * q + 1]) - 4;
        for (const QRectF& r : p->getBoxesForSelection(a, b))
            if (!finite(r)) std::abort();
        const H::SelectionPosition at = p->getPositionForOffset(QPointF(a * 3.0, b * 2.0));
        within(at.offset, length);
        if (a >= 0 && a <= length) {
            const H::SelectionPosition pos{a, (b & 1) ? H::TextAffinity::upstream : H::TextAffinity::downstream};
            if (!finite(p->getOffsetForCaret(pos)) || !std::isfinite(p->getFullHeightForCaret(pos))) std::abort();
            const auto [start, end] = p->getWordBoundary(pos);
            within(start, length);
            within(end, length);
            if (start > end) std::abort();
            const auto [lineStart, lineEnd] = p->getLineAtOffset(pos);
            within(lineStart, length);
            within(lineEnd, length);
            within(p->nextGrapheme(a), length);
            within(p->previousGrapheme(a), length);
            within(p->nextWordEnd(a), length);
            within(p->previousWordStart(a), length);
        }
        (void)p->hitTest(QPointF(a * 2.0, b));
    }
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    p->paint(painter);
    return 0;
}
