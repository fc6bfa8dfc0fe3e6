#pragma once
// TallikUtils::StringResourceExtension and ListExtension: texts written with "@[span]" markers
// between runs that screens style apart, and the pieces by position ("" when missing).
#include <QString>
#include <QStringList>

namespace TallikUtils {

struct StringResourceExtension {
    static QStringList spans(const QString& text) { return text.split(QStringLiteral("@[span]")); }
};

struct ListExtension {
    static QString span(const QStringList& spans, qsizetype i) { return i < spans.size() ? spans[i] : QString(); }
    static QString firstSpan(const QStringList& spans) { return span(spans, 0); }
    static QString secondSpan(const QStringList& spans) { return span(spans, 1); }
    static QString thirdSpan(const QStringList& spans) { return span(spans, 2); }
};

} // namespace TallikUtils
