#pragma once
// Tallik::Utils::KeepScrollController: follows the vertical scroll position of one scroll area at a
// time and keeps the last offset seen after the area is gone, so a rebuilt list can return there.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAbstractScrollArea;

namespace Tallik::Utils {

class KeepScrollController : public QObject {
public:
    explicit KeepScrollController(QObject* parent = nullptr) : QObject(parent) {}

    void attach(QAbstractScrollArea* area);
    // Follows area, a rebuilt list of the one followed before, and scrolls it back to where that
    // one stood, at once when its range reaches there already, else as soon as it does.
    void restore(QAbstractScrollArea* area);
    void detach();
    bool attached() const { return !m_area.isNull(); }

    // The live offset when attached, else the last one seen.
    double offset() const;
    double lastOffset() const { return m_lastOffset; }
    // Told on every scroll; the offset is stored after the listeners ran.
    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

private:
    void notify();

    QPointer<QAbstractScrollArea> m_area;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_restore;
    double m_lastOffset = 0;
    std::vector<std::function<void()>> m_listeners;
};

} // namespace Tallik::Utils
