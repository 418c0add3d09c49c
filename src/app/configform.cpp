#include "configform.h"

#include "languagebox.h"
#include "soundnamespage.h"

#include "settings/settings.h"
#include "settings/settingskeys.h"
#include "transmission/transmitrun.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The station number's cell editor: an "=" is refused as it is typed; a number that another row
// has, or one that names no station (not 1 to 254), is refused when the edit ends. Neither shows
// its message from inside the edit: a modal box there would close the editor under the view's feet.
// The message comes after, and a refused number is then typed into the same cell again, as it was.
class TKeyDelegate : public QStyledItemDelegate
{
public:
    TKeyDelegate(TConfigForm *form, std::function<void(const QString &)> showError)
        : QStyledItemDelegate(form), m_form(form), m_showError(std::move(showError))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == 0) {
            QObject::connect(line, &QLineEdit::textEdited, line, [this, line](const QString &text) {
                if (!text.contains(QLatin1Char('=')))
                    return;
                line->setText(QString(text).remove(QLatin1Char('=')));
                QTimer::singleShot(0, m_form, [this] { m_showError(EqualsInKeyMessage); });
            });
        }
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        if (m_retyped.isValid() && m_retyped == index) {
            static_cast<QLineEdit *>(editor)->setText(m_retypedText);
            m_retyped = QPersistentModelIndex();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (index.column() == 0) {
            const QString typed = static_cast<QLineEdit *>(editor)->text();
            const QString key = typed.trimmed();
            if (!key.isEmpty() && !ValidStationKey(key)) {
                Refuse(QPersistentModelIndex(index), typed, InvalidStationKeyMessage(key));
                return; // the refused number is not taken
            }
            for (int row = 0; row < model->rowCount(); ++row) {
                if (row != index.row() && !key.isEmpty() &&
                    SameStationKey(model->index(row, 0).data().toString(), key)) {
                    Refuse(QPersistentModelIndex(index), typed, RepeatedKeyMessage.arg(key));
                    return;
                }
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    void Refuse(const QPersistentModelIndex &index, const QString &typed,
                const QString &message) const
    {
        QTimer::singleShot(0, m_form, [this, index, typed, message] {
            m_showError(message);
            if (!index.isValid())
                return;
            QTableWidget *nodes = m_form->NodesValueListEditor();
            m_retyped = index;
            m_retypedText = typed;
            nodes->setCurrentCell(index.row(), 0);
            nodes->edit(index);
        });
    }

    TConfigForm *m_form;
    std::function<void(const QString &)> m_showError;
    mutable QPersistentModelIndex m_retyped;
    mutable QString m_retypedText;
};

} // namespace

TConfigForm::TConfigForm(std::function<void(const QString &)> showError, QWidget *parent)
    : QDialog(parent), m_showError(std::move(showError))
{
    setWindowTitle(tr("設定"));
    m_pages = new QTabWidget(this);

    auto *system = new QWidget(m_pages);
    auto *formatBox = new QGroupBox(tr("時間格式"), system);
    auto *formatLayout = new QHBoxLayout(formatBox);
    m_format = new QButtonGroup(this);
    for (const QString &text : {tr("24小時制"), tr("12小時制")}) {
        auto *button = new QRadioButton(text, formatBox);
        m_format->addButton(button, int(m_format->buttons().size()));
        formatLayout->addWidget(button);
    }
    auto *methodBox = new QGroupBox(tr("傳輸方式"), system);
    auto *methodLayout = new QGridLayout(methodBox);
    m_method = new QButtonGroup(this);
    auto *serial = new QRadioButton(tr("串列"), methodBox);
    auto *tcp = new QRadioButton(tr("TCP/IP : 通訊埠"), methodBox);
    m_method->addButton(serial, 0);
    m_method->addButton(tcp, 1);
    m_port = new QLineEdit(methodBox);
    m_port->setObjectName(QStringLiteral("PortEdit"));
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setFixedWidth(60);
    methodLayout->addWidget(serial, 0, 0);
    methodLayout->addWidget(tcp, 1, 0);
    methodLayout->addWidget(m_port, 1, 1, Qt::AlignLeft);
    // The gateway (a serial device server) that the stations are behind, with TCP/IP only.
    m_host = new QLineEdit(methodBox);
    m_host->setObjectName(QStringLiteral("HostEdit"));
    m_host->setPlaceholderText(tr("例如 192.168.1.50"));
    m_host->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"([A-Za-z0-9._:\[\]-]*)")), m_host));
    auto *hostLabel = new QLabel(tr("閘道器主機:"), methodBox);
    hostLabel->setBuddy(m_host);
    methodLayout->addWidget(hostLabel, 2, 0, Qt::AlignRight);
    methodLayout->addWidget(m_host, 2, 1, 1, 2);
    methodLayout->setColumnStretch(2, 1);
    connect(m_method, &QButtonGroup::idClicked, this, &TConfigForm::MethodRadioGroupClick);
    connect(tcp, &QRadioButton::toggled, m_host, &QWidget::setEnabled);
    m_host->setEnabled(false);
    auto *systemLayout = new QVBoxLayout(system);
    // The site's name heads the printed programme and the frame's caption.
    m_siteName = new QLineEdit(system);
    m_siteName->setObjectName(QStringLiteral("SiteNameEdit"));
    m_siteName->setMaxLength(60);
    m_siteName->setPlaceholderText(tr("例如 和平國民小學"));
    auto *siteLabel = new QLabel(tr("單位名稱:"), system);
    siteLabel->setBuddy(m_siteName);
    auto *siteLayout = new QHBoxLayout;
    siteLayout->addWidget(siteLabel);
    siteLayout->addWidget(m_siteName, 1);
    systemLayout->addLayout(siteLayout);
    systemLayout->addWidget(formatBox);
    systemLayout->addWidget(methodBox);
    m_language = new TLanguageBox(system);
    m_loadedLanguage = m_language->Language();
    systemLayout->addWidget(m_language);
    systemLayout->addStretch();
    m_pages->addTab(system, tr("系統"));

    m_nodes = new QTableWidget(0, 2, this);
    m_nodes->setObjectName(QStringLiteral("NodesValueListEditor"));
    m_nodes->setHorizontalHeaderLabels({tr("站號"), tr("說明")});
    m_nodes->verticalHeader()->hide();
    m_nodes->setColumnWidth(0, 56);
    m_nodes->horizontalHeader()->setStretchLastSection(true);
    m_nodes->setItemDelegate(new TKeyDelegate(this, m_showError));
    m_nodes->installEventFilter(this);
    // A blank row is dropped once the user has left it: after the change of the current cell, never
    // inside it (the row may be the one becoming current).
    connect(m_nodes, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow) {
        if (previousRow < 0)
            return;
        const QPersistentModelIndex left(m_nodes->model()->index(previousRow, 0));
        QTimer::singleShot(0, this, [this, left] {
            if (left.isValid())
                DropEmptyRow(left.row());
        });
    });
    connect(m_nodes, &QTableWidget::itemChanged, this, &TConfigForm::MarkRepeats);
    m_pages->addTab(StationPage(), tr("傳輸"));
    m_sounds = new TSoundNamesPage(m_showError, m_pages);
    m_pages->addTab(m_sounds, tr("音效"));

    // Captioned as every standard button of the interface is, in its language: Qt's own texts.
    const char *const qtButtons = "QPlatformTheme";
    auto *ok = new QPushButton(QCoreApplication::translate(qtButtons, "OK"), this);
    auto *cancel = new QPushButton(QCoreApplication::translate(qtButtons, "Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // On a small or much scaled screen the pages scroll and OK and Cancel stay on the screen.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PagesScrollBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pages);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    resize(sizeHint().expandedTo(QSize(350, 400)));
}

QWidget *TConfigForm::StationPage()
{
    // What a row is, said once above the list: a first start shows an empty list otherwise.
    auto *page = new QWidget(m_pages);
    auto *hint =
        new QLabel(tr("每一列是一個站台: 站號 1 到 254, 說明是它的名稱 (例如 大門)。"), page);
    hint->setWordWrap(true);
    m_addRow = new QPushButton(tr("新增 (&N)"), page);
    m_addRow->setObjectName(QStringLiteral("AddStationButton"));
    m_deleteRow = new QPushButton(tr("刪除 (&D)"), page);
    m_deleteRow->setObjectName(QStringLiteral("DeleteStationButton"));
    // The buttons do what the keys do (Down past the last row, Delete); the new row is current
    // with the focus, so its number is simply typed. A button pressed by its access key (Alt+N)
    // leaves the cell being typed into open: the focus taken back to the list first ends that edit,
    // so the number typed counts before a row is added after it or removed.
    connect(m_addRow, &QPushButton::clicked, this, [this] {
        m_nodes->setFocus();
        AddRowAfterLast();
    });
    connect(m_deleteRow, &QPushButton::clicked, this, [this] {
        m_nodes->setFocus();
        DeleteRow();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addRow);
    buttons->addWidget(m_deleteRow);
    buttons->addStretch();
    // Most converters turn the line round when RTS says so; some adapters do it by themselves,
    // and then RTS is left alone.
    m_rtsDirection = new QCheckBox(tr("以 RTS 切換 RS-485 收發方向"), page);
    m_rtsDirection->setObjectName(QStringLiteral("RtsDirectionCheck"));
    m_rtsDirection->setToolTip(tr("轉換器會自動切換收發方向時請取消勾選"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addWidget(m_nodes, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_rtsDirection);
    return page;
}

QString TConfigForm::Key(int row) const
{
    const QTableWidgetItem *item = m_nodes->item(row, 0);
    return item ? item->text().trimmed() : QString();
}

void TConfigForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        FormShow();
    }
}

void TConfigForm::FormShow()
{
    const TIniFile ini = AppSettings().Read();
    const auto nodes = Settings::ReadNodeEntries(ini);
    m_port->setText(Settings::ReadTcpPortText(ini));
    m_siteRead = Settings::ReadSiteName(ini);
    m_siteName->setText(m_siteRead);
    m_hostRead = Settings::ReadTcpHost(ini);
    m_host->setText(m_hostRead);
    m_rtsDirection->setChecked(Settings::ReadRtsDirection(ini));
    m_method->button(Settings::ReadSerialTransmit(ini) ? 0 : 1)->setChecked(true);
    m_format->button(Settings::ReadTimeMode(ini))->setChecked(true);
    m_sounds->SetNames(Settings::ReadSoundNames(ini));
    m_loadedLanguage = Settings::ReadLanguage(ini);
    m_language->SetLanguage(m_loadedLanguage);
    const QSignalBlocker block(m_nodes);
    for (const auto &[key, value] : nodes) {
        const int row = m_nodes->rowCount();
        m_nodes->insertRow(row);
        m_nodes->setItem(row, 0, new QTableWidgetItem(key));
        m_nodes->setItem(row, 1, new QTableWidgetItem(value));
    }
    if (m_nodes->rowCount() == 0)
        AddRowAfterLast();
    // A station number written twice by hand, or one that names no station: every station is
    // loaded so none is lost, the faulty numbers are marked, and OK waits until they are mended.
    MarkRepeats();
    const QString fault = KeyFault();
    if (!fault.isEmpty())
        m_showError(fault);
}

QList<int> TConfigForm::InvalidRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_nodes->rowCount(); ++row)
        if (!Key(row).isEmpty() && !ValidStationKey(Key(row)))
            rows << row;
    return rows;
}

