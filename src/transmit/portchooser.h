#pragma once

// The serial port chooser: lists the ports 1 to 8 (on Windows COM1 to COM256, where USB adapters
// get high numbers) after a trial opening of each, usable ones
// (icon 0) and ones that exist but cannot be opened (icon 1), with the device behind each number
// so adapters can be told apart. Clicking a usable port chooses it; with none usable it says so
// and ends with Abort.

#include <QDialog>

#include <functional>

class QListWidget;
class QListWidgetItem;

// Port icons, 32 x 32: 0 a usable port, 1 a port that cannot be opened.
QIcon PortIcon(int index);

class TPortChooser : public QDialog
{
    Q_OBJECT
public:
    enum Result { Cancel = QDialog::Rejected, Ok = QDialog::Accepted, Abort = 2 };
#ifdef Q_OS_WIN
    static constexpr int PortCount = 256;
#else
    static constexpr int PortCount = 8;
#endif

    // showError shows "No available port for open." (the application's error box).
    TPortChooser(std::function<void(const QString &)> showError, QWidget *parent = nullptr);

    // Tries ports 1 to PortCount and fills the list.
    void Probe();
    int UsablePortCount() const
    {
        return m_usable;
    }
    int ChosenPort() const
    {
        return m_chosen;
    }
    QListWidget *PortListView() const
    {
        return m_list;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PortListViewSelectItem(QListWidgetItem *item);

    std::function<void(const QString &)> m_showError;
    QListWidget *m_list;
    int m_usable = 0;
    int m_chosen = 0;
};
