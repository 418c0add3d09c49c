/*
 * Turns a profile into XML and puts it on disk in the form TReader takes back. Texts are checked
 * before the first element is written, so a character XML cannot hold is refused with nothing sent
 * to the device. The functions that take a path first build the document in memory through
 * CheckedDocument, and the target is written only once its kind, the texts and the size have
 * passed. Only after a successful write do the two saving functions set the title from the path
 * and clear Modified. Failures return false, with the message going through Fail.
 */
#include "profilefile.h"

#include "files/safefile.h"
#include "files/systemcause.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QXmlStreamWriter>

namespace {

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// XML 1.0 cannot carry most control characters, not even as character references: a file
// holding one would not read back. Such a text is refused before anything is written.
bool IsXmlChar(char32_t c)
{
    // The gaps are the surrogates (U+D800 to U+DFFF) and U+FFFE and U+FFFF; below U+0020 only tab,
    // line feed and carriage return pass.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The first character of text that XML cannot hold; a lone surrogate counts as U+FFFD.
std::optional<char32_t> FirstBadChar(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A full pair stands for U+10000 to U+10FFFF, all of which XML allows, so both units are
        // skipped unchecked. A high surrogate at the very end of the text fails the bounds test
        // and falls through as a lone one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return char32_t(0xFFFD);
        if (!IsXmlChar(c.unicode()))
            return c.unicode();
    }
    return std::nullopt;
}

QString BadCharMessage(const QString &what, char32_t c)
{
    // The code is padded to four hex digits: 0x1 is shown as U+0001.
    return QCoreApplication::translate("TProfileFile", "%1含有字元 U+%2, 計劃檔無法儲存這個字元。")
        .arg(what)
        .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Returns the message for the first bad text, captions before alarms, or an empty string when all
// can be stored. Only free text is looked at; the rest of the document is made from numbers and
// True/False.
QString CheckTexts(const Profile &profile)
{
    for (const auto &entry : profile.Plan.Entries()) {
        if (auto c = FirstBadChar(entry.Record->Caption))
            return BadCharMessage(QCoreApplication::translate("TProfileFile", "%1月%2日的備註")
                                      .arg(entry.Record->Month)
                                      .arg(entry.Record->Day),
                                  *c);
    }
    for (int code = 0; code < DayTypeCount; ++code) {
        for (int number = 1; number <= AlarmsPerTable; ++number) {
            const TAlarm &alarm = profile.Alarm(code, number);
            if (auto c = FirstBadChar(alarm.Text))
                return BadCharMessage(
                    QCoreApplication::translate("TProfileFile", "%1 第 %2 個鈴的文字")
                        .arg(DayTypeName(code))
                        .arg(number),
                    *c);
            if (auto c = FirstBadChar(alarm.Time))
                return BadCharMessage(
                    QCoreApplication::translate("TProfileFile", "%1 第 %2 個鈴的時間")
                        .arg(DayTypeName(code))
                        .arg(number),
                    *c);
        }
    }
    return {};
}

// Element text keeps a carriage return only as a character reference: a parser turns a raw one
// into a line feed. The writer escapes it in attributes but not in text, so text goes piecewise.
void WriteText(QXmlStreamWriter &xml, const QString &text)
{
    // Each "\r" lies between two pieces, so "a\rb" becomes a&#13;b, and a leading "\r" leaves an
    // empty first piece but still gets its reference. The reader's scanner does not count
    // character references towards its bound.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!pieces[i].isEmpty())
            xml.writeCharacters(pieces[i]);
    }
}

void WriteTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(ProfileNamespaceUri, name);
    WriteText(xml, text);
    xml.writeEndElement();
}

