/*
 * Decodes the hex blocks read from a station into dates, alarms and chime hours, and builds a
 * profile of a given year from them. DecodeStationBlocks brings its input to nine upper-case
 * blocks, then hands them to the decoders for their kinds; these append to one shared Problems
 * list and carry on with what they can read. DecodeStationImage feeds a profile's own image
 * through the same path. ProfileFromStation relies on the date checks done while decoding, so both
 * steps need the same year.
 */
#include "stationreading.h"

#include "frames/hexdigits.h"

#include <QCoreApplication>

#include <cctype>

namespace {

QString DatesListName(int code)
{
    return code == dtHoliday ? QCoreApplication::translate("StationReading", "休假日清單")
                             : QCoreApplication::translate("StationReading", "列舉日清單");
}

QString TimesListName(int code)
{
    return QCoreApplication::translate("StationReading", "%1定時時間").arg(DayTypeName(code));
}

QString AttributesListName(int code)
{
    return QCoreApplication::translate("StationReading", "%1定時屬性").arg(DayTypeName(code));
}

// Two decimal digits at position (as the stations write months, days, hours and minutes), or -1.
int Decimal(const QByteArray &text, int position)
{
    // Near the end of the text mid gives fewer than two characters, hence the size test. The digit
    // tests come before toInt because toInt would also take a sign or a blank, such as "+5"; the
    // uchar cast keeps isdigit from getting a negative value.
    const QByteArray digits = text.mid(position, 2);
    if (digits.size() != 2 || !std::isdigit(uchar(digits[0])) || !std::isdigit(uchar(digits[1])))
        return -1;
    return digits.toInt();
}

// The four-digit items of a list up to its terminator; a list without one gives every whole item
// and a problem.
QList<QByteArray> ListItems(const QByteArray &hex, const QString &name, QStringList &problems)
{
    QList<QByteArray> items;
    // Steps by whole items: "01011225FFFF" gives 0101 and 1225, whatever follows the terminator is
    // ignored, and a tail shorter than four digits is dropped. The comparison with BlockTerminator
    // needs upper-case text.
    for (qsizetype at = 0; at + 4 <= hex.size(); at += 4) {
        const QByteArray item = hex.mid(at, 4);
        if (item == BlockTerminator)
            return items;
        items << item;
    }
    problems << QCoreApplication::translate("StationReading",
                                            "%1 沒有結束記號 (FFFF); 讀入結束記號之前的 %2 筆")
                    .arg(name)
                    .arg(items.size());
    return items;
}

// Says the first of a list's unreadable items and how many more there are: a memory full of
// anything but a list (the room read whole, no terminator) is one problem, not hundreds.
class TBadItems
{
public:
    explicit TBadItems(QStringList &problems) : m_problems(problems) {}
    ~TBadItems()
    {
        // Runs when the decoder returns, once the count is final. The entry is found by index, not
        // by a kept reference, because the list may have grown and moved its strings since;
        // nothing may remove earlier entries meanwhile.
        if (m_more > 0)
            m_problems[m_first] += QCoreApplication::translate(
                "StationReading", " (同樣的還有 %n 筆)", nullptr, m_more);
    }
    // A copy would add the same count to the problem a second time.
    TBadItems(const TBadItems &) = delete;
    TBadItems &operator=(const TBadItems &) = delete;
    void Add(const QString &problem)
    {
        if (m_first < 0) {
            m_first = int(m_problems.size());
            m_problems << problem;
        } else {
            ++m_more;
        }
    }

private:
    QStringList &m_problems;
    int m_first = -1;
    int m_more = 0;
};

QList<TStationDate> DecodeDates(const QByteArray &hex, int code, int year, QStringList &problems)
{
    QList<TStationDate> dates;
    const QList<QByteArray> items = ListItems(hex, DatesListName(code), problems);
    // Two collectors, so that bad dates and repeated dates each get a first example and a count of
    // their own.
    TBadItems bad(problems), twice(problems);
    for (const QByteArray &item : items) {
        const TStationDate date{Decimal(item, 0), Decimal(item, 2)};
        // An unreadable half is -1 and fails here as well. 0229 passes only if the year is a leap
        // year.
        if (date.Month < 1 || date.Month > 12 || date.Day < 1 ||
            date.Day > DaysInMonth(year, date.Month)) {
            bad.Add(QCoreApplication::translate("StationReading",
                                                "%1的「%2」不是 %3 年的日期, 沒有讀入")
                        .arg(DatesListName(code), QString::fromLatin1(item))
                        .arg(year));
            continue;
        }
        if (dates.contains(date)) {
            twice.Add(QCoreApplication::translate("StationReading", "%1 有兩次 %2/%3")
                          .arg(DatesListName(code))
                          .arg(date.Month)
                          .arg(date.Day));
            continue;
        }
        dates << date;
    }
    return dates;
}

// The attribute bytes that go with count times: exactly count of them before the terminator. An
// attribute of FF (sound 127 with the relay) looks like half a terminator, so the terminator is
// looked for after the count first, and only then where it first appears.
QList<int> DecodeAttributes(const QByteArray &hex, int count, int code, QStringList &problems)
{
    qsizetype length = -1; // in attributes
    // With one alarm of attribute FF the block reads FFFFFF: the terminator is found at digit 2,
    // after one attribute. A search from the start would match at 0 and lose the alarm.
    if (hex.mid(2 * count, 4) == BlockTerminator) {
        length = count;
    } else {
        for (qsizetype at = 0; at + 4 <= hex.size() && length < 0; at += 2)
            if (hex.mid(at, 4) == BlockTerminator)
                length = at / 2;
    }
    if (length < 0) {
        problems << QCoreApplication::translate("StationReading", "%1 沒有結束記號 (FFFF)")
                        .arg(AttributesListName(code));
        length = hex.size() / 2;
    }
    if (length != count)
        problems << QCoreApplication::translate(
                        "StationReading", "%1有 %2 筆時間, 卻有 %3 筆屬性; 只讀入兩者都有的 %4 筆")
                        .arg(DayTypeName(code))
                        .arg(count)
                        .arg(length)
                        .arg(qMin<qsizetype>(count, length));
    QList<int> attributes;
    for (qsizetype k = 0; k < qMin<qsizetype>(count, length); ++k) {
        // An unreadable attribute becomes -1 instead of being skipped, so that position k still
        // belongs to time k.
        const std::optional<quint32> value = ParseHexDigits(hex.mid(2 * k, 2), 2);
        attributes << (value ? int(*value) : -1);
    }
    return attributes;
}

QList<TStationAlarm> DecodeAlarms(const QByteArray &times, const QByteArray &attributes, int code,
                                  QStringList &problems)
{
    // The times come first because their number tells DecodeAttributes where to expect its
    // terminator. It returns no more attributes than there are times, so items[k] below is in
    // range.
    const QList<QByteArray> items = ListItems(times, TimesListName(code), problems);
    const QList<int> attribute = DecodeAttributes(attributes, int(items.size()), code, problems);
    QList<TStationAlarm> alarms;
    TBadItems badAttribute(problems), badTime(problems);
    for (qsizetype k = 0; k < attribute.size(); ++k) {
        const int hour = Decimal(items[k], 0);
        const int minute = Decimal(items[k], 2);
        // Tested before the time, so an alarm with both halves bad is reported once.
        if (attribute[k] < 0) {
            badAttribute.Add(QCoreApplication::translate(
                                 "StationReading", "%1的第 %2 筆定時的屬性「%3」讀不懂, 沒有讀入")
                                 .arg(DayTypeName(code))
                                 .arg(k + 1)
                                 .arg(QString::fromLatin1(attributes.mid(2 * k, 2))));
            continue;
        }
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
            badTime.Add(QCoreApplication::translate("StationReading",
                                                    "%1的第 %2 筆定時「%3」不是時間, 沒有讀入")
                            .arg(DayTypeName(code))
                            .arg(k + 1)
                            .arg(QString::fromLatin1(items[k])));
            continue;
        }
        // 0x85 gives sound 5 with the relay on.
        alarms << TStationAlarm{hour, minute, attribute[k] & 0x7F, (attribute[k] & 0x80) != 0};
    }
    // Counted after the unreadable alarms are dropped, so those take up no place in the table.
    if (alarms.size() > AlarmsPerTable) {
        problems << QCoreApplication::translate(
                        "StationReading", "%1有 %2 筆定時, 一個表只有 %3 筆的位置; 後面的沒有讀入")
                        .arg(DayTypeName(code))
                        .arg(alarms.size())
                        .arg(AlarmsPerTable);
        alarms.resize(AlarmsPerTable);
    }
    return alarms;
}

