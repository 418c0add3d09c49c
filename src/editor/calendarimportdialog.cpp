#include "calendarimportdialog.h"

#include "dialogs.h"
#include "document/profileedits.h"
#include "filefilter.h"

#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString RemarkText(const QString &remark)
{
    return remark.isEmpty() ? TCalendarImportDialog::tr("(無)") : remark;
}

} // namespace

// The changes as a table model: a whole year of them is listed without an item per cell, and
// only the rows in view are ever painted.
class TPlanChangeModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetChanges(const std::vector<TPlanChange> *changes)
    {
        beginResetModel();
        m_changes = changes;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !m_changes ? 0 : int(m_changes->size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 4; }
    void SetWarningIcon(const QIcon &icon) { m_warning = icon; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TPlanChange &change = (*m_changes)[size_t(index.row())];
        if (role != Qt::DisplayRole)
            return OverwriteMark(change, index.column(), role);
        const QString arrow = QStringLiteral(" → ");
        switch (index.column()) {
        case 0:
            return change.Date.toString(Qt::ISODate);
        case 1:
            return WeekdayName(change.Date);
        case 2:
            return (change.OldType < 0 ? TCalendarImportDialog::tr("(無)")
                                       : DayTypeName(change.OldType)) +
                   arrow + DayTypeName(change.NewType);
        default:
            return RemarkText(change.OldRemark) + arrow + RemarkText(change.NewRemark);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case 0:
            return TCalendarImportDialog::tr("日期");
        case 1:
            return TCalendarImportDialog::tr("星期");
        case 2:
            return TCalendarImportDialog::tr("類型");
        default:
            return TCalendarImportDialog::tr("說明文字");
        }
    }

private:
    // A change over the site's own days stands out: the whole row tinted with what it overwrites
    // as its tooltip, and a warning sign on the cell (type or remark) that is overwritten.
    QVariant OverwriteMark(const TPlanChange &change, int column, int role) const
    {
        const int overwrites = PlanChangeOverwrites(change);
        if (overwrites == owNone)
            return {};
        switch (role) {
        case Qt::BackgroundRole:
            return QColor(255, 226, 160);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::ToolTipRole:
            return TCalendarImportDialog::tr("覆蓋本校的設定:%1").arg(OverwriteText(change));
        case Qt::DecorationRole:
            if ((column == 2 && change.OldType >= 0 && change.OldType != change.NewType) ||
                (column == 3 && (overwrites & owRemark)))
                return m_warning;
            return {};
        default:
            return {};
        }
    }

    const std::vector<TPlanChange> *m_changes = nullptr;
    QIcon m_warning;
};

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

    // The two CSV formats give the type column's codes other meanings: both are named, the
    // file's own one in bold, so a site's file written with the government's codes is seen.
    // The caption above the two, so the row fits a small screen in either language.
    auto *codes = new QWidget(this);
    auto *codesColumn = new QVBoxLayout(codes);
    codesColumn->setContentsMargins(0, 0, 0, 0);
    codesColumn->addWidget(new QLabel(tr("CSV 的類型代碼:"), codes));
    auto *codesLayout = new QHBoxLayout;
    codesColumn->addLayout(codesLayout);
    m_governmentCodes = new QLabel(tr("政府行事曆: 2 = 放假"), codes);
    m_plainCodes = new QLabel(tr("自訂: 0 工作日, 1 休假日, 2 列舉日"), codes);
    for (QLabel *label : {m_governmentCodes, m_plainCodes}) {
        const bool own =
            (label == m_governmentCodes) == (m_source.Format == TCalendarFormat::GovernmentCsv);
        QFont font = label->font();
        font.setBold(own);
        label->setFont(font);
        label->setEnabled(own);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMargin(2);
        codesLayout->addWidget(label);
    }
    codesLayout->addStretch(1);
    codes->setVisible(m_source.Format == TCalendarFormat::GovernmentCsv ||
                      m_source.Format == TCalendarFormat::PlainCsv);
    layout->addWidget(codes);

    m_counts = new QLabel(this);
    m_counts->setWordWrap(true);
    layout->addWidget(m_counts);
    m_overwrites = new QLabel(this);
    m_overwrites->setObjectName(QStringLiteral("OverwriteLabel"));
    m_overwrites->setWordWrap(true);
    m_overwrites->setStyleSheet(
        QStringLiteral("QLabel { background: #ffe2a0; color: black; padding: 3px; }"));
    layout->addWidget(m_overwrites);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("ChangeTable"));
    m_model = new TPlanChangeModel(m_table);
    m_model->SetWarningIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    m_table->setModel(m_model);
    m_table->verticalHeader()->setVisible(false);
    // Rows of one line each: the view need not measure a year of them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The first three columns hold texts of known width; the remarks take the rest.
    const QFontMetrics metrics = m_table->fontMetrics();
    const int pad = 2 * metrics.averageCharWidth() + 8;
    int typeWidth = 0;
    for (const QString &from :
         {tr("(無)"), DayTypeName(dtWork), DayTypeName(dtHoliday), DayTypeName(dtCustom)})
        for (int to = 0; to < DayTypeCount; ++to)
            typeWidth = std::max(typeWidth, metrics.horizontalAdvance(from + QStringLiteral(" → ") +
                                                                      DayTypeName(to)));
    m_table->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("2026-12-31")) + pad);
    m_table->setColumnWidth(1, metrics.horizontalAdvance(tr("星期")) + pad);
    m_table->setColumnWidth(2, typeWidth + pad + m_table->iconSize().width() + 4);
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
    connect(buttons, &QDialogButtonBox::accepted, this, &TCalendarImportDialog::accept);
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
    const QString overwrites = m_import.Ok() ? OverwriteSummary(m_import) : QString();
    m_overwrites->setText(
        overwrites.isEmpty() ? QString() : overwrites + QLatin1Char(' ') + tr("(表中標黃色的列)"));
    m_overwrites->setVisible(!overwrites.isEmpty());
    m_model->SetChanges(&m_import.Changes);
    m_ok->setEnabled(m_import.Ok() && !m_import.Changes.empty());
}

void TCalendarImportDialog::accept()
{
    // A change over the site's own days is asked about once more; Cancel (the default, so Enter)
    // goes back to the preview, where the event type can still be chosen.
    if (m_import.Counts().Overwrites > 0 &&
        !Dialogs().AskGoOn(this, windowTitle(), OverwriteQuestion(m_import), tr("仍要匯入")))
        return;
    QDialog::accept();
}

bool ImportCalendar(QWidget *parent, TProfileEdits *edits, const QString &title)
{
    const QString path = Dialogs().OpenFileName(
        parent, TCalendarImportDialog::tr("匯入行事曆"), LastDialogFolder(QString()),
        FileFilter(TCalendarImportDialog::tr("行事曆"),
                   {QStringLiteral("csv"), QStringLiteral("ics"), QStringLiteral("txt")}));
    if (path.isEmpty())
        return false;
    RememberDialogFolder(path);
    const Profile &profile = edits->profile();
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
