#include "timestatus.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

QHash<QString, QString> KeyValues(const QString &text, QChar separator)
{
    QHash<QString, QString> values;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(separator);
        if (at > 0)
            values.insert(line.left(at).trimmed(), line.mid(at + 1).trimmed());
    }
    return values;
}

// Runs a program with times in UTC and messages in English; false with the reason when it cannot
// be started, hangs or fails.
bool RunCommand(const QString &program, const QStringList &arguments, QString *output,
                QString *reason)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const QString call = (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (!process.waitForStarted(3000)) {
        *reason = QCoreApplication::translate("TTimeStatus", "無法執行 %1: %2")
                      .arg(call, process.errorString());
        return false;
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        *reason = QCoreApplication::translate("TTimeStatus", "%1 沒有回應").arg(call);
        return false;
    }
    *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (said.isEmpty()) // w32tm tells a stopped service on its standard output
            said = output->trimmed();
        *reason = QCoreApplication::translate("TTimeStatus", "%1 失敗: %2")
                      .arg(call, said.section(QLatin1Char('\n'), 0, 0));
        return false;
    }
    return true;
}

// The system's status: the one function that differs between the systems.
TTimeStatus QuerySystemTimeStatus()
{
    QString output, reason;
#ifdef Q_OS_WIN
    if (!RunCommand(QStringLiteral("w32tm"), {"/query", "/status"}, &output, &reason))
        return {TTimeStatus::Sync::Unknown, {}, {}, {}, {}, reason};
    return ParseW32tmStatus(output);
#else
    TTimeStatus status;
    if (RunCommand(QStringLiteral("timedatectl"), {"show"}, &output, &reason)) {
        QString timesync, ignored;
        // Only systemd-timesyncd answers this; with chrony it fails, which is no fault.
        if (RunCommand(QStringLiteral("timedatectl"), {"show-timesync"}, &timesync, &ignored))
            output += QLatin1Char('\n') + timesync;
        status = ParseTimedatectl(output);
    } else {
        status.Reason = reason;
    }
    QString chrony, chronyReason;
    if (RunCommand(QStringLiteral("chronyc"), {"-c", "tracking"}, &chrony, &chronyReason))
        ParseChronyTracking(chrony, &status);
    return status;
#endif
}

class TSystemTimeSource : public ITimeSource
{
public:
    TTimeStatus Query() override { return QuerySystemTimeStatus(); }
};

// A file standing in for the output of `timedatectl show`, which is a few hundred bytes.
constexpr qint64 MaxStatusFileSize = 1024 * 1024;

class TFileTimeSource : public ITimeSource
{
public:
    explicit TFileTimeSource(QString path) : m_path(std::move(path)) {}
    TTimeStatus Query() override
    {
        // Read like every other input: a pipe or device there is refused at once, never waited on
        // or read without end.
        QByteArray data;
        QString error;
        if (!ReadRegularFile(m_path, MaxStatusFileSize,
                             QCoreApplication::translate("TTimeStatus", "時間狀態檔"), &data,
                             &error)) {
            TTimeStatus status;
            status.Reason =
                QCoreApplication::translate("TTimeStatus", "無法讀取 %1: %2").arg(m_path, error);
            return status;
        }
        return ParseTimedatectl(QString::fromUtf8(data));
    }

private:
    QString m_path;
};

} // namespace

TTimeStatus ParseTimedatectl(const QString &text)
{
    const QHash<QString, QString> values = KeyValues(text, QLatin1Char('='));
    TTimeStatus status;
    const QString synchronised = values.value(QStringLiteral("NTPSynchronized"));
    if (synchronised == QLatin1String("yes"))
        status.State = TTimeStatus::Sync::Synchronised;
    else if (synchronised == QLatin1String("no"))
        status.State = TTimeStatus::Sync::NotSynchronised;
    else
        status.Reason =
            QCoreApplication::translate("TTimeStatus", "系統沒有說明時鐘是否經過網路對時");
    const QString ntp = values.value(QStringLiteral("NTP"));
    if (ntp == QLatin1String("yes") || ntp == QLatin1String("no"))
        status.NtpEnabled = ntp == QLatin1String("yes");
    const QString server = values.value(QStringLiteral("ServerName"));
    const QString address = values.value(QStringLiteral("ServerAddress"));
    status.Source = server.isEmpty() || address.isEmpty() || server == address
                        ? server + address
                        : QStringLiteral("%1 (%2)").arg(server, address);
    // When the answer of the last exchange with the server arrived (else when the server got it).
    const QString message = values.value(QStringLiteral("NTPMessage"));
    for (const char *key : {"DestinationTimestamp", "ReceiveTimestamp"}) {
        const QRegularExpression stamp(
            QStringLiteral(R"(%1=\w+ (\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d))").arg(QLatin1String(key)));
        const QRegularExpressionMatch match = stamp.match(message);
        // The commands ran with TZ=UTC: the text is UTC.
        const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
        const QTime time = QTime::fromString(match.captured(2), Qt::ISODate);
        if (match.hasMatch() && date.isValid() && time.isValid()) {
            status.LastSync = QDateTime(date, time, Qt::UTC);
            break;
        }
    }
    return status;
}

