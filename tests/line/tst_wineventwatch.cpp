// The watch on the Windows events that end a serial port's reads and writes: told on the watch's
// own thread while enabled, silent while disabled; and the port's close, round after round: the
// event signalled (as the cancelled read signals it), the watch disabled and let go at once, with
// nothing told after it was disabled. Under Wine, QWinEventNotifier in its place ends
// that loop with a crash in the thread pool, mostly within a few hundred rounds.

#include "line/wineventwatch.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include <windows.h>

namespace {

// A manual-reset event, as an overlapped operation's.
struct TEvent
{
    HANDLE Handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~TEvent() { CloseHandle(Handle); }
    bool IsSet() const { return WaitForSingleObject(Handle, 0) == WAIT_OBJECT_0; }
};

// Opens and closes as the serial port does, round after round, on the thread it belongs to.
class TPortRounds : public QObject
{
public:
    explicit TPortRounds(int rounds) : m_left(rounds) {}

    std::atomic<int> ToldAfterDisabling{0};
    std::atomic<bool> Done{false};

    // The port opened: the watch waits on the read's event.
    void Open()
    {
        m_disabled = false;
        auto *event = new TEvent;
        auto *watch = new TWinEventWatch(event->Handle, this);
        connect(watch, &TWinEventWatch::activated, watch, [this] {
            if (m_disabled)
                ++ToldAfterDisabling;
        });
        // The port in use a while: the watching thread is waiting on the event by then.
        QTimer::singleShot(1, this, [this, event, watch] { Close(event, watch); });
    }

private:
    // The port's close: it cancels the read and comes back with the read's event just set, while
    // the thread watching the event is still waking; it stops the watch at once, lets it go and
    // closes the event.
    void Close(TEvent *event, TWinEventWatch *watch)
    {
        SetEvent(event->Handle);
        watch->setEnabled(false);
        m_disabled = true;
        watch->deleteLater();
        delete event;
        // What was freed is written over, so that a late callback would meet garbage.
        std::vector<std::unique_ptr<char[]>> scribble;
        for (int i = 0; i < 8; ++i) {
            scribble.emplace_back(new char[256]);
            std::memset(scribble.back().get(), 0xA5, 256);
        }
        if (--m_left > 0)
            QTimer::singleShot(0, this, &TPortRounds::Open);
        else
            Done = true;
    }

    int m_left;
    bool m_disabled = false;
};

} // namespace

class tst_WinEventWatch : public QObject
{
    Q_OBJECT
private slots:
    void toldOnItsThreadWhileEnabled();
    void closedAtOnceRoundAfterRound();
};

void tst_WinEventWatch::toldOnItsThreadWhileEnabled()
{
    TEvent event;
    TWinEventWatch watch(event.Handle);
    int told = 0;
    QThread *toldOn = nullptr;
    // The slot takes the event, as the port does with its operation's end.
    connect(&watch, &TWinEventWatch::activated, this, [&] {
        ++told;
        toldOn = QThread::currentThread();
        ResetEvent(event.Handle);
    });
    SetEvent(event.Handle);
    QTRY_COMPARE(told, 1);
    QCOMPARE(toldOn, QThread::currentThread());
    QTest::qWait(100); // taken: not told again
    QCOMPARE(told, 1);
    SetEvent(event.Handle);
    QTRY_COMPARE(told, 2);

    // Disabled, a signal says nothing; enabled again, the event still set is told.
    watch.setEnabled(false);
    QVERIFY(!watch.isEnabled());
    SetEvent(event.Handle);
    QTest::qWait(200);
    QCOMPARE(told, 2);
    watch.setEnabled(true);
    QTRY_COMPARE(told, 3);
    QVERIFY(!event.IsSet());
}

void tst_WinEventWatch::closedAtOnceRoundAfterRound()
{
    // On a thread of its own with an event loop, as the serial line's receiving thread.
    QThread thread;
    TPortRounds rounds(600);
    rounds.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&rounds, &TPortRounds::Open);
    QTRY_VERIFY_WITH_TIMEOUT(rounds.Done, 60000);
    // What is still posted to the watches is delivered, or dropped with them, before the thread
    // ends.
    thread.quit();
    thread.wait();
    QCOMPARE(rounds.ToldAfterDisabling.load(), 0);
}

QTEST_GUILESS_MAIN(tst_WinEventWatch)
#include "tst_wineventwatch.moc"
