/*
 * Keeps sockets in a sparse array by index and passes their signals on with the index in front.
 * m_slots tells for each index whether it is unloaded, held or folded, and m_held owns the sockets
 * of the held ones; the two change together, and m_count covers held and folded elements alike.
 * Load folds idle elements before it adds one, and operator() turns a folded one back into a
 * socket when it is asked for. Element 0 is neither folded nor unloaded, as new elements copy
 * their settings from it.
 */
#include "platform/net/WinsockArray.h"

#include "platform/runtime/Error.h"

namespace platform {

namespace {
// The runtime's numbers for control arrays.
constexpr long ElementMissing = 340;
constexpr long AlreadyLoaded = 360;
constexpr long DesignTimeElement = 362;

[[noreturn]] void missing(qint32 index)
{
    Error::raise(ElementMissing, QString(), QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}
} // namespace

WinsockArray::WinsockArray(QObject* parent) : QObject(parent)
{
    WinsockPtr first = Winsock::create();
    first->m_index = 0;
    relay(0, first);
    m_held.emplace(0, std::move(first));
    m_slots.push_back(Held);
    m_count = 1;
}

WinsockArray::~WinsockArray()
{
    // The array goes with its window: every element is closed, also those that others still keep.
    for (auto& [index, element] : m_held) {
        // The relay is cut first, so that nothing Close emits is passed on by an array that is
        // being destroyed.
        element->disconnect(this);
        element->Close();
    }
}

bool WinsockArray::Exists(qint32 index) const
{
    // A folded slot holds a tag number of 0 or more, so it counts as existing just like a held
    // one.
    return index >= 0 && size_t(index) < m_slots.size() && m_slots[size_t(index)] != NotLoaded;
}

qint32 WinsockArray::UBound() const
{
    // m_slots does not shrink on Unload, so unloaded slots at the end are passed over: after
    // Load(2) and Unload(2) on a new array the size is 3 and the result 0.
    qint32 last = qint32(m_slots.size()) - 1;
    while (last > 0 && m_slots[size_t(last)] == NotLoaded)
        --last;
    return last;
}

WinsockPtr WinsockArray::newElement(qint32 index)
{
    WinsockPtr element = Winsock::create();
    const WinsockPtr& first = m_held.at(0);
    element->m_index = index;
    element->m_localPort = first->m_localPort;
    element->m_remoteHost = first->m_remoteHost;
    element->m_remotePort = first->m_remotePort;
    relay(index, element);
    return element;
}

void WinsockArray::Load(qint32 index)
{
    if (index < 0)
        missing(index);
    if (Exists(index))
        Error::raise(AlreadyLoaded, QString(), QStringLiteral("Object already loaded"));
    // Each new element is the moment to fold down those that came and went before it.
    fold();
    if (size_t(index) >= m_slots.size())
        m_slots.resize(size_t(index) + 1, NotLoaded);
    // If making the socket throws, the slot still reads NotLoaded and the count is unchanged.
    m_held.emplace(index, newElement(index));
    m_slots[size_t(index)] = Held;
    ++m_count;
}

void WinsockArray::Unload(qint32 index)
{
    if (!Exists(index))
        missing(index);
    if (index == 0)
        Error::raise(DesignTimeElement, QString(), QStringLiteral("Can't unload controls created at design time"));
    // Slot and count are settled before Close, so code that Close sets off already finds the index
    // unloaded.
    m_slots[size_t(index)] = NotLoaded;
    --m_count;
    const auto it = m_held.find(index);
    if (it == m_held.end())
        return; // folded down: nothing is open
    // The local pointer keeps the socket alive between leaving the map and the end of Close.
    WinsockPtr element = std::move(it->second);
    m_held.erase(it);
    element->disconnect(this);
    element->Close();
}

const WinsockPtr& WinsockArray::operator()(qint32 index)
{
    if (!Exists(index))
        missing(index);
    if (const auto it = m_held.find(index); it != m_held.end())
        return it->second;
    // A folded element comes back as the closed socket it was, with its tag.
    WinsockPtr element = newElement(index);
    // The slot still holds the tag number here and must be read before Held overwrites it.
    element->m_tag = m_tags.at(m_slots[size_t(index)]);
    m_slots[size_t(index)] = Held;
    // The reference lasts until the element is unloaded or folded, and a later Load may fold it. A
    // caller that keeps a copy of the pointer raises the use count and so prevents the folding.
    return m_held.emplace(index, std::move(element)).first->second;
}

QList<qint32> WinsockArray::Indexes() const
{
    QList<qint32> out;
    out.reserve(m_count);
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] != NotLoaded)
            out << qint32(i);
    return out;
}

void WinsockArray::fold()
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        const WinsockPtr& element = it->second;
        // Element 0 listens; an element that someone keeps (a workstation record) stays as it is.
        if (it->first == 0 || element->State() != sck::Closed || element.use_count() > 1) {
            ++it;
            continue;
        }
        m_slots[size_t(it->first)] = tagNumber(element->Tag());
        element->disconnect(this);
        it = m_held.erase(it);
    }
}

qint32 WinsockArray::tagNumber(const QString& tag)
{
    const auto it = m_tagNumbers.constFind(tag);
    if (it != m_tagNumbers.constEnd())
        return it.value();
    // Numbers are list positions and are not reused, so those stored in slots stay valid. Tags
    // "A", "B", "A" give 0, 1, 0.
    m_tags << tag;
    m_tagNumbers.insert(tag, qint32(m_tags.size() - 1));
    return qint32(m_tags.size() - 1);
}

void WinsockArray::relay(qint32 index, const WinsockPtr& element)
{
    Winsock* e = element.get();
    // The lambdas capture the index and not the pointer: a captured WinsockPtr would keep the use
    // count above 1, and fold would pass the element over for good.
    connect(e, &Winsock::ConnectionRequest, this, [this, index](qint32 id) { Q_EMIT ConnectionRequest(index, id); });
    connect(e, &Winsock::ConnectEvent, this, [this, index] { Q_EMIT ConnectEvent(index); });
    connect(e, &Winsock::DataArrival, this, [this, index](qint32 bytes) { Q_EMIT DataArrival(index, bytes); });
    connect(e, &Winsock::CloseEvent, this, [this, index] { Q_EMIT CloseEvent(index); });
    connect(e, &Winsock::ErrorEvent, this,
            [this, index](qint32 number, const QString& text) { Q_EMIT ErrorEvent(index, number, text); });
}

} // namespace platform
