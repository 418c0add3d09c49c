/*
 * Opens the settings file afresh for each read or change, turns each listed item into a QVariant
 * and signals those that differ from the values remembered at the last look. A change first
 * announces what others wrote, then runs the caller's writes as one update, and announces again
 * from the same TIniFile once they are on disk.
 */
#include "settings.h"

#include "settingskeys.h"
#include "settingspath.h"

#include <QStringList>

#include <utility>

namespace {

using TItem = TSettings::Item;

// How many items the list names.
#define ORVEL_SETTINGS_COUNT(name, ...) +1
// Each line of the two lists expands to +1, so 15 keys and 4 groups give 19. The enum is built
// from the same lists in the same order, so casting 0 to 18 to an Item meets each one once.
constexpr int ItemCount =
    0 ORVEL_SETTINGS_KEYS(ORVEL_SETTINGS_COUNT) ORVEL_SETTINGS_GROUPS(ORVEL_SETTINGS_COUNT);
#undef ORVEL_SETTINGS_COUNT

} // namespace

QVariant TSettings::Value(Item item, const TIniFile &ini)
{
    using namespace Settings;
    // The value expressions pasted into the cases name ini and the readers unqualified, so the
    // parameter must keep its name.
    switch (item) {
#define ORVEL_SETTINGS_KEY_VALUE(name, section, key, fallback, value)                              \
    case TItem::name:                                                                              \
        return QVariant::fromValue(value);
#define ORVEL_SETTINGS_GROUP_VALUE(name, value)                                                    \
    case TItem::name:                                                                              \
        return QVariant::fromValue(value);
        ORVEL_SETTINGS_KEYS(ORVEL_SETTINGS_KEY_VALUE)
        ORVEL_SETTINGS_GROUPS(ORVEL_SETTINGS_GROUP_VALUE)
#undef ORVEL_SETTINGS_KEY_VALUE
#undef ORVEL_SETTINGS_GROUP_VALUE
    }
    return {};
}

TSettings::TSettings(const QString &fileName, QObject *parent)
    : QObject(parent), m_fileName(fileName)
{
}

QString TSettings::FileName() const
{
    return m_fileName.isEmpty() ? SettingsFilePath() : m_fileName;
}

TIniFile TSettings::Read()
{
    TIniFile ini(FileName());
    Announce(ini);
    return ini;
}

bool TSettings::Change(const std::function<bool(TIniFile &)> &write, QString *error)
{
    TIniFile ini = Read();
    ini.BeginUpdate();
    const bool written = write(ini);
    if (!written)
        ini.CancelUpdate();
    if (!written || !ini.EndUpdate()) {
        if (error)
            *error = ini.ErrorString();
        return false;
    }
    Announce(ini);
    return true;
}

void TSettings::Announce(const TIniFile &ini)
{
    // Values read as defaults from a file that could not be read say nothing of the file.
    if (!ini.ReadError().isEmpty())
        return;
    std::vector<QVariant> values;
    values.reserve(ItemCount);
    for (int i = 0; i < ItemCount; ++i)
        values.push_back(Value(TItem(i), ini));
    const std::optional<std::vector<QVariant>> before = std::exchange(m_seen, values);
    // The first look has nothing to compare with. A slot that reads again finds m_seen current.
    if (!before)
        return;
    // Works on the local copies, since a slot that reads or writes again replaces m_seen in the
    // middle of this loop.
    for (int i = 0; i < ItemCount; ++i)
        if ((*before)[i] != values[i])
            emit Changed(TItem(i));
}

TSettings &AppSettings()
{
    static TSettings settings;
    return settings;
}
