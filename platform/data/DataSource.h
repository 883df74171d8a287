#pragma once

#include "platform/data/Recordset.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// A bindable data source: it advertises data-member names and answers a request by name with a recordset.
// Consumers (grids, lists, text boxes) bind with a data-member name; all consumers of one member share the
// recordset the source last answered for it, so that they show and edit the same current record.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    // The advertised names, in the order they were registered (answering never depends on this list).
    const QStringList& DataMembers() const { return m_members; }

    // What a consumer calls when it is bound. The first consumer of a member, and any consumer bound anew
    // (`refresh`), makes the source answer the member again; the others share the recordset already answered.
    // nullptr when the source gives no data for the name.
    RecordsetPtr bind(const QString& dataMember, bool refresh = false);
    // The recordset consumers of the member share now, without asking the source (nullptr when none).
    RecordsetPtr boundRecordset(const QString& dataMember) const { return m_bound.value(dataMember); }
    // Forgets every shared recordset (the source is being released).
    void unbindAll();

Q_SIGNALS:
    // The member was answered anew: every consumer of it takes boundRecordset(dataMember) and redraws.
    void Rebound(const QString& dataMember);

protected:
    // The answer to a request: a freshly opened recordset, or nullptr for no data.
    virtual RecordsetPtr GetDataMember(const QString& dataMember) = 0;
    void addDataMember(const QString& name) { m_members.append(name); }
    // The source tells its consumers that a member changed: those bound to it bind anew (nothing when none is).
    void DataMemberChanged(const QString& dataMember);

private:
    QStringList m_members;
    QMap<QString, RecordsetPtr> m_bound;
};

} // namespace platform
