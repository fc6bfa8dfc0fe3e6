#pragma once
// Reading and driving the verification views in tests: the texts on show, controls by name,
// clicks and typing.
#include "Tallik/Pnv/FittedText.h"
#include "Tallik/Pnv/SpanText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace PnvSupport {

// Drops the widgets that were taken away (they hide first, then go at the next event turn).
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every text on show under w: labels, paragraphs of runs, fitted lines.
inline std::vector<std::string> texts(QWidget* w)
{
    std::vector<std::string> out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w)) continue;
        QString t;
        if (auto* l = qobject_cast<QLabel*>(c))
            t = l->text();
        else if (auto* s = dynamic_cast<Tallik::Pnv::SpanText*>(c))
            t = s->text();
        else if (auto* f = dynamic_cast<Tallik::Pnv::FittedText*>(c))
            t = f->text();
        if (!t.isEmpty()) out.push_back(t.toStdString());
    }
    return out;
}
inline bool shows(QWidget* w, const std::string& text)
{
    for (const auto& t : texts(w))
        if (t == text) return true;
    return false;
}
// The visible descendant named name, or null.
inline QWidget* named(QWidget* w, const char* name)
{
    for (QWidget* c : w->findChildren<QWidget*>(name))
        if (c->isVisibleTo(w)) return c;
    return nullptr;
}
inline void click(QWidget* w, QPoint at = {})
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}
// Taps run i of a paragraph.
inline void tapRun(Tallik::Pnv::SpanText* s, size_t i)
{
    ASSERT_TRUE(s);
    const QPoint at = s->runCenter(i);
    QTest::mousePress(s, Qt::LeftButton, {}, at);
    QTest::mouseRelease(s, Qt::LeftButton, {}, at);
}

} // namespace PnvSupport
