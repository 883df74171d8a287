/*
 * Applies a batch of key changes to the lines of a profile file in memory and gives the new lines
 * back. The constructor splits the lines into a preamble and sections, each with its original body
 * and a separate list of added keys. Changes are then made in order by marking lines as removed,
 * rewriting them in place or adding to that list, and lines() joins the parts again in file order.
 * Lines are never erased from these lists, so the positions held in a section's key index stay
 * valid from one change to the next.
 */
#include "platform/ini/ProfileText.h"

namespace platform::Profile {

namespace {

// The form under which sections and keys are indexed. Inserts and lookups must both use it, or
// names that differ only in case would no longer match.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

} // namespace

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    // The first closing bracket ends the name and the rest of the line is ignored: in "[abc] x" it
    // stands at 4, so three characters from position 1 are taken. An unclosed "[abc" also gives
    // abc.
    const int end = t.indexOf(']');
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyOf(const QString& line)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QString k = line.left(eq).trimmed();
    // A header with an equals sign would pass this test, so callers separate headers with
    // sectionOf first.
    if (k.isEmpty() || k.startsWith(';'))
        return std::nullopt;
    return k;
}

KeyChanges& KeyChanges::set(const QString& section, const QString& key, const std::optional<QString>& value)
{
    Change change{Change::Set, section, key, value, {}};
    // Each break character is replaced on its own, so a CR LF pair becomes two blanks.
    if (change.value)
        change.value->replace('\r', ' ').replace('\n', ' ');
    m_changes.append(std::move(change));
    return *this;
}

KeyChanges& KeyChanges::removeKeys(const QString& section, std::function<bool(const QString& key)> which)
{
    m_changes.append(Change{Change::RemoveKeys, section, QString(), std::nullopt, std::move(which)});
    return *this;
}

ProfileText::ProfileText(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (const auto name = sectionOf(line)) {
            // The rules act on the first section of a name.
            if (!m_sectionIndex.contains(folded(*name)))
                m_sectionIndex.insert(folded(*name), int(m_sections.size()));
            // A repeated name still gets its own entry, so its lines are written back, while the
            // index stays on the first. The -1 means that no place for added keys has been chosen
            // yet.
            m_sections.push_back(Section{line, {}, {}, -1, 0, false, {}, false});
        } else if (m_sections.empty()) {
            m_preamble.push_back(Line{line});
        } else {
            m_sections.back().body.push_back(Line{line});
        }
    }
}

void ProfileText::apply(const KeyChanges& changes)
{
    for (const KeyChanges::Change& change : changes.changes()) {
        if (change.kind == KeyChanges::Change::Set)
            setKey(change);
        else
            removeKeys(change);
    }
}

// Null when the name is unknown. The pointer leads into m_sections, so use it before another
// section is appended.
ProfileText::Section* ProfileText::findSection(const QString& name)
{
    const auto it = m_sectionIndex.constFind(folded(name));
    if (it == m_sectionIndex.constEnd())
        return nullptr;
    Section& section = m_sections[size_t(*it)];
    indexKeys(section);
    return &section;
}

void ProfileText::indexKeys(Section& section) const
{
    if (section.keysIndexed)
        return;
    // Indexing happens once, before any line of the section is changed. It does not look at the
    // removed marks, so a second run would bring removed keys back; setKey and removeKeys keep the
    // index current instead.
    section.keysIndexed = true;
    for (int i = 0; i < int(section.body.size()); ++i)
        if (const auto key = keyOf(section.body[size_t(i)].text); key && !section.keys.contains(folded(*key)))
            section.keys.insert(folded(*key), Place{false, i});
}

ProfileText::Line& ProfileText::lineAt(Section& section, Place place)
{
    return place.added ? section.added[size_t(place.index)] : section.body[size_t(place.index)];
}

bool ProfileText::endsInBlank() const
{
    // The last live line of lines[from, to), if any.
    auto lastLive = [](const std::vector<Line>& lines, size_t from, size_t to) -> const Line* {
        for (size_t i = to; i > from; --i)
            if (!lines[i - 1].removed)
                return &lines[i - 1];
        return nullptr;
    };
    if (!m_sections.empty()) {
        // The last section's lines in the order they are written: those before the added keys, the added keys,
        // the rest; its header when it has none.
        const Section& s = m_sections.back();
        const size_t at = s.insertAt < 0 ? s.body.size() : size_t(s.insertAt);
        const Line* l = lastLive(s.body, at, s.body.size());
        if (!l)
            l = lastLive(s.added, 0, s.added.size());
        if (!l)
            l = lastLive(s.body, 0, at);
        return l && isBlank(l->text);
    }
    // Without any live line the answer is true, so the first section of an empty file gets no
    // blank line above it.
    const Line* l = lastLive(m_preamble, 0, m_preamble.size());
    return !l || isBlank(l->text);
}

