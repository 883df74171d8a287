#pragma once

#include "platform/runtime/Error.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

namespace platform {

// A control array: elements of one name told apart by their index. Elements placed with the window are added;
// further ones are loaded and unloaded by index at run time. A loaded widget element starts hidden with the
// place, size and font of the lowest element, as on the original platform; `loaded` lets the window wire
// the new element's events with its index.
template <typename T> class ControlArray {
public:
    using Factory = std::function<T*(int index)>;

    ControlArray(QString name, Factory factory) : m_name(std::move(name)), m_factory(std::move(factory)) {}

    // An element placed with the window (it cannot be unloaded).
    T* Add(int index, T* element)
    {
        if (m_items.contains(index))
            Error::raise(360, QString(), QStringLiteral("Object already loaded"));
        name(element, index);
        m_items.insert(index, element);
        m_designTime.insert(index);
        if (loaded)
            loaded(element, index);
        return element;
    }

    // Loads a new element.
    T* Load(int index)
    {
        if (index < 0 || index > 32767)
            Error::raise(ErrNo::InvalidPropertyValue);
        if (exists(index))
            Error::raise(360, QString(), QStringLiteral("Object already loaded"));
        T* element = m_factory(index);
        if constexpr (std::is_base_of_v<QWidget, T>) {
            if (!m_items.isEmpty()) {
                if (QWidget* first = m_items.first().data()) {
                    if (element->parentWidget() == nullptr && first->parentWidget())
                        element->setParent(first->parentWidget());
                    element->setGeometry(first->geometry());
                    element->setFont(first->font());
                }
            }
            element->hide();
        }
        name(element, index);
        m_items.insert(index, element);
        if (loaded)
            loaded(element, index);
        return element;
    }

    // Unloads a loaded element; elements placed with the window raise error 362.
    void Unload(int index)
    {
        T* element = item(index);
        if (!element)
            Error::raise(340, QString(), QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        if (m_designTime.contains(index))
            Error::raise(362, QString(), QStringLiteral("Can't unload controls created at design time"));
        m_items.remove(index);
        if (unloaded)
            unloaded(element, index);
        element->deleteLater();
    }

    // The element; error 340 when there is none.
    T& operator()(int index) const
    {
        T* element = item(index);
        if (!element)
            Error::raise(340, QString(), QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return *element;
    }
    T* item(int index) const { return m_items.value(index).data(); }
    bool exists(int index) const { return item(index) != nullptr; }
    int Count() const { return int(indexes().size()); }
    int LBound() const { return m_items.isEmpty() ? 0 : m_items.firstKey(); }
    int UBound() const { return m_items.isEmpty() ? -1 : m_items.lastKey(); }
    QList<int> indexes() const
    {
        QList<int> out;
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it.value())
                out << it.key();
        return out;
    }
    const QString& Name() const { return m_name; }

    std::function<void(T*, int)> loaded;
    std::function<void(T*, int)> unloaded;

private:
    void name(T* element, int index)
    {
        element->setObjectName(m_name);
        element->setProperty("Index", index);
    }

    QString m_name;
    Factory m_factory;
    QMap<int, QPointer<T>> m_items;
    QSet<int> m_designTime;
};

// The element of a control array within a window by name and index (tests find controls this way).
template <typename T> T* findIndexed(const QObject* root, const QString& name, int index)
{
    const QList<T*> found = root->findChildren<T*>(name);
    for (T* element : found)
        if (element->property("Index").isValid() && element->property("Index").toInt() == index)
            return element;
    return nullptr;
}

} // namespace platform
