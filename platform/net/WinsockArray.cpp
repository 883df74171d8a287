#include "platform/net/WinsockArray.h"

#include "platform/runtime/Error.h"

namespace platform {

namespace {
// The runtime's numbers for control arrays.
constexpr long ElementMissing = 340;
constexpr long AlreadyLoaded = 360;
constexpr long DesignTimeElement = 362;

[[noreturn]] void missing(qint16 index)
{
    Error::raise(ElementMissing, QString(), QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}
} // namespace

WinsockArray::WinsockArray(QObject* parent) : QObject(parent)
{
    WinsockPtr first = Winsock::create();
    first->m_index = 0;
    relay(0, first);
    m_elements.emplace(0, std::move(first));
}

WinsockArray::~WinsockArray()
{
    // The array goes with its window: every element is closed, also those that others still keep.
    for (auto& [index, element] : m_elements) {
        element->disconnect(this);
        element->Close();
    }
}

void WinsockArray::Load(qint16 index)
{
    if (index < 0)
        missing(index);
    if (Exists(index))
        Error::raise(AlreadyLoaded, QString(), QStringLiteral("Object already loaded"));
    WinsockPtr element = Winsock::create();
    const WinsockPtr& first = m_elements.at(0);
    element->m_index = index;
    element->m_localPort = first->m_localPort;
    element->m_remoteHost = first->m_remoteHost;
    element->m_remotePort = first->m_remotePort;
    relay(index, element);
    m_elements.emplace(index, std::move(element));
}

void WinsockArray::Unload(qint16 index)
{
    const auto it = m_elements.find(index);
    if (it == m_elements.end())
        missing(index);
    if (index == 0)
        Error::raise(DesignTimeElement, QString(), QStringLiteral("Can't unload controls created at design time"));
    WinsockPtr element = std::move(it->second);
    m_elements.erase(it);
    element->disconnect(this);
    element->Close();
}

const WinsockPtr& WinsockArray::operator()(qint16 index) const
{
    const auto it = m_elements.find(index);
    if (it == m_elements.end())
        missing(index);
    return it->second;
}

QList<qint16> WinsockArray::Indexes() const
{
    QList<qint16> out;
    for (const auto& [index, element] : m_elements)
        out << index;
    return out;
}

void WinsockArray::relay(qint16 index, const WinsockPtr& element)
{
    Winsock* e = element.get();
    connect(e, &Winsock::ConnectionRequest, this, [this, index](qint32 id) { Q_EMIT ConnectionRequest(index, id); });
    connect(e, &Winsock::ConnectEvent, this, [this, index] { Q_EMIT ConnectEvent(index); });
    connect(e, &Winsock::DataArrival, this, [this, index](qint32 bytes) { Q_EMIT DataArrival(index, bytes); });
    connect(e, &Winsock::CloseEvent, this, [this, index] { Q_EMIT CloseEvent(index); });
    connect(e, &Winsock::ErrorEvent, this,
            [this, index](qint32 number, const QString& text) { Q_EMIT ErrorEvent(index, number, text); });
}

} // namespace platform