void ParseChronyTracking(const QString &text, TTimeStatus *status)
{
    // Reference ID, name or address, stratum, reference time (UTC seconds), ..., leap status.
    const QStringList fields = text.trimmed().split(QLatin1Char(','));
    if (fields.size() < 14)
        return;
    const bool unsynchronised = fields[13].trimmed() == QLatin1String("Not synchronised");
    if (status->State == TTimeStatus::Sync::Unknown) {
        status->State =
            unsynchronised ? TTimeStatus::Sync::NotSynchronised : TTimeStatus::Sync::Synchronised;
        status->Reason.clear();
    }
    if (status->Source.isEmpty() && !unsynchronised)
        status->Source = fields[1];
    bool ok = false;
    const double seconds = fields[3].toDouble(&ok);
    if (ok && seconds > 0 && !status->LastSync.isValid())
        status->LastSync = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

namespace {

// One line of `w32tm /query /status`: its label and value, split at the first colon (the Chinese
// editions write a full-width one).
struct TW32tmLine
{
    QString Label, Value;
};

std::vector<TW32tmLine> W32tmLines(const QString &text)
{
    std::vector<TW32tmLine> lines;
    static const QRegularExpression colon(QStringLiteral("[:\uFF1A]"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(colon);
        if (at > 0)
            lines.push_back({line.left(at).trimmed(), line.mid(at + 1).trimmed()});
    }
    return lines;
}

// The value of the line whose label is one of the names (English, Traditional and Simplified
// Chinese). Where no label is known, w32tm's own order tells: it prints the same nine lines in
// every language, the leap indicator first, the last synchronisation seventh, the source eighth.
std::optional<QString> W32tmValue(const std::vector<TW32tmLine> &lines,
                                  std::initializer_list<const char16_t *> names, size_t place)
{
    for (const TW32tmLine &line : lines)
        for (const char16_t *name : names)
            if (line.Label.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0)
                return line.Value;
    if (lines.size() == 9)
        return lines[place].Value;
    return std::nullopt;
}

bool Unspecified(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("unspecified") || value == u"未指定";
}

} // namespace

TTimeStatus ParseW32tmStatus(const QString &text)
{
    const std::vector<TW32tmLine> lines = W32tmLines(text);
    TTimeStatus status;
    const std::optional<QString> source = W32tmValue(lines, {u"Source", u"來源", u"来源"}, 7);
    if (!source) {
        status.Reason = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (status.Reason.isEmpty())
            status.Reason = QCoreApplication::translate("TTimeStatus", "w32tm 沒有說明時間來源");
        return status;
    }
    const QString last =
        W32tmValue(lines,
                   {u"Last Successful Sync Time", u"上次成功同步處理時間", u"上次成功同步时间"}, 6)
            .value_or(QString());
    const QString leap = W32tmValue(lines, {u"Leap Indicator", u"躍進式指示器", u"闰秒指示符"}, 0)
                             .value_or(QString());
    // The local clock as its own source, or a leap indicator of 3, is no network time. Windows
    // names these sources in English in every language.
    const bool local = source->contains(QLatin1String("Local CMOS Clock")) ||
                       source->contains(QLatin1String("Free-running System Clock"));
    const bool alarm = leap.startsWith(QLatin1Char('3'));
    status.State = local || alarm || Unspecified(last) ? TTimeStatus::Sync::NotSynchronised
                                                       : TTimeStatus::Sync::Synchronised;
    status.NtpEnabled = !local;
    status.Source = local ? QString() : source->section(QLatin1Char(','), 0, 0);
    if (!Unspecified(last))
        status.LastSyncText = last;
    return status;
}

std::unique_ptr<ITimeSource> SystemTimeSource()
{
    const QString fake = qEnvironmentVariable("ORVEL_TIME_STATUS");
    if (!fake.isEmpty())
        return std::make_unique<TFileTimeSource>(fake);
    return std::make_unique<TSystemTimeSource>();
}

QString TimeStatusText(const TTimeStatus &status)
{
    const QString unknown = QCoreApplication::translate("TTimeStatus", "不明");
    QString state = status.State == TTimeStatus::Sync::Synchronised
                        ? QCoreApplication::translate("TTimeStatus", "已同步")
                    : status.State == TTimeStatus::Sync::NotSynchronised
                        ? QCoreApplication::translate("TTimeStatus", "未同步")
                        : QCoreApplication::translate("TTimeStatus", "無法得知");
    QStringList lines;
    lines << QCoreApplication::translate("TTimeStatus", "這台電腦的時鐘: %1").arg(state);
    lines << QCoreApplication::translate("TTimeStatus", "網路對時服務: %1")
                 .arg(!status.NtpEnabled   ? unknown
                      : *status.NtpEnabled ? QCoreApplication::translate("TTimeStatus", "已開啟")
                                           : QCoreApplication::translate("TTimeStatus", "已關閉"));
    lines << QCoreApplication::translate("TTimeStatus", "時間來源: %1")
                 .arg(status.Source.isEmpty() ? unknown : status.Source);
    const QString last =
        status.LastSync.isValid()
            ? status.LastSync.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
            : status.LastSyncText;
    lines << QCoreApplication::translate("TTimeStatus", "上次對時: %1")
                 .arg(last.isEmpty() ? unknown : last);
    if (!status.Reason.isEmpty())
        lines << QCoreApplication::translate("TTimeStatus", "原因: %1").arg(status.Reason);
    return lines.join(QLatin1Char('\n'));
}
