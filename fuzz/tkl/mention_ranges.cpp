// Feeds arbitrary mentions and edits to the message field's mention ranges. Byte 0 picks how the
// mentions come (0: UTF-16 ranges, 1: a message's mention entries by name, with or without their
// index, 2: one by one as the popup adds them), byte 1 the mention count (up to 8), byte 2 the edit
// count (up to 16); then 3 bytes per mention (offset, length, user), 3 per edit (position, chars
// removed, chars inserted from the text's tail) and the text (UTF-8). After every step the kept
// mentions are in text order, do not overlap, each stands on its own name, and their UTF-8 ranges
// lie within the text's UTF-8 bytes; an edit after a mention leaves it where it was.
#include "FuzzLog.h"
#include "TKL/MessageEditor/MessageFieldController.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace TKL::MessageEditor;

void init()
{
    static const bool done = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_mention_ranges";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        return true;
    }();
    (void)done;
}

void check(const MessageFieldController& c)
{
    const QString text = c.text();
    int end = 0;
    for (const MessageFieldMention& m : c.mentionList()) {
        if (!m.index || *m.index < end || m.name.isEmpty() || *m.index + m.name.size() > text.size()) std::abort();
        if (QStringView(text).mid(*m.index, m.name.size()) != m.name) std::abort();
        end = *m.index + int(m.name.size());
    }
    const std::vector<Mention> utf16 = c.mentions();
    if (utf16.size() != c.mentionList().size()) std::abort();
    const qsizetype bytes = text.toUtf8().size();
    for (const Mention& m : c.mentions(true))
        if (m.offset < 0 || m.length <= 0 || m.offset + m.length > bytes) std::abort();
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
    init();
    if (size < 3) return 0;
    const int mode = data[0] % 3;
    const size_t mentions = data[1] % 9, edits = data[2] % 17;
    size_t at = 3;
    if (size < at + 3 * (mentions + edits)) return 0;
    const uint8_t* ranges = data + at;
    at += 3 * mentions;
    const uint8_t* changes = data + at;
    at += 3 * edits;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + at), qsizetype(size - at));

    QTextDocument document;
    // A document reports its changes once it has a layout, as the field's document has.
    (void)document.documentLayout();
    document.setPlainText(text);
    MessageFieldController c(&document);
    const QString shown = c.text();
    if (mode == 0) {
        std::vector<Mention> in;
        for (size_t i = 0; i < mentions; ++i)
            in.push_back({ranges[3 * i + 2], int(ranges[3 * i]) - 8, int(ranges[3 * i + 1]) - 2});
        c.setMentions(in);
    } else if (mode == 1) {
        std::vector<MessageFieldMention> in;
        for (size_t i = 0; i < mentions; ++i) {
            const uint8_t user = ranges[3 * i + 2];
            const QString name = shown.mid(ranges[3 * i], ranges[3 * i + 1] % 16);
            in.push_back({user, name, (user & 1) ? std::optional<int>(ranges[3 * i]) : std::nullopt});
        }
        c.setMentionsInternal(in);
    } else {
        for (size_t i = 0; i < mentions; ++i) {
            const int index = ranges[3 * i];
            c.addMention(ranges[3 * i + 2], shown.mid(index, ranges[3 * i + 1] % 16), index);
        }
    }
    check(c);

    for (size_t i = 0; i < edits; ++i) {
        const int length = int(c.text().size());
        const int position = std::min<int>(changes[3 * i], length);
        const int removed = std::min<int>(changes[3 * i + 1] % 8, length - position);
        const QString inserted = shown.right(changes[3 * i + 2] % 6);
        std::vector<MessageFieldMention> before;
        for (const MessageFieldMention& m : c.mentionList())
            if (*m.index + m.name.size() <= position) before.push_back(m);
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
        check(c);
        for (const MessageFieldMention& m : before)
            if (std::find(c.mentionList().begin(), c.mentionList().end(), m) == c.mentionList().end()) std::abort();
    }
    c._updateMentionsIdxValid();
    check(c);
    return 0;
}
