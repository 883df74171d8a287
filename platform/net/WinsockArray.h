#pragma once

#include "platform/net/Winsock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <map>
#include <vector>

namespace platform {

// A control array of sockets: element 0 exists from the start, the others are loaded and unloaded by index.
// The array raises each element's events with the element's index. An unloaded element is closed and
// leaves the array; whoever still keeps it holds a closed socket.
//
// A server that accepts every connection on a new element keeps its closed elements loaded for the whole run, so
// an element that is closed and kept by nobody else is folded down to its tag: it still exists, reads as closed
// with its tag, and costs an index into the array's distinct tags instead of a socket and its buffers. Reading it
// gives a closed socket with that tag and index.
class WinsockArray : public QObject {
    Q_OBJECT
public:
    explicit WinsockArray(QObject* parent = nullptr);
    ~WinsockArray() override;

    // Loads a new element; it takes element 0's LocalPort, RemoteHost and RemotePort. Error 360 when the
    // index is loaded already, 340 for an index below 0.
    void Load(qint32 index);
    // Closes and removes an element; error 340 when it is not loaded, 362 for element 0.
    void Unload(qint32 index);

    // The element at the index; error 340 when it is not loaded.
    const WinsockPtr& operator()(qint32 index);
    bool Exists(qint32 index) const;
    qint32 Count() const { return m_count; }
    qint32 LBound() const { return 0; }
    qint32 UBound() const;
    // The loaded indexes, in order.
    QList<qint32> Indexes() const;
    // The elements that hold a socket object now (the others are folded down to their tags).
    qint32 heldCount() const { return qint32(m_held.size()); }

signals:
    void ConnectionRequest(qint32 Index, qint32 requestID);
    void ConnectEvent(qint32 Index);
    void DataArrival(qint32 Index, qint32 bytesTotal);
    void CloseEvent(qint32 Index);
    void ErrorEvent(qint32 Index, qint32 Number, const QString& Description);

private:
    // The state of an index beyond its socket: not loaded, held as a socket, or folded down (a tag number).
    static constexpr qint32 NotLoaded = -2;
    static constexpr qint32 Held = -1;

    void relay(qint32 index, const WinsockPtr& element);
    WinsockPtr newElement(qint32 index);
    // Folds down every closed element that nobody else keeps.
    void fold();
    qint32 tagNumber(const QString& tag);

    std::map<qint32, WinsockPtr> m_held;
    std::vector<qint32> m_slots; // by index: NotLoaded, Held, or the element's tag number
    QStringList m_tags;          // the distinct tags of folded elements
    QHash<QString, qint32> m_tagNumbers;
    qint32 m_count = 0;
};

} // namespace platform
