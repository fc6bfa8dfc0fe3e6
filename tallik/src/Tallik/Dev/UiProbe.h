#pragma once
// Tallik::Dev::UiProbe: for end-to-end runs only. When TK_UI_PROBE names a folder, each window
// writes <folder>/window<id>.txt with one line per shown, named widget: "<name> <x> <y> <w> <h>
// <text>" in screen coordinates, the text of a label, button or line edit last (for another
// widget the texts of its unnamed labels; may be empty), then the rows that list and history views
// paint (UiProbeRows). A line "pointer <x> <y> 0 0 <row>" after the first tells where the program
// has taken the pointer to be (its last mouse event; the screen's pointer before any came or once
// it left the windows) and which history row ("historyRow.<ts>") lies under it, so that a driver
// clicks a row only once the program sees the pointer on it, and knows that a probe reporting a
// pointer it moved shows the window after the input it gave before the move.
// The file is replaced (written aside, then renamed over it) when its content changes; a
// driver reads it to find where to click. While <folder>/quiet exists the probe writes nothing and
// looks again once a second (a driver that measures the program's own cost). Without TK_UI_PROBE
// nothing is installed.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace Tallik::Dev {

class UiProbe : public QObject {
public:
    // The text of a widget kind the probe does not know (a screen above it), or none.
    using TextReader = std::function<std::optional<QString>(const QWidget*)>;
    // Adds a reader asked after the probe's own kinds, in the order added (process-wide).
    static void addTextReader(TextReader reader);
    // Installs a probe over root when TK_UI_PROBE is set; it lives as long as root.
    static void installIfAsked(QWidget* root, int windowId);

    UiProbe(QWidget* root, QString path);
    // The lines the probe writes for the widgets under root.
    static QString describe(const QWidget* root);
    void writeNow();

    static constexpr int kIntervalMs = 100;
    static constexpr int kQuietIntervalMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPoint pointer() const;

    QPointer<QWidget> m_root;
    QString m_path;
    QString m_quietPath;
    QString m_last;
    QTimer* m_timer;
    std::optional<QPoint> m_pointer; // of the last mouse event the program handled
};

} // namespace Tallik::Dev
