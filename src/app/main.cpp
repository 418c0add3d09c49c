#include "profile/profile.h"

#include <QApplication>
#include <QDate>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto profile = NewProfile(QDate::currentDate().year());
    const TDayTypeCounts counts = CountDayTypes(profile->Plan);
    QLabel label(QStringLiteral("ORVEL\n%1 年: 工作日 %2 天, 休假日 %3 天")
                     .arg(profile->Year)
                     .arg(counts.Work)
                     .arg(counts.Holiday));
    label.setAlignment(Qt::AlignCenter);
    label.resize(320, 120);
    label.show();
    return app.exec();
}
