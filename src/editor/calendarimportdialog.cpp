#include "calendarimportdialog.h"

#include "dialogs.h"
#include "profileedits.h"

#include "settings/settingskeys.h"
#include "settings/settingspath.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString RemarkText(const QString &remark)
{
    return remark.isEmpty() ? TCalendarImportDialog::tr("(無)") : remark;
}

} // namespace

TCalendarImportDialog::TCalendarImportDialog(TCalendarSource source, const Profile &profile,
                                             const QString &path, QWidget *parent)
    : QDialog(parent), m_source(std::move(source)), m_profile(profile)
{
    setObjectName(QStringLiteral("CalendarImportDialog"));
    setWindowTitle(tr("匯入行事曆"));
    auto *layout = new QVBoxLayout(this);
    auto *file = new QLabel(tr("檔案:%1").arg(QFileInfo(path).fileName()), this);
    file->setToolTip(QDir::toNativeSeparators(path));
    layout->addWidget(file);
    m_format = new QLabel(this);
    layout->addWidget(m_format);

    // Only an iCalendar file leaves the day type to the user.
    auto *choice = new QWidget(this);
    auto *choiceLayout = new QHBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(new QLabel(tr("事件匯入為:"), choice));
    m_holiday = new QRadioButton(DayTypeName(dtHoliday), choice);
    m_listed = new QRadioButton(DayTypeName(dtCustom), choice);
    m_holiday->setChecked(true);
    choiceLayout->addWidget(m_holiday);
    choiceLayout->addWidget(m_listed);
    choiceLayout->addStretch(1);
    choice->setVisible(m_source.Format == TCalendarFormat::ICalendar);
    layout->addWidget(choice);
    connect(m_holiday, &QRadioButton::toggled, this, &TCalendarImportDialog::Refresh);

    m_counts = new QLabel(this);
    m_counts->setWordWrap(true);
    layout->addWidget(m_counts);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("ChangeTable"));
    m_table->setHorizontalHeaderLabels({tr("日期"), tr("星期"), tr("類型"), tr("說明文字")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    m_notes = new QPlainTextEdit(this);
    m_notes->setReadOnly(true);
    m_notes->setMaximumHeight(90);
    layout->addWidget(m_notes);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(tr("確定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // Enter must not apply an import the user has not looked at twice: Cancel is the default.
    m_ok->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Refresh();
    resize(620, 520);
}

void TCalendarImportDialog::Refresh()
{
    TImportOptions options;
    options.EventType = m_listed->isChecked() ? dtCustom : dtHoliday;
    m_import = PreviewCalendarImport(m_source, m_profile, options);
    QStringList summary = ImportSummaryLines(m_import);
    m_format->setText(summary.value(0));
    m_counts->setText(m_import.Ok() ? summary.value(1) : m_import.Error);
    m_notes->setPlainText(summary.mid(2).join(QLatin1Char('\n')));
    m_notes->setVisible(summary.size() > 2);
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(int(m_import.Changes.size()));
    const QString arrow = QStringLiteral(" → ");
    int row = 0;
    for (const TPlanChange &change : m_import.Changes) {
        const QString oldType = change.OldType < 0 ? tr("(無)") : DayTypeName(change.OldType);
        const QStringList cells = {change.Date.toString(Qt::ISODate), WeekdayName(change.Date),
                                   oldType + arrow + DayTypeName(change.NewType),
                                   RemarkText(change.OldRemark) + arrow +
                                       RemarkText(change.NewRemark)};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem *item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            item->setText(cells[column]);
        }
        ++row;
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setUpdatesEnabled(true);
    m_ok->setEnabled(m_import.Ok() && !m_import.Changes.empty());
}

bool ImportCalendar(QWidget *parent, TProfileEdits *edits, const QString &title)
{
    const QString path = Dialogs().OpenFileName(
        parent, TCalendarImportDialog::tr("匯入行事曆"),
        Settings::ReadLastFolder(TIniFile(SettingsFilePath())),
        TCalendarImportDialog::tr("行事曆 (*.csv *.ics *.txt);;所有檔案 (*)"));
    if (path.isEmpty())
        return false;
    Profile &profile = edits->profile();
    TCalendarSource source = ReadCalendarSource(path, profile.Year);
    // A refused source is told at once; the preview is only for a source that can be applied.
    const TCalendarImport first = PreviewCalendarImport(source, profile);
    if (!first.Ok()) {
        Dialogs().Error(parent, title, first.Error);
        return false;
    }
    TCalendarImportDialog dialog(std::move(source), profile, path, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Import().Changes.empty())
        return false;
    const TCalendarImport &import = dialog.Import();
    QString error;
    const bool done = edits->EditPlan(
        ImportCommandName(),
        [&import](Profile &target, QString *message) {
            return ApplyCalendarImport(target, import, message);
        },
        &error);
    if (!done)
        Dialogs().Error(parent, title, error);
    return done;
}
