#include "alarmeditors.h"

#include "alarmgrid.h"
#include "dialogs.h"
#include "plangrid.h"
#include "timetext.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace {

// A key that puts text into an editor, not a command (no Ctrl or Alt, nothing unprintable).
bool TypesText(const QKeyEvent &key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

TAlarmEditors::TAlarmEditors(QWidget *window, QTabWidget *dailyPages, const QStringList *soundNames,
                             const QStringList *relayNames, std::function<int()> timeMode)
    : QObject(window), m_window(window), m_dailyPages(dailyPages), m_soundNames(soundNames),
      m_relayNames(relayNames), m_timeMode(std::move(timeMode))
{
    // A line to type the time into: what is typed is read as meant or refused, never changed.
    m_time = new QLineEdit(window);
    m_time->setObjectName(QStringLiteral("AlarmTimePicker"));
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setMaxLength(20);
    m_time->resize(100, 20);
    m_sound = new QComboBox(window);
    m_sound->setObjectName(QStringLiteral("SoundComboBox"));
    m_sound->resize(200, 20);
    FillSoundPicker(0);
    m_relay = new QComboBox(window);
    m_relay->setObjectName(QStringLiteral("RelayComboBox"));
    m_relay->resize(80, 20);
    m_relay->addItems(*relayNames);
    for (QWidget *editor : {static_cast<QWidget *>(m_time), static_cast<QWidget *>(m_sound),
                            static_cast<QWidget *>(m_relay)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    connect(m_sound, &QComboBox::activated, this, [this] { EmbedComboBoxChange(m_sound, true); });
    connect(m_relay, &QComboBox::activated, this, [this] { EmbedComboBoxChange(m_relay, true); });
}

QList<int> TAlarmEditors::EditorWidths() const
{
    return {m_time->width(), m_sound->width(), m_relay->width()};
}

int TAlarmEditors::RowHeight() const
{
    // As high as the sound picker, so a picker covers its cell exactly.
    return qMax(20, m_sound->sizeHint().height());
}

void TAlarmEditors::AddGrid(TAlarmGrid *grid)
{
    m_grids << grid;
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid](int row, int column) { AlarmGridSelectCell(grid, row, column); });
    // A click on a time, sound or relay cell opens its editor also when the cell is current
    // already (its editor was closed by the last edit), and a picker's list at once.
    connect(grid, &QAbstractItemView::pressed, this, [this, grid](const QModelIndex &index) {
        QWidget *editor = index.column() == TAlarmGrid::TimeColumn ? static_cast<QWidget *>(m_time)
                          : index.column() == TAlarmGrid::SoundColumn ? m_sound
                          : index.column() == TAlarmGrid::RelayColumn ? m_relay
                                                                      : nullptr;
        if (!editor)
            return;
        if (!editor->isVisible())
            AlarmGridSelectCell(grid, index.row(), index.column());
        if (editor == m_time && m_time->isVisible())
            m_timeOpenedByClick.start();
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            QTimer::singleShot(0, combo, [combo] {
                if (combo->isVisible())
                    combo->showPopup();
            });
    });
}

TAlarmGrid *TAlarmEditors::CurrentGrid() const
{
    return m_grids.value(m_dailyPages->currentIndex());
}

void TAlarmEditors::HideEmbedComboBoxes()
{
    m_sound->hide();
    m_relay->hide();
}

void TAlarmEditors::CloseEditors()
{
    // A hidden editor writes nothing when it loses the focus.
    m_time->hide();
    HideEmbedComboBoxes();
}

void TAlarmEditors::AlarmGridSelectCell(TAlarmGrid *grid, int row, int column)
{
    if (row < 0)
        return;
    if (column == TAlarmGrid::NumberColumn) {
        grid->setCurrentCell(row, TAlarmGrid::StatusColumn); // the number is no cell to stand on
        return;
    }
    m_refused.clear();
    const TAlarm &alarm = grid->AlarmAt(row);
    switch (column) {
    case TAlarmGrid::TimeColumn:
        // A time that does not parse (only from a file) opens no editor: it cannot be edited here.
        if (const auto time = ParseAlarmTime(alarm.Time)) {
            const QString text = FormatTimeText(time->Hour, time->Minute, m_timeMode());
            m_time->setText(text);
            // An unused alarm's 00:00, and 12:00, say nothing of the half the user means: nothing
            // of it is kept, the half of what is typed is asked for when it names none.
            m_halfOpen =
                m_timeMode() == 1 && time->Minute == 0 && (time->Hour == 0 || time->Hour == 12);
            ShowEmbedEditor(m_time, grid, row, column);
            // Typing starts on the hours; otherwise in 12-hour display the designator stays as it
            // is, before or after the time.
            const QPair<int, int> digits = TimeDigitsSpan(text);
            if (m_halfOpen)
                m_time->selectAll();
            else
                m_time->setSelection(digits.first, digits.second);
        }
        break;
    case TAlarmGrid::SoundColumn:
        FillSoundPicker(alarm.Sound);
        ShowEmbedEditor(m_sound, grid, row, column);
        break;
    case TAlarmGrid::RelayColumn:
        m_relay->setCurrentIndex(m_relay->findText(grid->item(row, column)->text()));
        ShowEmbedEditor(m_relay, grid, row, column);
        break;
    default:
        break;
    }
}

void TAlarmEditors::ShowEmbedEditor(QWidget *editor, TAlarmGrid *grid, int row, int column)
{
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    const QPoint corner = grid->viewport()->mapTo(m_window, cell.topLeft());
    editor->setGeometry(QRect(corner, cell.size()));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void TAlarmEditors::EmbedTimePickerExit(TTimeExit how)
{
    const bool leaving = how == TTimeExit::Left;
    TAlarmGrid *grid = CurrentGrid();
    if (!m_time->isVisible() || !grid)
        return;
    QString error;
    auto typed = ParseTypedTime(m_time->text(), QLocale(), &error);
    if (typed && m_halfOpen && typed->Hour >= 1 && typed->Hour <= 12 &&
        !TypedTimeHasHalf(m_time->text(), QLocale())) {
        // The half is proposed and shown selected: Enter takes it, typing the other one replaces
        // it. Leaving the editor takes it as the table then shows it.
        m_halfOpen = false;
        *typed = ProposedHalf(*typed, grid, grid->currentRow());
        const QString text = FormatTimeText(typed->Hour, typed->Minute, 1);
        m_time->setText(text);
        const QPair<int, int> half = TimeDesignatorSpan(text, QLocale());
        m_time->setSelection(half.first, half.second);
        if (!leaving)
            return;
    }
    m_time->hide();
    grid->setFocus();
    // The refused text offered again and left as it was, by Escape or elsewhere: the user has
    // heard why and gives it up; the alarm keeps its time without a second message.
    if (!typed && how != TTimeExit::Enter && !m_refused.isNull() && m_time->text() == m_refused)
        return;
    if (!typed) {
        // The alarm keeps its time; the message comes once the editor is gone. After Enter the
        // refused text is offered again to be corrected; after Escape the alarm's own time, so a
        // second Escape leaves; a user who went elsewhere stays there.
        const QString again = how == TTimeExit::Enter ? m_time->text() : QString();
        const int row = grid->currentRow();
        QTimer::singleShot(0, grid, [this, grid, row, error, again, leaving] {
            const QPointer<TAlarmGrid> still(grid);
            Dialogs().Error(grid->window(), tr("時間"), error);
            if (still && !leaving)
                EditRefusedTimeAgain(grid, row, again);
        });
        return;
    }
    // Stored as "HH:mm" whatever the display: the file and the stations read it so.
    TAlarm alarm = grid->AlarmAt(grid->currentRow());
    alarm.Time = FormatAlarmTime(typed->Hour, typed->Minute);
    if (grid->SetAlarmAt(grid->currentRow(), alarm, TAlarmGrid::TimeColumn))
        emit Edited();
}

void TAlarmEditors::EditRefusedTimeAgain(TAlarmGrid *grid, int row, const QString &text)
{
    // Only on the cell that was refused: the message may have been answered after a page change.
    if (CurrentGrid() != grid || grid->currentRow() != row ||
        grid->currentColumn() != TAlarmGrid::TimeColumn || m_time->isVisible())
        return;
    AlarmGridSelectCell(grid, row, TAlarmGrid::TimeColumn);
    if (!m_time->isVisible())
        return;
    if (!text.isEmpty()) {
        m_time->setText(text);
        m_refused = text;
    }
    // All of it selected: typing replaces it, the arrow keys keep it for a small correction.
    m_time->selectAll();
}

TAlarmTime TAlarmEditors::ProposedHalf(const TAlarmTime &typed, const TAlarmGrid *grid, int row)
{
    // A day's bells follow each other: the time is taken in the first half that does not come
    // before the nearest active alarm above it (after 11:50, 1:00 is 13:00), or before 05:00, where
    // a school day starts, when none is above it (so 12:30 is noon and 4:10 the afternoon).
    const TAlarmTime morning{typed.Hour % 12, typed.Minute};
    const TAlarmTime afternoon{typed.Hour % 12 + 12, typed.Minute};
    int after = 5 * 60;
    for (int above = row - 1; above >= 0; --above) {
        const TAlarm &alarm = grid->AlarmAt(above);
        if (const auto time = alarm.Active ? ParseAlarmTime(alarm.Time) : std::nullopt) {
            after = time->Hour * 60 + time->Minute;
            break;
        }
    }
    return morning.Hour * 60 + morning.Minute >= after ? morning : afternoon;
}

void TAlarmEditors::EmbedComboBoxChange(QComboBox *combo, bool picked)
{
    TAlarmGrid *grid = CurrentGrid();
    if (!combo->isVisible() || !grid)
        return;
    const int index = combo->currentIndex();
    TAlarm alarm = grid->AlarmAt(grid->currentRow());
    combo->hide();
    grid->setFocus();
    const qint32 sound = combo->currentData().toInt(); // the sound number (sound picker only)
    const bool changed = combo == m_sound ? alarm.Sound != sound : alarm.Relay != (index == 1);
    // Leaving a picker without a pick changes nothing; a pick is an edit.
    if (index < 0 || (!picked && !changed))
        return;
    if (combo == m_sound)
        alarm.Sound = sound;
    else
        alarm.Relay = index == 1;
    if (grid->SetAlarmAt(grid->currentRow(), alarm,
                         combo == m_sound ? TAlarmGrid::SoundColumn : TAlarmGrid::RelayColumn))
        emit Edited();
}

void TAlarmEditors::FillSoundPicker(qint32 sound)
{
    // The names as they are now (the options may have changed them since the last opening);
    // without sound names the picker offers the numbers the stations know.
    m_sound->clear();
    const QStringList choices = SoundChoices(*m_soundNames);
    for (int i = 0; i < choices.size(); ++i)
        m_sound->addItem(choices[i], i);
    // A number the names do not reach is offered as itself, so leaving the picker keeps it.
    if (SoundChoiceIndex(*m_soundNames, sound) < 0)
        m_sound->addItem(QString::number(sound), sound);
    m_sound->setCurrentIndex(m_sound->findData(sound));
}

bool TAlarmEditors::eventFilter(QObject *watched, QEvent *event)
{
    // On the grid, F2 or Enter opens the current cell's editor again after an edit closed it.
    // (A grid being destroyed is no TAlarmGrid any more: only the three editors are handled.)
    if (watched != m_time && watched != m_sound && watched != m_relay) {
        auto *grid = qobject_cast<TAlarmGrid *>(watched);
        if (grid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const int column = grid->currentColumn();
            if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (column == TAlarmGrid::TimeColumn || column == TAlarmGrid::SoundColumn ||
                 column == TAlarmGrid::RelayColumn)) {
                AlarmGridSelectCell(grid, grid->currentRow(), column);
                return true;
            }
            // Typing on a time whose editor an edit or Escape closed opens it and types there,
            // as typing on any other cell edits it: no digit is lost.
            if (column == TAlarmGrid::TimeColumn && TypesText(*static_cast<QKeyEvent *>(event))) {
                AlarmGridSelectCell(grid, grid->currentRow(), column);
                if (m_time->isVisible())
                    QApplication::sendEvent(m_time, event);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    const auto commit = [this, watched](bool leaving) {
        if (watched == m_time)
            EmbedTimePickerExit(leaving ? TTimeExit::Left : TTimeExit::Enter);
        else
            EmbedComboBoxChange(static_cast<QComboBox *>(watched), false);
    };
    if (watched == m_time && OpeningDoubleClick(event->type()))
        return true;
    if (event->type() == QEvent::FocusOut) {
        // The open list of a picker takes the focus for a moment, and so does another window
        // while this one is being activated: neither is leaving the editor.
        // The first time a list opens, its view takes the focus with no popup reason at all.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !InOwnList(watched))
            commit(true);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter writes and closes; so does Escape, as the editor then loses the focus. Either
        // first shows a proposed half of the day.
        if (key == Qt::Key_Escape && watched == m_time) {
            EmbedTimePickerExit(TTimeExit::Escape);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            commit(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TAlarmEditors::OpeningDoubleClick(QEvent::Type type) const
{
    // A double click is how a table's cell is edited: its first click opened the editor with the
    // time selected, and its second one, landing on the editor, must not select only the word
    // under the pointer (typing "0730" then made "00:0730").
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    return mouse && m_timeOpenedByClick.isValid() &&
           m_timeOpenedByClick.elapsed() < QApplication::doubleClickInterval();
}

bool TAlarmEditors::InOwnList(QObject *editor) const
{
    const auto *combo = qobject_cast<QComboBox *>(editor);
    const QWidget *focus = QApplication::focusWidget();
    return combo && focus && combo->view()->window()->isAncestorOf(focus);
}

QStringList SoundChoices(const QStringList &names)
{
    if (!names.isEmpty())
        return names;
    QStringList numbers;
    for (int sound = 0; sound <= MaxSoundNumber; ++sound)
        numbers << QString::number(sound);
    return numbers;
}

int SoundChoiceIndex(const QStringList &names, qint32 sound)
{
    const qsizetype count = names.isEmpty() ? MaxSoundNumber + 1 : names.size();
    return sound >= 0 && sound < count ? int(sound) : -1;
}