QString TConfigForm::KeyFault() const
{
    if (const QList<int> invalid = InvalidRows(); !invalid.isEmpty())
        return InvalidStationKeyMessage(Key(invalid.first()));
    if (const QList<int> repeated = RepeatedRows(); !repeated.isEmpty())
        return RepeatedKeyMessage.arg(Key(repeated.first()));
    return {};
}

QList<int> TConfigForm::RepeatedRows() const
{
    QList<int> rows;
    for (int a = 0; a < m_nodes->rowCount(); ++a)
        for (int b = 0; b < m_nodes->rowCount(); ++b)
            if (a != b && !Key(a).isEmpty() && SameStationKey(Key(a), Key(b))) {
                rows << a;
                break;
            }
    return rows;
}

void TConfigForm::MarkRepeats()
{
    const QSignalBlocker block(m_nodes);
    const QList<int> repeated = RepeatedRows();
    const QList<int> invalid = InvalidRows();
    for (int row = 0; row < m_nodes->rowCount(); ++row)
        if (QTableWidgetItem *item = m_nodes->item(row, 0)) {
            const bool faulty = repeated.contains(row) || invalid.contains(row);
            item->setBackground(faulty ? QBrush(QColor(0xFF, 0xC0, 0xC0)) : QBrush());
            item->setToolTip(invalid.contains(row) ? InvalidStationKeyMessage(Key(row))
                                                   : QString());
        }
}

