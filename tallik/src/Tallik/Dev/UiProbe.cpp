#include "Tallik/Dev/UiProbe.h"

#include "Tallik/Dev/UiProbeRows.h"

#include "Tallik/Chat/History/HistoryView.h"

#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Pnv/SpanText.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TimerWidget.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <vector>

namespace Tallik::Dev {

namespace {

std::vector<UiProbe::TextReader>& textReaders()
{
    static std::vector<UiProbe::TextReader> readers;
    return readers;
}

std::optional<QString> readByHooks(const QWidget* w)
{
    for (const auto& read : textReaders())
        if (std::optional<QString> text = read(w)) return text;
    return std::nullopt;
}

// The texts of shown labels below w that have no name of their own (a named one has its own line).
QString unnamedLabelTexts(const QWidget* w)
{
    QString out;
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        if (!cw || !cw->isVisible() || !cw->objectName().isEmpty()) continue;
        if (auto* label = qobject_cast<const QLabel*>(cw)) {
            if (!label->text().isEmpty()) out += (out.isEmpty() ? "" : " ") + label->text();
        } else {
            const QString inner = unnamedLabelTexts(cw);
            if (!inner.isEmpty()) out += (out.isEmpty() ? "" : " ") + inner;
        }
    }
    return out;
}

QString textOf(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* edit = qobject_cast<const QLineEdit*>(w))
        text = edit->text();
    else if (auto* field = qobject_cast<const QTextEdit*>(w))
        text = field->toPlainText();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        text = plain->toPlainText();
    else if (auto* lines = dynamic_cast<const Widgets::LinesLabel*>(w))
        text = lines->shownLines().join(' ');
    else if (auto* runs = dynamic_cast<const Widgets::RunsText*>(w))
        text = runs->text();
    else if (auto* spans = dynamic_cast<const Pnv::SpanText*>(w))
        text = spans->text();
    else if (auto* fade = dynamic_cast<const Widgets::FadeText*>(w))
        text = fade->text();
    else if (auto* timer = dynamic_cast<const Widgets::TimerWidget*>(w))
        text = timer->text();
    else if (auto* badge = dynamic_cast<const Widgets::UnreadBadge*>(w))
        text = Widgets::UnreadBadge::text(badge->alerts());
    else if (std::optional<QString> read = readByHooks(w))
        text = *read;
    else
        text = unnamedLabelTexts(w);
    return text.simplified();
}

// "pointer <x> <y> 0 0 <row>": where the pointer is on the screen and the name of the history row
// under it as the row lines name it (empty over anything else).
QString pointerLine(const QWidget* window, QPoint at)
{
    QString row;
    for (QWidget* w = QApplication::widgetAt(at); w && w->window() == window; w = w->parentWidget()) {
        auto* history = dynamic_cast<const Chat::History::HistoryView*>(w);
        if (!history) continue;
        const double y = history->viewport()->mapFromGlobal(at).y();
        for (const auto& r : history->rows())
            if (r.item && y >= r.y && y < r.y + r.height) row = QStringLiteral("historyRow.%1").arg(r.item->ts());
        break;
    }
    return QStringLiteral("pointer %1 %2 0 0 %3\n").arg(at.x()).arg(at.y()).arg(row);
}

void describeInto(const QWidget* w, QString& out)
{
    if (!w->isVisible()) return;
    if (!w->objectName().isEmpty()) {
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        out += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(w->objectName())
                   .arg(at.x())
                   .arg(at.y())
                   .arg(w->width())
                   .arg(w->height())
                   .arg(textOf(w));
    }
    out += UiProbeRows::describe(w);
    for (QObject* child : w->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child)) describeInto(cw, out);
    }
}

} // namespace

void UiProbe::addTextReader(TextReader reader)
{
    textReaders().push_back(std::move(reader));
}

void UiProbe::installIfAsked(QWidget* root, int windowId)
{
    const QString dir = qEnvironmentVariable("TK_UI_PROBE");
    if (dir.isEmpty() || !root) return;
    QDir().mkpath(dir);
    new UiProbe(root, dir + QStringLiteral("/window%1.txt").arg(windowId));
}

UiProbe::UiProbe(QWidget* root, QString path)
    : QObject(root),
      m_root(root),
      m_path(std::move(path)),
      m_quietPath(QFileInfo(m_path).dir().filePath(QStringLiteral("quiet"))),
      m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &UiProbe::writeNow);
    m_timer->start(kIntervalMs);
    // The screen's pointer runs ahead of the events still queued: the probe reports the pointer as
    // the program's input has reached it.
    qApp->installEventFilter(this);
}

bool UiProbe::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Enter:
        m_pointer = static_cast<QSinglePointEvent*>(e)->globalPosition().toPoint();
        break;
    case QEvent::Leave:
        // Out of the windows no events come: the screen's pointer again.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) m_pointer.reset();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, e);
}

QPoint UiProbe::pointer() const
{
    return m_pointer ? *m_pointer : QCursor::pos();
}

QString UiProbe::describe(const QWidget* root)
{
    QString out;
    if (root) describeInto(root, out);
    return out;
}

void UiProbe::writeNow()
{
    if (!m_root) return;
    // A driver that measures the program asks for quiet: the probe then only looks for the end of it.
    if (QFileInfo::exists(m_quietPath)) {
        m_timer->setInterval(kQuietIntervalMs);
        return;
    }
    m_timer->setInterval(kIntervalMs);
    // The first line names the process, so that a driver can follow a restart.
    const QString now = QStringLiteral("process %1 0 0 0 0\n").arg(QCoreApplication::applicationPid()) +
                        pointerLine(m_root->window(), pointer()) + describe(m_root->window());
    if (now == m_last) return;
    m_last = now;
    // Written aside and renamed over the old file: a reader sees the old lines or the new, never none.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(now.toUtf8());
    file.commit();
}

} // namespace Tallik::Dev
