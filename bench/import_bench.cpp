// Importing a whole year's government office calendar CSV into an open profile and showing the
// preview: reading the file (Big5), working out the changes and painting the preview dialog with
// its list. Once with the usual file (a few holidays and make-up days change) and once with a
// file that changes every date of the year (the longest list). Target: under 50 ms.

#include "editor/calendarimportdialog.h"
#include "files/big5.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A year of rows as the government publishes it; everyDate gives every row a remark of its own.
QByteArray GovernmentCsv(int year, bool everyDate)
{
    static const QString weekdays = QStringLiteral("日一二三四五六");
    QString text = QStringLiteral("西元日期,星期,是否放假,備註\r\n");
    for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
        const int weekday = date.dayOfWeek() % 7;
        bool off = weekday == 0 || weekday == 6;
        QString remark;
        if (everyDate) {
            remark = QStringLiteral("校園活動第%1天").arg(date.dayOfYear());
        } else if (date.day() == 1 && date.month() % 3 == 1) {
            off = true;
            remark = QStringLiteral("調整放假");
        } else if (weekday == 6 && date.day() <= 7 && date.month() % 4 == 2) {
            off = false;
            remark = QStringLiteral("補行上班");
        }
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(date.toString(QStringLiteral("yyyyMMdd")), weekdays.mid(weekday, 1),
                         off ? QStringLiteral("2") : QStringLiteral("0"), remark);
    }
    QByteArray bytes;
    QString error;
    if (!EncodeBig5(text, &bytes, &error))
        qFatal("no Big5: %s", qPrintable(error));
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ORVEL_SETTINGS", dir.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    const Profile profile = *NewProfile(2026);
    for (const bool everyDate : {false, true}) {
        const QString path = dir.filePath(QStringLiteral("calendar.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(GovernmentCsv(2026, everyDate)) < 0)
            return 1;
        file.close();
        constexpr int Rounds = 30;
        std::vector<double> times;
        int changes = 0;
        for (int i = 0; i <= Rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            TCalendarImportDialog dialog(ReadCalendarSource(path, profile.Year), profile, path);
            dialog.show();
            dialog.grab(); // paints the dialog and its list as the screen would
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            changes = dialog.ChangeTable()->model()->rowCount();
            if (i > 0) // the first round warms the fonts and the codec
                times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        std::printf("import of a year's calendar CSV with its preview, %d changes: median %.1f ms, "
                    "slowest %.1f ms (target under 50 ms)\n",
                    changes, times[times.size() / 2], times.back());
    }
    return 0;
}