void TConfigForm::MethodRadioGroupClick(int id)
{
    if (id == 1)
        m_port->setFocus();
}

void TConfigForm::AddRowAfterLast()
{
    const int last = m_nodes->rowCount() - 1;
    if (last >= 0 && Key(last).isEmpty())
        return;
    m_nodes->insertRow(last + 1);
    m_nodes->setCurrentCell(last + 1, 0);
}

void TConfigForm::InsertRow()
{
    const int row = qMax(0, m_nodes->currentRow());
    if (m_nodes->rowCount() > 0 && Key(row).isEmpty())
        return;
    m_nodes->insertRow(row);
    m_nodes->setCurrentCell(row, 0);
}

void TConfigForm::DeleteRow()
{
    if (m_nodes->currentRow() >= 0)
        m_nodes->removeRow(m_nodes->currentRow());
    if (m_nodes->rowCount() == 0)
        m_nodes->insertRow(0);
    MarkRepeats();
}

void TConfigForm::DropEmptyRow(int row)
{
    if (row < 0 || row >= m_nodes->rowCount() || m_nodes->rowCount() == 1 ||
        row == m_nodes->currentRow())
        return;
    // Nor while a cell of it is being typed into.
    for (const QLineEdit *editor : m_nodes->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible() && m_nodes->indexAt(editor->geometry().center()).row() == row)
            return;
    const QTableWidgetItem *value = m_nodes->item(row, 1);
    if (Key(row).isEmpty() && (!value || value->text().isEmpty()))
        m_nodes->removeRow(row);
}

