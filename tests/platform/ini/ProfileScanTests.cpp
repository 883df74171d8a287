/*
 * Holds the reading side of the profile functions to a second, simpler reader. modelValue reads
 * the whole file and applies the rules line by line, and the tests compare getString with it over
 * a set of awkward files, for every pairing of the listed sections and keys. Another test moves
 * the same lines step by step across the 65536-byte mark, and the last checks the list readSection
 * gives. A change to the rules has to be made in modelValue too, or the comparisons fail.
 */
#include "platform/ini/Profile.h"

#include "platform/runtime/Text.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using platform::Profile::getString;
using platform::Profile::readSection;

namespace {

// The profile rules read the plain way, line by line: the model the byte scanner must agree with.
QString modelValue(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return defaultValue.trimmed();
    QString text = platform::fromAnsi(f.readAll());
    // The pair is replaced before the lone carriage return, so a CR LF counts as one break, while
    // CR CR LF counts as two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    bool inSection = false;
    for (const QString& line : text.split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith('[')) {
            // Only the first section of the name is read. With [A], [B] and then [a] in a file, a
            // key found only under [a] gives the default.
            if (inSection)
                break;
            // Text after the bracket is ignored, so "[A]x" is section A; without a closing bracket
            // the rest of the line is the name. The name is trimmed but the section asked for is
            // not, so " Status " matches nothing.
            const int close = t.indexOf(']');
            inSection =
                (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        // A line without an equals sign gets an empty name and is skipped, as is "=nokey"; an
        // empty key is therefore never found.
        const QString name = eq < 0 ? QString() : line.left(eq).trimmed();
        if (!inSection || name.isEmpty() || name.startsWith(';') || name.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first equals sign divides the line: "k=[not a section]=x" has the value "[not a
        // section]=x".
        QString v = line.mid(eq + 1).trimmed();
        // Quotes go after the trimming, so blanks inside them stay. The length check keeps a
        // single quote mark from counting as a pair.
        if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return defaultValue.trimmed();
}

// Files that stress the profile rules; the scan must read every one of them exactly as the profile reader does.
const QByteArray kFiles[] = {
    "[Status]\r\n1=|2|a||\r\n2 = |3|b|| \r\n[1]\r\n1=|P|x|\r\nTotal=\r\n",
    "junk before any section\r\nk=outside\r\n; comment\r\n[A]\r\n;k=commented\r\nno "
    "equals\r\n=nokey\r\nk=v\r\nK=second\r\n",
    "  [ Status ]  \r\n 1 =\"  quoted  \"\r\n2='x'\r\n3=\"unbalanced\r\n4=\"\"\r\n[A]x\r\nk=1\r\n",
    "[A]\r\nk=first\r\n[B]\r\nk=b\r\n[a]\r\nk=second section of the same name\r\nz=only here\r\n",
    "[A\r\nk=unclosed section\r\n[B] trailing text\r\nk=[not a section]=x\r\n[\r\nk=empty name\r\n",
    "[A]\rk=lone cr\r[B]\nk=lf\n[C]\r\r\nk=cr cr lf\r\n\n\r[D]\r\nk=after blanks",
    "[A]\r\nk=\xa0\xa0nbsp\xa0\r\nx=\x80\x8a\x9f \xe9t\xe9\r\n[\xc9T\xc9]\r\nk=accented "
    "section\r\n[Caf\xe9]\r\nk=caf\xe9\r\n",
    "[1]\r\n1=" + QByteArray(400, 'd') + "|tail\r\n  [2]\r\n1=indented\r\n\t[3]\r\n1=tabbed\r\n",
    "",
    "[A]\r\n",
};
const QString kSections[] = {"Status",
                             "status",
                             " Status ",
                             "A",
                             "a",
                             "B",
                             "C",
                             "D",
                             "",
                             "1",
                             "2",
                             "3",
                             QString::fromLatin1("\xe9t\xe9"),
                             QString::fromLatin1("caf\xc9"),
                             "Nowhere",
                             "A]x"};
const QString kKeys[] = {"1", "2", "3", "4", "k", "K", "x", "z", "Total", ";k", "", "no equals", "missing"};

} // namespace

TEST(ProfileScan, ReadsEveryValueAsTheProfileRulesDo)
{
    testing_support::ProgramFolder folder;
    const QString file = folder.file("Data/scan.ini");
    for (const QByteArray& text : kFiles) {
        folder.write("Data/scan.ini", text);
        for (const QString& section : kSections)
            for (const QString& key : kKeys) {
                // The buffer of 0 sets no limit here: the model never shortens, and one file holds
                // a value of over 400 characters.
                EXPECT_EQ(getString(file, section, key, "  dflt ", 0), modelValue(file, section, key, "  dflt "))
                    << "[" << section.toStdString() << "] " << key.toStdString() << " in " << text.toStdString();
            }
    }
    EXPECT_EQ(getString(folder.file("Data/none.ini"), "A", "k", " d ", 0), "d");
}

TEST(ProfileScan, ALargeFileReadsTheSameWhereverItsLinesFall)
{
    // The scan reads a large file in parts: put section lines, key lines and line breaks across every offset
    // around the end of the first part.
    testing_support::ProgramFolder folder;
    const QString file = folder.file("Data/scan.ini");
    const QByteArray tail = "\r\n[Status]\r\n1=|2|near the edge|\r\n2=\"quoted\"\r\n[1]\r\nTotal=3.5\r\n1=|P|x|\r\n";
    // The padding ends between 40 bytes before the mark and 47 bytes after it, in steps of 3.
    for (int shift = 0; shift < 90; shift += 3) {
        QByteArray text = "[Pad]\r\n";
        while (text.size() < 65536 - 40 + shift)
            text += "k=" + QByteArray(60, 'p') + "\r\n";
        // This may cut the last padding line anywhere; the line break that opens the tail ends it,
        // so [Status] still starts a line.
        text.truncate(65536 - 40 + shift);
        folder.write("Data/scan.ini", text + tail);
        for (const auto& [section, key] : {std::pair<QString, QString>{"Status", "1"},
                                           {"Status", "2"},
                                           {"1", "Total"},
                                           {"1", "1"},
                                           {"Pad", "k"},
                                           {"1", "2"},
                                           {"Nowhere", "1"}}) {
            EXPECT_EQ(getString(file, section, key, "d", 0), modelValue(file, section, key, "d"))
                << shift << " " << key.toStdString();
        }
        EXPECT_EQ(readSection(file, "1").size(), 2) << shift;
    }
}

TEST(ProfileScan, ASectionListsItsKeysInFileOrder)
{
    testing_support::ProgramFolder folder;
    const QString file = folder.file("Data/scan.ini");
    folder.write("Data/scan.ini",
                 "[A]\r\nk=first\r\n; note\r\n 2 = \"two\" \r\nK=again\r\n[B]\r\nk=b\r\n[a]\r\nx=no\r\n");
    // A key written twice is listed twice, each with its own spelling, unlike a lookup, which
    // stops at the first. Comments are left out, names and values are trimmed and unquoted, and
    // the later [a] adds nothing.
    const QList<std::pair<QString, QString>> expected = {{"k", "first"}, {"2", "two"}, {"K", "again"}};
    EXPECT_EQ(readSection(file, "a"), expected);
    EXPECT_TRUE(readSection(file, "Nowhere").isEmpty());
    EXPECT_TRUE(readSection(folder.file("Data/none.ini"), "A").isEmpty());
}
