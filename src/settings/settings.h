#pragma once

// The settings of the process: one object on the settings file that every window and command
// reads and writes through, and that announces each setting whose value changed.
//
// Nothing is kept between calls but what was announced last: every Read() and Change() reads the
// file as it is on disk now (a few kilobytes), so a change another process made meanwhile (a
// second frame, orvel-cli) is what the next read gives, and frames running at once share what
// they write ("Recent", the window's place). The file stays a TIniFile: Big5, whole-file
// replacement, the keys, sections and defaults of settingskeys.h, read with its typed readers.
//
// Changed(item) is emitted once for each setting whose typed value differs from the one this
// object saw last, right after the read or the write that saw it: a write through this object
// announces at once, a change by another process at the next read of this process. A value
// written again unchanged announces nothing. A file that exists and cannot be read announces
// nothing (its reads give the defaults, as TIniFile's do, and writes are refused).
//
// Used on the thread of the windows only; a slot may read or write the settings again.

#include "inifile.h"
#include "settingskeys.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TSettings : public QObject
{
    Q_OBJECT
public:
    // What Changed names: a key, or a section read as a whole; one of each line of the list of
    // settingskeys.h, in its order.
    enum class Item {
#define ORVEL_SETTINGS_ITEM(name, ...) name,
        ORVEL_SETTINGS_KEYS(ORVEL_SETTINGS_ITEM) ORVEL_SETTINGS_GROUPS(ORVEL_SETTINGS_ITEM)
#undef ORVEL_SETTINGS_ITEM
    };
    Q_ENUM(Item)

    // On the file at fileName; empty: the settings file of SettingsFilePath(), formed anew at each
    // use (so ORVEL_SETTINGS is followed).
    explicit TSettings(const QString &fileName = QString(), QObject *parent = nullptr);

    QString FileName() const;
    // The file as it is now, to read with the typed readers of settingskeys.h.
    TIniFile Read();
    // One change of the file: write receives the file as it is now and makes its writes with the
    // typed writers; they go to disk together, replacing the file whole, or not at all. False
    // when write says false or the file cannot be written, with TIniFile's message in *error
    // ("Unable to write to <path>: <cause>"; empty for a value a writer refuses without one).
    [[nodiscard]] bool Change(const std::function<bool(TIniFile &)> &write, QString *error);

    // The item's value in the file as a change of it is told (the list's value of settingskeys.h).
    static QVariant Value(Item item, const TIniFile &ini);

signals:
    void Changed(TSettings::Item item);

private:
    void Announce(const TIniFile &ini);

    QString m_fileName;
    std::optional<std::vector<QVariant>> m_seen; // the values announced last, by Item
};

// The settings object of the process, on SettingsFilePath().
TSettings &AppSettings();
