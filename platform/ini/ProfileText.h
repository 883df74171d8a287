#pragma once

#include "platform/ini/Profile.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::Profile {

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QString& line);
// The key of a "key=value" line, or nothing (a line without "=", or whose key is empty or a ";" comment).
std::optional<QString> keyOf(const QString& line);

// The lines of a profile file held as sections, so that many key changes are made on one reading of the file:
// each change finds its section and key by a lookup instead of a walk over every line. A change gives the key
// the same place and text that a write of that one key would; the lines the rules do not understand stay.
class ProfileText {
public:
    explicit ProfileText(const QStringList& lines);

    void apply(const KeyChanges& changes);
    // Whether any change altered the text.
    bool changed() const { return m_changed; }
    QStringList lines() const;

private:
    struct Line {
        QString text;
        bool removed = false;
    };
    // Where a key line is: among the section's lines as read, or among those added behind them.
    struct Place {
        bool added = false;
        int index = 0;
    };
    struct Section {
        QString header;
        std::vector<Line> body;
        // Keys added by the changes, in order: they stand before body[insertAt], after the section's last non-blank
        // line as it was when the first of the live ones was added.
        std::vector<Line> added;
        int insertAt = -1;
        int liveAdded = 0;
        // A section that the changes created, after a blank line when the text before it did not end in one.
        bool blankBefore = false;
        // The first line of each key (folded), once the section has been looked into.
        QHash<QString, Place> keys;
        bool keysIndexed = false;
    };

    void setKey(const KeyChanges::Change& change);
    void removeKeys(const KeyChanges::Change& change);
    Section* findSection(const QString& name);
    void indexKeys(Section& section) const;
    Line& lineAt(Section& section, Place place);
    bool endsInBlank() const;

    std::vector<Line> m_preamble;
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // the first section of each name (folded)
    bool m_changed = false;
};

} // namespace platform::Profile
