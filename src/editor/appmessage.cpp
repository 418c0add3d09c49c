/*
 * Gives each message name a number kept for the life of the process, and delivers such a number
 * with two parameters to a receiver as a Qt event.
 */
#include "appmessage.h"

#include <QCoreApplication>
#include <QHash>

uint RegisterAppMessage(const QString &name)
{
    // Identifiers from 0xC000 up, as the system gives registered messages.
    static QHash<QString, uint> registry;
    const auto it = registry.constFind(name);
    if (it != registry.constEnd())
        return *it;
    // Taken before the insert, so the first name gets 0xC000 and the second 0xC001.
    const uint id = 0xC000 + uint(registry.size());
    registry.insert(name, id);
    return id;
}

QEvent::Type TAppMessageEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void SendAppMessage(QObject *receiver, uint message, qintptr wParam, qintptr lParam)
{
    TAppMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
}
