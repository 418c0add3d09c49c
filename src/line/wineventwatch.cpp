#include "wineventwatch.h"

#include <system_error>

#include <windows.h>

TWinEventWatch::TWinEventWatch(void *event, QObject *parent)
    : QObject(parent), m_event(event), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_handled(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    setEnabled(true);
}

TWinEventWatch::~TWinEventWatch()
{
    setEnabled(false);
    for (HANDLE event : {m_stop, m_handled})
        if (event)
            CloseHandle(event);
}

void TWinEventWatch::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    if (!enabled) {
        SetEvent(m_stop);
        m_thread.join();
        ++m_generation;
        return;
    }
    // Without its two events (the system out of handles) nothing is watched, as a watch that
    // could not start.
    if (!m_stop || !m_handled)
        return;
    ResetEvent(m_stop);
    ResetEvent(m_handled);
    try {
        m_thread = std::thread(&TWinEventWatch::Watch, this, m_generation);
    } catch (const std::system_error &) {
        // No thread to be had: the watch stays disabled, which its owner can see.
    }
}

void TWinEventWatch::Watch(unsigned generation)
{
    for (;;) {
        // The stop comes first when both are set.
        const HANDLE signalled[] = {m_stop, m_event};
        if (WaitForMultipleObjects(2, signalled, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return; // stopped, or a wait that failed: nothing more can be told
        QMetaObject::invokeMethod(
            this, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
        // A manual-reset event stays set until the slot has dealt with it: waiting on it again
        // at once would post activation after activation.
        const HANDLE answered[] = {m_stop, m_handled};
        if (WaitForMultipleObjects(2, answered, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return;
    }
}

void TWinEventWatch::Deliver(unsigned generation)
{
    if (generation != m_generation || !isEnabled())
        return; // posted by a thread stopped since
    emit activated();
    // The slot may have disabled the watch (a port failing as it reads closes itself), or
    // disabled and enabled it again: a new thread then waits from the start.
    if (generation == m_generation && isEnabled())
        SetEvent(m_handled);
}
