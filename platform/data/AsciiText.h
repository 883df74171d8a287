#pragma once

// Plain-ASCII text compared as the criteria compare texts (letter case ignored), straight on the stored bytes.
// For texts of ASCII characters only, these give exactly what the comparison of the decoded strings gives.

#include <QByteArray>
#include <QString>

#include <cstring>

namespace platform::ascii {

inline bool isAscii(const char* p, int n)
{
    for (int k = 0; k < n; ++k)
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return false;
    return true;
}

inline unsigned char fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : static_cast<unsigned char>(c);
}

// The order of two texts ignoring letter case: the first character that differs, else the shorter first.
inline int compareNoCase(const char* a, int an, const char* b, int bn)
{
    const int n = an < bn ? an : bn;
    for (int k = 0; k < n; ++k) {
        const int d = int(fold(a[k])) - int(fold(b[k]));
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return an == bn ? 0 : (an < bn ? -1 : 1);
}

// A LIKE pattern (* or % for any run of characters, every other character itself) against the whole text,
// ignoring letter case.
inline bool like(const char* p, int pn, const char* s, int sn)
{
    auto wild = [](char c) { return c == '*' || c == '%'; };
    int pi = 0, si = 0, star = -1, resume = 0;
    while (si < sn) {
        if (pi < pn && wild(p[pi])) {
            star = pi++;
            resume = si;
        } else if (pi < pn && fold(p[pi]) == fold(s[si])) {
            ++pi;
            ++si;
        } else if (star >= 0) {
            pi = star + 1;
            si = ++resume;
        } else {
            return false;
        }
    }
    while (pi < pn && wild(p[pi]))
        ++pi;
    return pi == pn;
}

// Whether the text holds `needle` anywhere, ignoring letter case; the needle's letters are given in lower case.
// The same answer as like() gives for the pattern of the needle between two runs of wildcards.
inline bool containsNoCase(const char* needle, int nn, const char* s, int sn)
{
    if (nn == 0)
        return true;
    const auto first = static_cast<unsigned char>(needle[0]);
    for (int k = 0; k + nn <= sn; ++k) {
        if (fold(s[k]) != first)
            continue;
        int j = 1;
        while (j < nn && fold(s[k + j]) == static_cast<unsigned char>(needle[j]))
            ++j;
        if (j == nn)
            return true;
    }
    return false;
}

// The text's bytes when every character is ASCII; nothing otherwise.
inline bool toAscii(const QString& text, QByteArray& out)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    out = text.toLatin1();
    return true;
}

} // namespace platform::ascii
