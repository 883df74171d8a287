/*
 * Keeps one recordset per member name in m_bound, so that bind asks GetDataMember only when none
 * is held or a refresh is wanted.
 */
#include "platform/data/DataSource.h"

namespace platform {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() = default;

RecordsetPtr DataSource::bind(const QString& dataMember, bool refresh)
{
    if (!refresh) {
        if (const auto it = m_bound.constFind(dataMember); it != m_bound.constEnd())
            return *it;
    }
    RecordsetPtr answer = GetDataMember(dataMember);
    if (!answer)
        return nullptr;
    // Stored before the signal, since consumers fetch the new recordset through boundRecordset
    // while handling it.
    m_bound.insert(dataMember, answer);
    Q_EMIT Rebound(dataMember);
    return answer;
}

void DataSource::unbindAll()
{
    m_bound.clear();
}

void DataSource::DataMemberChanged(const QString& dataMember)
{
    if (m_bound.contains(dataMember))
        bind(dataMember, true);
}

} // namespace platform
