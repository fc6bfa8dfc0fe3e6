#pragma once
// TKD::Driver::ControlLink: the driver's way to the service's control calls. The test that runs
// the service reads each call from the trace ({"step":"control","id":ID,"call":…,"args":…}; the
// id, process id and number of the call, stays unique across a restart), makes it, and answers
// with the file control-ID.json in the run folder (written whole, then renamed into place); the
// link watches the folder and hands the answer's object over once.
// Thread: the UI thread.
#include "TKD/Driver/Trace.h"

#include <QFileSystemWatcher>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>

namespace TKD::Driver {

class ControlLink {
public:
    using Answer = std::function<void(const QJsonObject&)>;

    ControlLink(const QString& dir, Trace& trace);
    void call(const QString& name, const QJsonObject& args, Answer onAnswer);
    size_t pending() const { return m_pending.size(); }

private:
    QString idOf(int seq) const;
    void look();

    QString m_dir;
    Trace& m_trace;
    QFileSystemWatcher m_watcher;
    int m_seq = 0;
    std::map<int, Answer> m_pending;
};

} // namespace TKD::Driver
