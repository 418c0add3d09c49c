#pragma once

// Tells the thread it belongs to when a Windows event object is signalled, as QWinEventNotifier
// does, but waits on a thread of its own instead of in the system's thread pool. Wine's pool can
// run a wait's callback after the wait was cancelled and the notifier deleted: a wait-queue thread
// that woke on the event as the wait was being cancelled still queues the callback. A serial port
// signals its read's event as it closes (the cancelled read ends) just before it lets go of its
// notifiers, so the late callback posted an event to a deleted notifier and the program crashed as
// the transmit window closed. Here, once setEnabled(false) has returned the watching thread has
// ended, and what it had posted before is dropped: nothing of an earlier watching reaches the slot,
// and the watch can be deleted at once. Windows only.

#include <QObject>

#include <thread>

class TWinEventWatch : public QObject
{
    Q_OBJECT
public:
    // Watches event (a HANDLE) from the start. The event must stay open while it is watched:
    // disable the watch, or delete it, before closing the event.
    explicit TWinEventWatch(void *event, QObject *parent = nullptr);
    ~TWinEventWatch() override;

    // Disabling returns once the watching thread has ended. Enabled again, the event is watched
    // again from then on; false then only when the system gave no thread (out of resources).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_thread.joinable(); }

signals:
    // On the watch's thread, each time the event is found signalled. The event is left as it is:
    // a manual-reset event still set after the slot has run is told again. The slot may disable
    // the watch, and let it go with deleteLater, never with delete.
    void activated();

private:
    // The watching thread: one activation at a time, the next wait only once the owner took it.
    void Watch(unsigned generation);
    void Deliver(unsigned generation);

    void *const m_event;
    void *const m_stop;    // set to end the watching thread
    void *const m_handled; // set by the owner's thread once it has told an activation
    std::thread m_thread;
    // Counts the watching threads, on the owner's thread only: an activation posted by a thread
    // that has been stopped since names an earlier one and is dropped.
    unsigned m_generation = 0;
};