// The chime block: exactly its six hex digits, else nothing.
std::optional<TChimeHours> DecodeChime(const QByteArray &hex, QStringList &problems)
{
    const std::optional<quint32> value = ParseHexDigits(hex, ChimeHourCount / 4);
    if (!value) {
        problems << (hex.isEmpty() ? QCoreApplication::translate(
                                         "StationReading", "整點報時的區塊是空的, 報時沒有讀入")
                                   : QCoreApplication::translate(
                                         "StationReading", "整點報時的區塊「%1」讀不懂, 沒有讀入")
                                         .arg(QString::fromLatin1(hex.left(16))));
        return std::nullopt;
    }
    TChimeHours chime{};
    // Reverses EncodeChimeHours: bit h is hour h, so 0x1100 means chimes at 8 and 12.
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        chime[hour] = (*value >> hour) & 1;
    return chime;
}

} // namespace

TStationProgramme DecodeStationBlocks(const QList<QByteArray> &blocks, int year)
{
    TStationProgramme held;
    QList<QByteArray> hex;
    // Missing blocks are filled in as empty text, so the fixed indexes below are valid however few
    // blocks came; extra ones are ignored.
    for (int k = 0; k < StationBlockCount; ++k) {
        if (k < blocks.size()) {
            hex << blocks[k].toUpper();
        } else {
            hex << QByteArray();
            held.Problems << QCoreApplication::translate("StationReading", "區塊 %1 沒有讀到")
                                 .arg(QString::fromLatin1(HexDigits(BlockAddresses[k], 4)));
        }
    }
    // A block not answered at all is named above already.
    if (blocks.size() > 0) {
        const std::optional<TChimeHours> chime = DecodeChime(hex[0], held.Problems);
        // An unreadable block leaves all hours off, which looks the same as a station with no
        // chimes; ChimeRead tells them apart.
        held.Chime = chime.value_or(TChimeHours{});
        held.ChimeRead = chime.has_value();
    } else {
        held.ChimeRead = false;
    }
    held.Holidays = DecodeDates(hex[1], dtHoliday, year, held.Problems);
    held.Listed = DecodeDates(hex[2], dtCustom, year, held.Problems);
    for (const TStationDate &date : held.Listed)
        if (held.Holidays.contains(date))
            held.Problems << QCoreApplication::translate(
                                 "StationReading",
                                 "%1/%2 同時在休假日清單與列舉日清單; 當作休假日讀入")
                                 .arg(date.Month)
                                 .arg(date.Day);
    // Done after the problems are written, since that loop needs the dates still listed. From here
    // on no date is in both lists.
    held.Listed.removeIf([&](const TStationDate &date) { return held.Holidays.contains(date); });
    for (int code = 0; code < DayTypeCount; ++code)
        held.Alarms[code] = DecodeAlarms(hex[3 + code], hex[6 + code], code, held.Problems);
    return held;
}