bool TConfigForm::LeavesTheList(bool back) const
{
    const int rows = m_nodes->rowCount();
    if (rows == 0)
        return true;
    return back ? m_nodes->currentRow() <= 0 && m_nodes->currentColumn() <= 0
                : m_nodes->currentRow() == rows - 1 && m_nodes->currentColumn() == 1;
}

bool TConfigForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nodes && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down && m_nodes->currentRow() == m_nodes->rowCount() - 1) {
            AddRowAfterLast();
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            InsertRow();
            return true;
        }
        // The list takes Tab from cell to cell, but it must not hold a keyboard: Ctrl+Tab turns
        // the pages as everywhere else in the dialog, and Tab past the last cell (Shift+Tab before
        // the first) goes on to the next control.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const int count = m_pages->count();
            m_pages->setCurrentIndex((m_pages->currentIndex() + (back ? count - 1 : 1)) % count);
            return true;
        }
        if (tab && LeavesTheList(back)) {
            back ? focusPreviousChild() : focusNextChild();
            return true;
        }
        // Delete on a row (not inside a cell's editor, which takes it first) as Ctrl+Delete.
        if (key->key() == Qt::Key_Delete &&
            (key->modifiers() == Qt::NoModifier || (key->modifiers() & Qt::ControlModifier))) {
            DeleteRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TConfigForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // Cancel is not bound to the Esc key
    QDialog::keyPressEvent(event);
}

void TConfigForm::done(int result)
{
    if (result == QDialog::Accepted && !StoreSettings())
        return; // the dialog stays open with its contents
    QDialog::done(result);
}

bool TConfigForm::StoreSettings()
{
    if (const QString fault = KeyFault(); !fault.isEmpty()) {
        m_showError(fault);
        return false;
    }
    bool ok = false;
    int port = m_port->text().toInt(&ok, 10);
    if (!ok)
        port = 5001;
    QList<QPair<QString, QString>> nodes;
    for (int row = 0; row < m_nodes->rowCount(); ++row) {
        const QString key = Key(row);
        if (key.isEmpty())
            continue; // a blank row is no station
        QTableWidgetItem *value = m_nodes->item(row, 1);
        if (!value)
            m_nodes->setItem(row, 1, value = new QTableWidgetItem);
        if (value->text().isEmpty())
            value->setText(tr("未命名"));
        nodes.append({key, value->text()});
    }
    // The whole file in one write: a failure changes nothing of it. The open profile windows hear
    // of a new time format from the settings.
    const int mode = m_format->checkedId() == 0 ? 0 : 1;
    QString error;
    const bool written = AppSettings().Change(
        [&](TIniFile &ini) {
            return Settings::WriteTimeMode(ini, mode) &&
                   Settings::WriteSerialTransmit(ini, m_method->checkedId() == 0) &&
                   Settings::WriteTcpPort(ini, port) &&
                   (m_host->text().trimmed() == m_hostRead ||
                    Settings::WriteTcpHost(ini, m_host->text())) &&
                   (m_siteName->text().simplified() == m_siteRead ||
                    Settings::WriteSiteName(ini, m_siteName->text())) &&
                   Settings::WriteNodes(ini, nodes) &&
                   (m_rtsDirection->isChecked() == Settings::ReadRtsDirection(ini) ||
                    Settings::WriteRtsDirection(ini, m_rtsDirection->isChecked())) &&
                   (!m_sounds->Changed() || Settings::WriteSoundNames(ini, m_sounds->Names())) &&
                   (m_language->Language() == m_loadedLanguage ||
                    Settings::WriteLanguage(ini, m_language->Language()));
        },
        &error);
    if (!written) {
        m_showError(error);
        return false;
    }
    m_timeFormat = mode;
    return true;
}
