#include "settings.h"

#include "settingskeys.h"
#include "settingspath.h"

#include <QStringList>

#include <utility>

namespace {

using TItem = TSettings::Item;

QStringList EntryTexts(const QList<QPair<QString, QString>> &entries)
{
    QStringList texts;
    for (const auto &[key, value] : entries)
        texts << key + QLatin1Char('=') + value;
    return texts;
}

QVariant PlaceValue(const TIniFile &ini)
{
    const std::optional<Settings::TWindowPlace> place = Settings::ReadWindowPlace(ini);
    if (!place)
        return QString();
    return QVariantList{place->Normal, place->Maximized};
}

// Each setting's value as its typed reader gives it: a change of spelling that reads the same
// ("24" and " 24 ") is no change.
QVariant ValueOf(TItem item, const TIniFile &ini)
{
    using namespace Settings;
    switch (item) {
    case TItem::TimeFormat:
        return ReadTimeMode(ini);
    case TItem::SerialTransmit:
        return ReadSerialTransmit(ini);
    case TItem::TcpPort:
        return ReadTcpPortText(ini);
    case TItem::TcpHost:
        return ReadTcpHost(ini);
    case TItem::BroadcastWrite:
        return ReadBroadcastWrite(ini);
    case TItem::ComNumber:
        return ReadComNumber(ini);
    case TItem::DayViewShown:
        return ReadDayViewShown(ini);
    case TItem::Language:
        return ReadLanguage(ini);
    case TItem::Nodes:
        return EntryTexts(ReadNodeEntries(ini));
    case TItem::Sounds:
        return ReadSoundNames(ini);
    case TItem::WindowPlace:
        return PlaceValue(ini);
    case TItem::LastFolder:
        return ReadLastFolder(ini);
    case TItem::RecentFiles:
        return ReadRecentFiles(ini);
    case TItem::SiteName:
        return ReadSiteName(ini);
    }
    return {};
}

constexpr int ItemCount = int(TItem::SiteName) + 1;

} // namespace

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
        values.push_back(ValueOf(TItem(i), ini));
    const std::optional<std::vector<QVariant>> before = std::exchange(m_seen, values);
    // The first look has nothing to compare with. A slot that reads again finds m_seen current.
    if (!before)
        return;
    for (int i = 0; i < ItemCount; ++i)
        if ((*before)[i] != values[i])
            emit Changed(TItem(i));
}

TSettings &AppSettings()
{
    static TSettings settings;
    return settings;
}
