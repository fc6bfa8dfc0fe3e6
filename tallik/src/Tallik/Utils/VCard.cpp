/*
 * Reads a vCard by cutting it into property lines once, in the constructor, and then searching
 * those lines by prefix. name() and note() take what follows the prefix, strip the parameters up
 * to the first colon and undo the escapes last. typedTelephone() also depends on the version found
 * by the constructor, because the number sits in a different place in 4.0.
 */
#include "Tallik/Utils/VCard.h"

#include <QRegularExpression>

#include <stdexcept>

namespace Tallik::Utils {

namespace {

// Upper-case forms compared, not case-folded ones: the two part ways on a few letters ("ı").
bool startsWithUpper(const QString& line, const QString& prefix)
{
    return line.toUpper().startsWith(prefix.toUpper());
}

} // namespace

const QStringList& VCard::telTypes()
{
    static const QStringList types{"TEXT",  "TEXTPHONE", "VOICE", "VIDEO", "CELL",
                                   "PAGER", "FAX",       "HOME",  "WORK",  "OTHER"};
    return types;
}

VCard::VCard(const QString& text) : m_text(text)
{
    // "\r\n" is tried first so that it counts as one break, not two.
    static const QRegularExpression breaks("\r\n|\r|\n");
    // A property line has no blank before its first ":" or ";": "TEL;TYPE=CELL:1" matches, "Main
    // Street 5" does not and is treated as a continuation.
    static const QRegularExpression property("^\\S+(:|;)");
    QStringList lines = text.split(breaks);
    // Walking from the end keeps the indexes still to be visited valid when a line is removed.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& l = lines[i];
        if (l.startsWith("BEGIN:VCARD") || l.startsWith("END:VCARD") || l.trimmed().isEmpty()) lines.removeAt(i);
    }
    // Backwards again, so that runs of continuations fold up into their property: "NOTE:a", "b",
    // "c" becomes "NOTE:a", "b, c" and then "NOTE:a, b, c".
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (property.match(lines[i]).hasMatch()) continue;
        // The first line has nothing before it to join; without this check the next step would
        // index -1.
        if (i == 0) throw std::runtime_error("vCard starts with a continuation line");
        lines[i - 1] += ", " + lines[i];
        lines.removeAt(i);
    }
    m_lines = std::move(lines);
    for (const QString& l : m_lines) {
        if (startsWithUpper(l, "VERSION:")) {
            // 8 is the length of "VERSION:". The first such line wins, and the rest is kept
            // untrimmed; typedTelephone() compares it exactly.
            m_version = l.mid(8);
            break;
        }
    }
}

QString VCard::getWordOfPrefix(const QString& prefix) const
{
    for (const QString& l : m_lines)
        if (startsWithUpper(l, prefix)) return l.mid(prefix.size());
    return {};
}

std::vector<QString> VCard::getWordsOfPrefix(const QString& prefix) const
{
    std::vector<QString> out;
    for (const QString& l : m_lines)
        if (startsWithUpper(l, prefix)) out.push_back(l.mid(prefix.size()));
    return out;
}

std::optional<QString> VCard::strip(const QString& text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0 || colon + 1 >= text.size()) return std::nullopt;
    return text.mid(colon + 1);
}

std::optional<QStringList> VCard::name() const
{
    // For "N;CHARSET=UTF-8:Doe;John" the lookup leaves ";CHARSET=UTF-8:Doe;John" and strip leaves
    // "Doe;John".
    const auto value = strip(getWordOfPrefix("N"));
    if (!value) return std::nullopt;
    // Splitting must come before unescaping, or an escaped ";" would look like a separator:
    // "Smith\;Co;Ann" gives "Smith;Co" and "Ann".
    QStringList parts = splitUnescaped(*value, ';');
    for (QString& p : parts) p = unescape(p);
    return parts;
}

std::optional<QString> VCard::note() const
{
    const auto value = strip(getWordOfPrefix("NOTE"));
    if (!value) return std::nullopt;
    return unescape(*value);
}

std::vector<VCard::Telephone> VCard::typedTelephone() const
{
    std::vector<Telephone> out;
    for (const QString& rest : getWordsOfPrefix("TEL")) {
        QString number;
        // In 2.1 and 3.0 the number is what follows the first colon; in 4.0 it is what follows
        // "tel:". With another version, or none, the number stays empty and the line is left out.
        if (m_version == "2.1" || m_version == "3.0") {
            number = strip(rest).value_or(QString());
        } else if (m_version == "4.0") {
            const qsizetype at = rest.indexOf("tel:");
            if (at >= 0) number = rest.mid(at + 4);
        }
        const QString upper = rest.toUpper();
        QStringList types;
        // Types are collected in telTypes() order, not in the order of the line: "TYPE=cell,voice"
        // gives VOICE, then CELL.
        for (const QString& t : telTypes())
            if (upper.contains(t)) types << t;
        number = unescape(number);
        if (!number.isEmpty()) out.emplace_back(number, types);
    }
    return out;
}

QString VCard::unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Advancing past the escaped character keeps it from being read again: in two backslashes
        // followed by "n", the pair gives one backslash and the "n" stays a letter.
        const QChar next = value[++i];
        out += (next == 'n' || next == 'N') ? QChar('\n') : next;
    }
    return out;
}

QStringList VCard::splitUnescaped(const QString& value, QChar separator)
{
    QStringList out;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // An escape is copied as a pair, so the character after the backslash is not compared with
        // the separator.
        if (c == '\\' && i + 1 < value.size()) {
            part += c;
            part += value[++i];
        } else if (c == separator) {
            out << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is added even when empty: "" gives one empty part, "a;" gives "a" and an empty
    // one.
    out << part;
    return out;
}

QString VCard::escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            // A "\r\n" pair is skipped as one, so it yields a single escaped break. Undoing the
            // escapes later gives "\n" for each kind of break.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Tallik::Utils
