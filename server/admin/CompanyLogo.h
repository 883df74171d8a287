#pragma once

#include <QString>

namespace marlbeck {

// The copy of the company's logo in the data folder: "Company" plus the extension of the chosen picture's own
// file name (a logo at ".../My.Pictures/shop.bmp" is copied to "Company.bmp"), which the report header reads.
class CompanyLogo {
public:
    explicit CompanyLogo(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

    // The extension of the file name of `logoPath`, the dot included; empty when the name has none.
    static QString extension(const QString& logoPath);
    // Where the copy of `logoPath` goes; raises error 5 when its file name has no extension.
    QString copyPath(const QString& logoPath) const;
    // Copies the picture at `logoPath` to its copy path. Nothing is copied when both are the same file; an old
    // copy is replaced only once the new one is written whole. Raises 5 (no extension), 53 (no such file) or
    // 75 (the copy cannot be written), leaving an old copy as it was.
    void copy(const QString& logoPath) const;

private:
    QString m_dataFolder;
};

} // namespace marlbeck
