/*
 * Keeps named settings in one list, each entry holding a plain value, a font or a picture. A write
 * that equals the default given removes the entry, and a read of an absent name hands back the
 * reader's default, so both sides must pass the same one. Names match without regard to case.
 */
#include "platform/ui/PropertyBag.h"

#include "platform/runtime/Error.h"

namespace platform {

namespace {
// The stored value equals the default when both are of one kind and the runtime compares them equal; an
// empty default and a stored 0 are not the same setting.
bool sameSetting(const Variant& a, const Variant& b)
{
    if (a.isEmpty() || b.isEmpty() || a.isNull() || b.isNull())
        return a.type() == b.type();
    // Text never equals a number here: "5" is stored even when the default is 5.
    if (a.isString() != b.isString())
        return false;
    return a == b;
}
} // namespace

const PropertyBag::Entry* PropertyBag::find(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void PropertyBag::put(const QString& name, Value value)
{
    for (Entry& e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the entry keeps its position and the spelling it was first
            // stored under.
            e.value = std::move(value);
            return;
        }
    m_entries.append({name, std::move(value)});
}

Variant PropertyBag::ReadProperty(const QString& name, const Variant& defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    if (const auto* v = std::get_if<Variant>(&e->value))
        return *v;
    // The name is present but holds a font or picture; the default only covers absent names.
    Error::raise(ErrNo::TypeMismatch);
}

StdFont PropertyBag::ReadFont(const QString& name, const StdFont& defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    if (const auto* f = std::get_if<StdFont>(&e->value))
        return *f;
    Error::raise(ErrNo::TypeMismatch);
}

Picture PropertyBag::ReadPicture(const QString& name) const
{
    const Entry* e = find(name);
    if (!e)
        return {};
    if (const auto* p = std::get_if<Picture>(&e->value))
        return *p;
    Error::raise(ErrNo::TypeMismatch);
}

void PropertyBag::WriteProperty(const QString& name, const Variant& value, const std::optional<Variant>& defaultValue)
{
    if (defaultValue && sameSetting(value, *defaultValue)) {
        // An earlier value has to go, or reads would still find it: with 20 stored and a default
        // of 10, writing 10 drops the 20.
        m_entries.removeIf([&](const Entry& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
        return;
    }
    put(name, value);
}

void PropertyBag::WriteFont(const QString& name, const StdFont& font, const std::optional<StdFont>& defaultValue)
{
    if (defaultValue && font == *defaultValue) {
        m_entries.removeIf([&](const Entry& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
        return;
    }
    put(name, font);
}

void PropertyBag::WritePicture(const QString& name, const Picture& picture)
{
    // No picture is kept as no entry, which ReadPicture turns back into an empty picture.
    if (picture.isNone()) {
        m_entries.removeIf([&](const Entry& e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
        return;
    }
    put(name, picture);
}

bool PropertyBag::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.name;
    return out;
}

} // namespace platform
