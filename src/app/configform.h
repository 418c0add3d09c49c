#pragma once

// The options dialog "設定": the time display, the transmission method with its TCP port, the
// language, the station list with the RS-485 direction, and the sound names of the settings file.
// It loads the file when shown and writes it on OK; a failed write keeps it open with its contents.
// Errors go to showError (the exception display).

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TSoundNamesPage;
class TLanguageBox;

class TConfigForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConfigForm(std::function<void(const QString &)> showError, QWidget *parent = nullptr);

    // 0 = 24-hour, 1 = 12-hour: set when the dialog was closed with OK.
    int TimeFormat() const { return m_timeFormat; }

    QButtonGroup *FormatRadioGroup() const { return m_format; }
    QButtonGroup *MethodRadioGroup() const { return m_method; }
    QLineEdit *PortEdit() const { return m_port; }
    // The gateway's host, enabled only while the method is TCP/IP.
    QLineEdit *HostEdit() const { return m_host; }
    QTableWidget *NodesValueListEditor() const { return m_nodes; }
    // Ticked: the program switches the RS-485 converter by RTS ("RtsDirection").
    QCheckBox *RtsDirectionCheck() const { return m_rtsDirection; }
    QLineEdit *SiteNameEdit() const { return m_siteName; }
    QTabWidget *PageControl() const { return m_pages; }
    TSoundNamesPage *SoundNamesPage() const { return m_sounds; }
    TLanguageBox *LanguageBox() const { return m_language; }

    QPushButton *AddStationButton() const { return m_addRow; }
    QPushButton *DeleteStationButton() const { return m_deleteRow; }

    // The station editor's commands (keys Down, Insert, Delete or Ctrl+Delete; 新增, 刪除).
    void AddRowAfterLast();
    void InsertRow();
    void DeleteRow();
    // Rows whose station number another row has too (the same number, or letter case not
    // counting the same text).
    QList<int> RepeatedRows() const;
    // Rows whose station number names no station (not a decimal 1 to 254).
    QList<int> InvalidRows() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *StationPage();
    void FormShow();
    bool StoreSettings();
    void MethodRadioGroupClick(int id);
    // Marks the rows of repeated and invalid station numbers.
    void MarkRepeats();
    // The message for the first invalid, else the first repeated station number; empty if none.
    QString KeyFault() const;
    void DropEmptyRow(int row);
    // Whether Tab (or Shift+Tab) from the current cell leaves the station list.
    bool LeavesTheList(bool back) const;
    QString Key(int row) const;

    std::function<void(const QString &)> m_showError;
    QTabWidget *m_pages;
    QButtonGroup *m_format;
    QButtonGroup *m_method;
    QLineEdit *m_port;
    QLineEdit *m_host;
    QString m_hostRead; // as the file held it: an unchanged host is not written
    QLineEdit *m_siteName;
    QString m_siteRead; // likewise
    QTableWidget *m_nodes;
    QPushButton *m_addRow;
    QPushButton *m_deleteRow;
    QCheckBox *m_rtsDirection;
    TSoundNamesPage *m_sounds;
    TLanguageBox *m_language;
    QString m_loadedLanguage; // as the file held it when the dialog was shown
    int m_timeFormat = 0;
    bool m_loaded = false;
};

inline const QString EqualsInKeyMessage = QStringLiteral("Key may not contain equals sign (\"=\")");
inline const QString RepeatedKeyMessage =
    QStringLiteral("A key with the name of \"%1\" already exists");
