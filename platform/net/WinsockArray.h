#pragma once

#include "platform/net/Winsock.h"

#include <QList>
#include <QObject>

#include <map>

namespace platform {

// A control array of sockets: element 0 exists from the start, the others are loaded and unloaded by index.
// The array raises each element's events with the element's index. An unloaded element is closed and
// leaves the array; whoever still keeps it holds a closed socket.
class WinsockArray : public QObject {
    Q_OBJECT
public:
    explicit WinsockArray(QObject* parent = nullptr);
    ~WinsockArray() override;

    // Loads a new element; it takes element 0's LocalPort, RemoteHost and RemotePort. Error 360 when the
    // index is loaded already, 340 for an index below 0.
    void Load(qint16 index);
    // Closes and removes an element; error 340 when it is not loaded, 362 for element 0.
    void Unload(qint16 index);

    // The element at the index; error 340 when it is not loaded.
    const WinsockPtr& operator()(qint16 index) const;
    bool Exists(qint16 index) const { return m_elements.count(index) > 0; }
    qint32 Count() const { return qint32(m_elements.size()); }
    qint16 LBound() const { return m_elements.begin()->first; }
    qint16 UBound() const { return m_elements.rbegin()->first; }
    // The loaded indexes, in order.
    QList<qint16> Indexes() const;

signals:
    void ConnectionRequest(qint16 Index, qint32 requestID);
    void ConnectEvent(qint16 Index);
    void DataArrival(qint16 Index, qint32 bytesTotal);
    void CloseEvent(qint16 Index);
    void ErrorEvent(qint16 Index, qint32 Number, const QString& Description);

private:
    void relay(qint16 index, const WinsockPtr& element);

    std::map<qint16, WinsockPtr> m_elements;
};

} // namespace platform
