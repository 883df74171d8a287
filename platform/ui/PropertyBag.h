#pragma once

#include "platform/runtime/Variant.h"
#include "platform/ui/Font.h"
#include "platform/ui/Picture.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace platform {

// The stored property set that a window keeps for each control placed on it. A value equal to its default
// is not written, a missing one reads as its default; names match ignoring case. Entries keep the order in
// which they were written.
class PropertyBag {
public:
    using Value = std::variant<Variant, StdFont, Picture>;

    Variant ReadProperty(const QString& name, const Variant& defaultValue = Variant()) const;
    StdFont ReadFont(const QString& name, const StdFont& defaultValue) const;
    Picture ReadPicture(const QString& name) const; // none when missing

    // Without a default the value is always written.
    void WriteProperty(const QString& name, const Variant& value,
                       const std::optional<Variant>& defaultValue = std::nullopt);
    void WriteFont(const QString& name, const StdFont& font, const std::optional<StdFont>& defaultValue = std::nullopt);
    void WritePicture(const QString& name, const Picture& picture); // none is not written

    bool contains(const QString& name) const;
    // The stored names in the order written.
    QStringList names() const;
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QString name;
        Value value;
    };
    const Entry* find(const QString& name) const;
    void put(const QString& name, Value value);

    QList<Entry> m_entries;
};

} // namespace platform
