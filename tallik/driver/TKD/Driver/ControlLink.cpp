/*
 * Each call goes out as a trace line, and its callback waits in a map until the answer file with
 * the same id can be opened in the run folder.
 */
#include "TKD/Driver/ControlLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

namespace TKD::Driver {

ControlLink::ControlLink(const QString& dir, Trace& trace) : m_dir(dir), m_trace(trace)
{
    m_watcher.addPath(dir);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this](const QString&) { look(); });
}

void ControlLink::call(const QString& name, const QJsonObject& args, Answer onAnswer)
{
    const int seq = ++m_seq;
    m_pending[seq] = std::move(onAnswer);
    m_trace.write({{"step", "control"}, {"id", idOf(seq)}, {"call", name}, {"args", args}});
    look();
}

QString ControlLink::idOf(int seq) const
{
    // Process 4120's third call gets 4120-3, so its answer is control-4120-3.json.
    return QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(seq);
}

void ControlLink::look()
{
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        QFile f(m_dir + "/control-" + idOf(it->first) + ".json");
        if (!f.open(QIODevice::ReadOnly)) {
            ++it;
            continue;
        }
        const QJsonObject answer = QJsonDocument::fromJson(f.readAll()).object();
        // The entry leaves the map before its callback runs: the callback may make a call, which
        // re-enters look, and that would find this entry again.
        Answer fn = std::move(it->second);
        it = m_pending.erase(it);
        fn(answer);
        // The answer may have made a new call: start over on the changed map.
        return look();
    }
}

} // namespace TKD::Driver
