#pragma once

// The file types a file dialog offers, and the suffix of a file saved through one.
//
// A dialog's filter is "NAME (*.xml)" and "所有檔案 (...)": plain patterns, as every platform's
// dialog reads them. Windows' own dialog takes a pattern literally (it would add
// ".[xX][mM][lL]" to a name typed without a suffix) and matches any letter case; Qt's own dialog
// (Linux) matches any letter case too, so B.XML is listed under "*.xml" everywhere.

#include <QString>
#include <QStringList>

// "NAME (*.a *.b);;所有檔案 (ALL)" for the suffixes given (without their dot), ALL being
// AllFilesPattern().
QString FileFilter(const QString &name, const QStringList &suffixes);

// The pattern of every file: "*.*" on Windows (its dialogs' own words), "*" elsewhere, where
// "*.*" would hide the names without a dot.
QString AllFilesPattern();

// The path of a file to save: as it is when its name has a suffix ("abc.xml", "abc.XML",
// "abc.txt"), else with ".suffix" added ("abc" and "abc." are "abc.xml"). Empty stays empty.
QString WithSuffix(const QString &path, const QString &suffix);