void WriteElements(const Profile &profile, QXmlStreamWriter &xml)
{
    const QString &ns = ProfileNamespaceUri;
    // Declared before the first start tag, so it lands on KAVRO and the children need no prefix.
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, QStringLiteral("KAVRO"));

    xml.writeStartElement(ns, QStringLiteral("DESCRIPTION"));
    // An empty element takes attributes until the next write and needs no end call: the
    // writeEndElement below closes DESCRIPTION, not YEAR.
    xml.writeEmptyElement(ns, QStringLiteral("YEAR"));
    xml.writeAttribute(QStringLiteral("Value"), QString::number(profile.Year));
    xml.writeEndElement();

    // Written even when no hour chimes: the reader clears all its hours on meeting HOURLY and then
    // sets one for each CHIME.
    xml.writeStartElement(ns, QStringLiteral("HOURLY"));
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        if (profile.ChimeHour(hour))
            xml.writeTextElement(ns, QStringLiteral("CHIME"), QString::number(hour));
    xml.writeEndElement();

    xml.writeStartElement(ns, QStringLiteral("DAILY"));
    for (int code = 0; code < DayTypeCount; ++code) {
        xml.writeStartElement(ns, QStringLiteral("TYPE"));
        xml.writeAttribute(QStringLiteral("Value"), QString::number(code));
        // ALARM carries no number; the reader counts the children of TYPE. Inactive alarms must
        // therefore be written too, in order: leaving out number 3 would make number 4 read back
        // as 3.
        for (int number = 1; number <= AlarmsPerTable; ++number) {
            const TAlarm &alarm = profile.Alarm(code, number);
            xml.writeStartElement(ns, QStringLiteral("ALARM"));
            xml.writeAttribute(QStringLiteral("Active"), BoolText(alarm.Active));
            xml.writeAttribute(QStringLiteral("Sound"), QString::number(alarm.Sound));
            xml.writeAttribute(QStringLiteral("Relay"), BoolText(alarm.Relay));
            xml.writeAttribute(QStringLiteral("Text"), alarm.Text);
            WriteText(xml, alarm.Time);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // The reader refuses the whole file if a CALENDAR lacks MONTH, DATE, Week, TYPE or COORD. The
    // record's year is not written, as the reader gives every date the year from DESCRIPTION.
    for (const auto &entry : profile.Plan.Entries()) {
        const TDateStamp &record = *entry.Record;
        xml.writeStartElement(ns, QStringLiteral("CALENDAR"));
        xml.writeTextElement(ns, QStringLiteral("MONTH"), QString::number(record.Month));
        xml.writeStartElement(ns, QStringLiteral("DATE"));
        xml.writeAttribute(QStringLiteral("Week"), QString::number(record.DayOfWeek));
        xml.writeCharacters(QString::number(record.Day));
        xml.writeEndElement();
        // A missing CAPTION reads back as an empty one.
        if (!record.Caption.isEmpty())
            WriteTextElement(xml, QStringLiteral("CAPTION"), record.Caption);
        xml.writeTextElement(ns, QStringLiteral("TYPE"), QString::number(record.DayType));
        xml.writeEmptyElement(ns, QStringLiteral("COORD"));
        xml.writeAttribute(QStringLiteral("X"), QString::number(entry.Column));
        xml.writeAttribute(QStringLiteral("Y"), QString::number(entry.Row));
        xml.writeEndElement();
    }

    xml.writeEndElement();
}

// Lets a caller report and return false in one statement; error may be null, and the message is
// then dropped.
bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

// The device must be open for writing. If a write fails midway, it may already hold part of the
// document.
bool WriteProfile(const Profile &profile, QIODevice &device, QString *error)
{
    const QString bad = CheckTexts(profile);
    if (!bad.isEmpty())
        return Fail(error, bad);
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    WriteElements(profile, xml);
    xml.writeEndDocument();
    // The writer remembers a failed write, so asking once at the end covers every call above.
    if (xml.hasError())
        return Fail(error, device.errorString().isEmpty()
                               ? QCoreApplication::translate("TProfileFile", "計劃檔無法寫入。")
                               : SystemCauseText(device.errorString()));
    return true;
}

namespace {

// The document WriteProfileFile would write to path, after every check it makes.
bool CheckedDocument(const Profile &profile, const QString &path, QByteArray *document,
                     QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString kind = NonRegularKind(path);
    if (!kind.isEmpty())
        return Fail(error, QCoreApplication::translate(
                               "TProfileFile", "無法寫入 %1: 它是%2, 計劃檔只能寫入一般檔案。")
                               .arg(shown, KindName(kind)));
    // The buffer writes straight into document, so its size can be checked below without closing
    // the buffer. The caller may use document only when this returns true.
    QBuffer buffer(document);
    buffer.open(QIODevice::WriteOnly);
    QString cause;
    if (!WriteProfile(profile, buffer, &cause))
        return Fail(
            error,
            QCoreApplication::translate("TProfileFile", "無法寫入 %1: %2").arg(shown, cause));
    // The same bound as the reader's: a document of exactly MaxProfileFileSize bytes still passes.
    if (document->size() > MaxProfileFileSize)
        return Fail(error, QCoreApplication::translate(
                               "TProfileFile", "無法寫入 %1: 計劃檔會有 %2 位元組, 而大於 %3 MB "
                                               "的計劃檔無法再讀回。請縮短備註。")
                               .arg(shown)
                               .arg(document->size())
                               .arg(MaxProfileFileSize / (1024 * 1024)));
    return true;
}

} // namespace

// Makes the checks of a save and discards the document. The write itself can still fail later.
bool CheckProfileFile(const Profile &profile, const QString &path, QString *error)
{
    QByteArray document;
    return CheckedDocument(profile, path, &document, error);
}

// If the checks fail, existed is left as the caller set it, since only CreateNewFile is handed it.
bool CreateProfileFile(Profile &profile, const QString &path, QString *error, bool *existed)
{
    QByteArray document;
    if (!CheckedDocument(profile, path, &document, error))
        return false;
    QString cause;
    if (!CreateNewFile(path, document, &cause, existed))
        return Fail(error, QCoreApplication::translate("TProfileFile", "無法寫入 %1: %2")
                               .arg(QDir::toNativeSeparators(path), cause));
    // Reached only once the file is written, so a failed save leaves the profile's title and
    // Modified as they were.
    profile.Title = TitleFromPath(path);
    profile.Modified = false;
    return true;
}

// Differs from CreateProfileFile in handing the finished bytes to ReplaceFile, and so has no
// existed to report.
bool WriteProfileFile(Profile &profile, const QString &path, QString *error)
{
    QByteArray document;
    if (!CheckedDocument(profile, path, &document, error))
        return false;
    QString cause;
    if (!ReplaceFile(path, document, &cause))
        return Fail(error, QCoreApplication::translate("TProfileFile", "無法寫入 %1: %2")
                               .arg(QDir::toNativeSeparators(path), cause));
    profile.Title = TitleFromPath(path);
    profile.Modified = false;
    return true;
}
