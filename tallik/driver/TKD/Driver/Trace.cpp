#include "TKD/Driver/Trace.h"

#include <QJsonDocument>

namespace TKD::Driver {

Trace::Trace(const QString& path) : m_file(path)
{
    m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void Trace::write(const QJsonObject& line)
{
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    m_file.flush();
}

} // namespace TKD::Driver
