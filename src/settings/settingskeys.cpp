/*
 * Translates between the text in the settings file and the typed values the program uses. Single
 * keys go through small helpers that take section, name and default from a TKey; station list,
 * sound names and recent files are replaced as whole sections, and the window's place is written
 * as five keys in one update. Readers turn odd or missing text into a usable value or an empty
 * result, and the change announcements compare what they return. Writers that open an update of
 * their own may run inside a caller's, whose EndUpdate then does the saving.
 */
#include "settingskeys.h"

namespace Settings {

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

QString ReadText(const TIniFile &ini, const TKey &key)
{
    return ini.ReadString(S(key.Section), S(key.Name), S(key.Default));
}

// The default is kept as text and converted here: a missing or unparsable "SerialTransmit" gives 1
// from "1".
int ReadInt(const TIniFile &ini, const TKey &key)
{
    return ini.ReadInteger(S(key.Section), S(key.Name), S(key.Default).toInt());
}

bool WriteText(TIniFile &ini, const TKey &key, const QString &value)
{
    return ini.WriteString(S(key.Section), S(key.Name), value);
}

// Erasing comes first, as keys missing from entries would otherwise stay in the file. After the
// first failure the remaining writes are skipped, and the cancel also drops whatever an enclosing
// update has gathered.
bool ReplaceSection(TIniFile &ini, const QString &section,
                    const QList<QPair<QString, QString>> &entries)
{
    // One write of the file: the section is never left half replaced.
    ini.BeginUpdate();
    bool ok = !ini.SectionExists(section) || ini.EraseSection(section);
    for (const auto &[key, value] : entries)
        ok = ok && ini.WriteString(section, key, value);
    if (!ok) {
        ini.CancelUpdate();
        return false;
    }
    return ini.EndUpdate();
}

} // namespace

int ReadTimeMode(const TIniFile &ini)
{
    // A missing key takes the default "24" and gives 0, but a key present with an empty value
    // gives 1.
    return ReadText(ini, TimeFormat) == QLatin1String("24") ? 0 : 1;
}

bool WriteTimeMode(TIniFile &ini, int mode)
{
    return WriteText(ini, TimeFormat, mode == 0 ? QStringLiteral("24") : QStringLiteral("12"));
}

bool ReadSerialTransmit(const TIniFile &ini)
{
    // Any number but 0 means serial, and so does text that is no number, through the default 1.
    return ReadInt(ini, SerialTransmit) != 0;
}

bool WriteSerialTransmit(TIniFile &ini, bool serial)
{
    return ini.WriteBool(S(SerialTransmit.Section), S(SerialTransmit.Name), serial);
}

QString ReadTcpPortText(const TIniFile &ini)
{
    return ReadText(ini, TcpPort);
}

bool WriteTcpPort(TIniFile &ini, int port)
{
    return ini.WriteInteger(S(TcpPort.Section), S(TcpPort.Name), port);
}

QString ReadTcpHost(const TIniFile &ini)
{
    // TIniFile drops blanks outside the quotes; this trim also removes those that stood inside
    // them.
    return ReadText(ini, TcpHost).trimmed();
}

bool WriteTcpHost(TIniFile &ini, const QString &host)
{
    return WriteText(ini, TcpHost, host.trimmed());
}

bool ReadBroadcastWrite(const TIniFile &ini)
{
    // Unknown text falls to the side of the default: "yes" or an empty value reads as off here,
    // but as on in ReadRtsDirection, which tests for "0" instead.
    return ReadText(ini, BroadcastWrite).trimmed() == QLatin1String("1");
}

