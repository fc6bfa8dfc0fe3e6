#pragma once
// TKD::Driver::Trace: the driver's trace, one JSON object a line, appended and flushed at once so
// that a reader sees every step as it ends. Thread: the UI thread.
#include <QFile>
#include <QJsonObject>
#include <QString>

namespace TKD::Driver {

class Trace {
public:
    explicit Trace(const QString& path);
    void write(const QJsonObject& line);

private:
    QFile m_file;
};

} // namespace TKD::Driver
