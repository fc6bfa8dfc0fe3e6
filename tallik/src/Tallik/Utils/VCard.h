#pragma once
// Tallik::Utils::VCard: a small reader over one vCard text: the name, the note, the telephone
// numbers with their types, and prefix lookups for the rest. Values come back with the RFC 2426
// backslash escapes undone. Thread: any.
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Tallik::Utils {

class VCard {
public:
    // The number text and the type names of its line, in the order of telTypes().
    using Telephone = std::pair<QString, QStringList>;
    static const QStringList& telTypes();

    // Throws std::runtime_error when the first property line is a continuation.
    explicit VCard(const QString& text);

    const QString& text() const { return m_text; }
    const QStringList& lines() const { return m_lines; }
    const QString& version() const { return m_version; }

    // The first line whose upper-case form starts with prefix's, less the prefix; "" when none.
    QString getWordOfPrefix(const QString& prefix) const;
    std::vector<QString> getWordsOfPrefix(const QString& prefix) const;
    // The text after its first colon; none when there is no colon or nothing follows it.
    static std::optional<QString> strip(const QString& text);
    // The components of the first N line, split at unescaped ";" and unescaped.
    std::optional<QStringList> name() const;
    std::optional<QString> note() const;
    std::vector<Telephone> typedTelephone() const;

    // "\\", "\;", "\,", "\n" and "\N" undone; any other escaped character stands for itself.
    static QString unescape(const QString& value);
    // Split at every separator not escaped by a backslash; the parts keep their escapes.
    static QStringList splitUnescaped(const QString& value, QChar separator);
    // Backslash, ";", "," and line breaks escaped for a text value.
    static QString escape(const QString& value);

private:
    QString m_text;
    QStringList m_lines;
    QString m_version;
};

} // namespace Tallik::Utils