bool WriteBroadcastWrite(TIniFile &ini, bool on)
{
    return WriteText(ini, BroadcastWrite, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ReadRtsDirection(const TIniFile &ini)
{
    return ReadText(ini, RtsDirection).trimmed() != QLatin1String("0");
}

bool WriteRtsDirection(TIniFile &ini, bool byRts)
{
    return WriteText(ini, RtsDirection, byRts ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ReadChangedOnly(const TIniFile &ini)
{
    return ReadText(ini, ChangedOnly).trimmed() == QLatin1String("1");
}

bool WriteChangedOnly(TIniFile &ini, bool on)
{
    return WriteText(ini, ChangedOnly, on ? QStringLiteral("1") : QStringLiteral("0"));
}

int ReadComNumber(const TIniFile &ini)
{
    return ReadInt(ini, ComNumber);
}

bool WriteComNumber(TIniFile &ini, int number)
{
    return ini.WriteInteger(S(ComNumber.Section), S(ComNumber.Name), number);
}

QString ReadPortName(const TIniFile &ini)
{
    return ReadText(ini, PortName).trimmed();
}

bool WritePortName(TIniFile &ini, const QString &device)
{
    return WriteText(ini, PortName, device.trimmed());
}

QStringList ReadNodeLines(const TIniFile &ini)
{
    return ini.ReadSectionValues(S(NodesSection));
}

QList<QPair<QString, QString>> ReadNodeEntries(const TIniFile &ini)
{
    return ini.ReadSectionEntries(S(NodesSection));
}

QStringList ReadNodeTexts(const TIniFile &ini)
{
    QStringList texts;
    for (const auto &[key, value] : ReadNodeEntries(ini))
        texts << key + QLatin1Char('=') + value;
    return texts;
}

bool WriteNodes(TIniFile &ini, const QList<QPair<QString, QString>> &nodes)
{
    return ReplaceSection(ini, S(NodesSection), nodes);
}

QStringList ReadSoundNames(const TIniFile &ini)
{
    return ini.ReadSection(S(ToneSection));
}

bool WriteSoundNames(TIniFile &ini, const QStringList &names)
{
    QList<QPair<QString, QString>> entries;
    // The old values must be gathered before ReplaceSection erases the section; a name not yet
    // there gets an empty value.
    for (const QString &name : names)
        entries.append({name, ini.ReadString(S(ToneSection), name, QString())});
    return ReplaceSection(ini, S(ToneSection), entries);
}

std::optional<TWindowPlace> ReadWindowPlace(const TIniFile &ini)
{
    const QString section = S(WindowSection);
    int values[4];
    const char *names[4] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Read as text, not with ReadInteger, whose default could not be told from a stored
        // number. A missing key gives an empty text, which toInt rejects.
        values[i] = ini.ReadString(section, S(names[i]), QString()).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the size is checked: Left and Top may be negative, as on a screen to the left of the
    // main one.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    TWindowPlace place;
    place.Normal = QRect(values[0], values[1], values[2], values[3]);
    // Unlike the four numbers, a missing "Maximized" does not discard the place; it counts as not
    // maximised.
    place.Maximized = ini.ReadInteger(section, QStringLiteral("Maximized"), 0) != 0;
    return place;
}

// A missing place and a damaged one both become an empty text, so going from one to the other
// announces no change.
QVariant WindowPlaceValue(const TIniFile &ini)
{
    const std::optional<TWindowPlace> place = ReadWindowPlace(ini);
    if (!place)
        return QString();
    return QVariantList{place->Normal, place->Maximized};
}

bool WriteWindowPlace(TIniFile &ini, const TWindowPlace &place)
{
    const QString section = S(WindowSection);
    ini.BeginUpdate();
    bool ok = ini.WriteInteger(section, QStringLiteral("Left"), place.Normal.x()) &&
              ini.WriteInteger(section, QStringLiteral("Top"), place.Normal.y()) &&
              ini.WriteInteger(section, QStringLiteral("Width"), place.Normal.width()) &&
              ini.WriteInteger(section, QStringLiteral("Height"), place.Normal.height()) &&
              ini.WriteBool(section, QStringLiteral("Maximized"), place.Maximized);
    if (!ok) {
        ini.CancelUpdate();
        return false;
    }
    return ini.EndUpdate();
}

QString ReadLastFolder(const TIniFile &ini)
{
    return ReadText(ini, LastFolder);
}

bool WriteLastFolder(TIniFile &ini, const QString &folder)
{
    // A folder whose name Big5 cannot hold is simply not remembered: the dialogs then start where
    // they would without it.
    QByteArray bytes;
    QString ignored;
    // The encoding is only a test and its bytes are dropped. True is returned so that the other
    // writes of the same change still go ahead; the folder remembered earlier stays in the file,
    // and an empty folder does not clear it.
    if (folder.isEmpty() || !EncodeBig5(folder, &bytes, &ignored))
        return true;
    return WriteText(ini, LastFolder, folder);
}

bool ReadDayViewShown(const TIniFile &ini)
{
    return ReadText(ini, DayViewShown).trimmed() != QLatin1String("0");
}

bool WriteDayViewShown(TIniFile &ini, bool shown)
{
    return WriteText(ini, DayViewShown, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<int> ReadDayViewWidth(const TIniFile &ini, bool small)
{
    bool ok = false;
    // The default is empty, so a missing key fails in toInt like any other non-number. "320" gives
    // 320 and "0" gives 0, while "-5" gives nothing; that leaves -1 free to stand for no width in
    // the key list.
    const int width = ReadText(ini, small ? DayViewSmall : DayViewLarge).trimmed().toInt(&ok);
    if (!ok || width < 0)
        return std::nullopt;
    return width;
}

bool WriteDayViewWidth(TIniFile &ini, bool small, int width)
{
    // A negative width is stored as 0, hidden, because the reader would take it for never chosen.
    return WriteText(ini, small ? DayViewSmall : DayViewLarge, QString::number(qMax(0, width)));
}

QString ReadLanguage(const TIniFile &ini)
{
    const QString value = ReadText(ini, Language).trimmed();
    // The comparison is exact, so "EN" reads as Chinese.
    return value == EnglishLanguage ? EnglishLanguage : ChineseLanguage;
}

bool WriteLanguage(TIniFile &ini, const QString &language)
{
    // Inside TSettings::Change, passing this false on drops the other writes of that change too.
    if (language != EnglishLanguage && language != ChineseLanguage)
        return false;
    return WriteText(ini, Language, language);
}

QString ReadSiteName(const TIniFile &ini)
{
    return ReadText(ini, SiteName).simplified();
}

bool WriteSiteName(TIniFile &ini, const QString &name)
{
    // Line breaks and runs of blanks become single blanks, which keeps the value on one line of
    // the file.
    return WriteText(ini, SiteName, name.simplified());
}

namespace {

QString RecentKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

QStringList ReadRecentFiles(const TIniFile &ini)
{
    QStringList files;
    for (int i = 0; i < MaxRecentFiles; ++i) {
        const QString file = ini.ReadString(S(RecentSection), RecentKey(i), QString());
        // A gap does not end the list: with "File2" missing, "File3" follows "File1". Paths
        // differing only in letter case count as different.
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

bool WriteRecentFiles(TIniFile &ini, const QStringList &files)
{
    QList<QPair<QString, QString>> entries;
    for (const QString &file : files) {
        QByteArray bytes;
        QString ignored;
        if (entries.size() == MaxRecentFiles)
            break;
        // Numbering follows the paths kept, not those given: if the second of three cannot be
        // encoded, the others become "File1" and "File2". The limit counts the same way, so a
        // later path can fill the place of a skipped one.
        if (!file.isEmpty() && EncodeBig5(file, &bytes, &ignored))
            entries.append({RecentKey(int(entries.size())), file});
    }
    return ReplaceSection(ini, S(RecentSection), entries);
}

} // namespace Settings
