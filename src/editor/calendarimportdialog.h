#pragma once

// Importing a calendar file into the open profile's plan: the file dialog, then a preview of
// every date that would change (with the counts per kind, the file's format and encoding and
// what is left out; the changes over the site's own days marked and asked about once more on OK),
// then one undoable command. A source that is refused shows its message and changes nothing;
// Cancel changes nothing.

#include "import/calendarimport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TPlanChangeModel;
class TProfileEdits;

class TCalendarImportDialog : public QDialog
{
    Q_OBJECT
public:
    // source is a source that was read for profile's year; path names the file.
    TCalendarImportDialog(TCalendarSource source, const Profile &profile, const QString &path,
                          QWidget *parent = nullptr);

    // The preview as the dialog shows it (with the event day type chosen).
    const TCalendarImport &Import() const { return m_import; }

    // One row per change: date, weekday, "old → new" type, "old → new" remark.
    QTableView *ChangeTable() const { return m_table; }
    QLabel *FormatLabel() const { return m_format; }
    QLabel *CountsLabel() const { return m_counts; }
    // The changes over the site's own days, counted per kind; hidden when there are none.
    QLabel *OverwriteLabel() const { return m_overwrites; }
    // The meanings of the type codes of the two CSV formats, side by side (shown for a CSV file).
    QLabel *GovernmentCodesLabel() const { return m_governmentCodes; }
    QLabel *PlainCodesLabel() const { return m_plainCodes; }
    QPlainTextEdit *NotesBox() const { return m_notes; }
    // The choice for iCalendar events: 休假日 or 列舉日 (hidden for the other formats).
    QRadioButton *HolidayButton() const { return m_holiday; }
    QRadioButton *ListedButton() const { return m_listed; }
    QPushButton *OkButton() const { return m_ok; }

    // OK: asks first when the import overwrites the site's own days; stays open when not.
    void accept() override;

private:
    void Refresh();

    TCalendarSource m_source;
    const Profile &m_profile;
    TCalendarImport m_import;
    QLabel *m_format = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_overwrites = nullptr;
    QLabel *m_governmentCodes = nullptr;
    QLabel *m_plainCodes = nullptr;
    QTableView *m_table = nullptr;
    TPlanChangeModel *m_model = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QRadioButton *m_holiday = nullptr;
    QRadioButton *m_listed = nullptr;
    QPushButton *m_ok = nullptr;
};

// The command "匯入行事曆...": asks for the file, shows the preview and applies it through edits
// as one command named "匯入行事曆". True when the plan changed.
bool ImportCalendar(QWidget *parent, TProfileEdits *edits, const QString &title);