TStationProgramme DecodeStationImage(const StationImage &image, int year)
{
    QList<QByteArray> blocks;
    for (const ImageBlock &block : image)
        blocks << block.WrittenData();
    return DecodeStationBlocks(blocks, year);
}

std::optional<Profile> ProfileFromStation(const TStationProgramme &held, int year, QString *error)
{
    std::optional<Profile> profile = NewProfile(year, error);
    if (!profile)
        return std::nullopt;
    // Clears whatever NewProfile put into the plan, so that the day types come from the station
    // alone.
    for (const TDayPlan::Entry &entry : profile->Plan.Entries()) {
        profile->Plan.SetDayType(entry.Column, entry.Row, dtWork);
        profile->Plan.SetCaption(entry.Column, entry.Row, QString());
    }
    // Does not check the date itself; DecodeDates has dropped those the year does not have.
    const auto mark = [&](const QList<TStationDate> &dates, int code) {
        for (const TStationDate &date : dates) {
            const TSlot slot = SlotOfDate(year, date.Month, date.Day);
            profile->Plan.SetDayType(slot.Column, slot.Row, code);
        }
    };
    mark(held.Holidays, dtHoliday);
    mark(held.Listed, dtCustom);
    for (int code = 0; code < DayTypeCount; ++code) {
        profile->Alarms[code].fill(TAlarm{});
        for (qsizetype k = 0; k < held.Alarms[code].size() && k < AlarmsPerTable; ++k) {
            const TStationAlarm &alarm = held.Alarms[code][k];
            // Alarms are numbered from 1 without gaps. The station's lists carry no table numbers,
            // so alarms sent from places 2 and 5 come back as 1 and 2.
            profile->SetAlarm(code, int(k) + 1,
                              TAlarm{true, FormatAlarmTime(alarm.Hour, alarm.Minute), alarm.Sound,
                                     alarm.Relay, QString()});
        }
    }
    // With ChimeRead false this switches all hours off; a caller that must tell the difference has
    // to look at that flag.
    profile->SetChimeHours(held.Chime);
    return profile;
}

QString StationKeepsNoTextsNote()
{
    return QCoreApplication::translate(
        "StationReading", "站台不存備註、定時說明與音效名稱: 讀回的計劃檔裡這些都是空的。");
}