void ProfileText::setKey(const KeyChanges::Change& change)
{
    Section* section = findSection(change.section);
    const QString newLine = change.value ? change.key + '=' + *change.value : QString();
    if (!section) {
        if (!change.value)
            return;
        // Asked before the new section is appended, because endsInBlank looks at the last section.
        const bool blankBefore = !endsInBlank();
        m_sectionIndex.insert(folded(change.section), int(m_sections.size()));
        m_sections.push_back(Section{'[' + change.section + ']', {}, {}, 0, 0, blankBefore, {}, false});
        section = &m_sections.back();
    }
    const auto found = section->keys.constFind(folded(change.key));
    if (found != section->keys.constEnd()) {
        Line& line = lineAt(*section, *found);
        if (change.value) {
            // Setting a key to the text it already has is no change, so writeKeys can leave the
            // file alone.
            m_changed = m_changed || line.text != newLine;
            line.text = newLine;
        } else {
            line.removed = true;
            section->liveAdded -= found->added ? 1 : 0;
            m_changed = true;
            // The next line of that key, if any, is now the one the rules find.
            const Place gone = *found;
            section->keys.remove(folded(change.key));
            auto rest = [&](const std::vector<Line>& lines, bool added, int from) {
                for (int i = from; i < int(lines.size()); ++i)
                    if (const auto k = keyOf(lines[size_t(i)].text);
                        !lines[size_t(i)].removed && k && folded(*k) == folded(change.key)) {
                        section->keys.insert(folded(change.key), Place{added, i});
                        return true;
                    }
                return false;
            };
            // With "a=1" and "a=2" in the body, removing a marks the first line and moves the
            // index to the second, which a further removal then finds.
            if (gone.added)
                rest(section->added, true, gone.index + 1);
            else if (!rest(section->body, false, gone.index + 1))
                rest(section->added, true, 0);
        }
        return;
    }
    if (!change.value)
        return;
    if (section->liveAdded == 0) {
        // After the section's last non-blank line; once keys are added, after the last of them.
        int at = int(section->body.size());
        // With a body of "x=1" and two blank lines, at goes from 3 to 1, so the new key lands
        // above the blanks. Once no added line is live the place can be chosen afresh, as nothing
        // visible moves.
        while (at > 0 && (section->body[size_t(at - 1)].removed || isBlank(section->body[size_t(at - 1)].text)))
            --at;
        section->insertAt = at;
    }
    section->keys.insert(folded(change.key), Place{true, int(section->added.size())});
    section->added.push_back(Line{newLine});
    ++section->liveAdded;
    m_changed = true;
}

void ProfileText::removeKeys(const KeyChanges::Change& change)
{
    Section* section = findSection(change.section);
    if (!section)
        return;
    for (std::vector<Line>* lines : {&section->body, &section->added})
        for (Line& line : *lines) {
            // Walks the lines rather than the index, so repeated keys go too, where setKey removes
            // one line at a time.
            const auto key = line.removed ? std::nullopt : keyOf(line.text);
            if (!key || (change.which && !change.which(*key)))
                continue;
            line.removed = true;
            section->liveAdded -= lines == &section->added ? 1 : 0;
            section->keys.remove(folded(*key));
            m_changed = true;
        }
}

QStringList ProfileText::lines() const
{
    QStringList out;
    auto write = [&](const std::vector<Line>& lines, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!lines[i].removed)
                out << lines[i].text;
    };
    write(m_preamble, 0, m_preamble.size());
    for (const Section& s : m_sections) {
        if (s.blankBefore)
            out << QString();
        out << s.header;
        const size_t at = s.insertAt < 0 ? s.body.size() : size_t(s.insertAt);
        write(s.body, 0, at);
        write(s.added, 0, s.added.size());
        write(s.body, at, s.body.size());
    }
    return out;
}

} // namespace platform::Profile
