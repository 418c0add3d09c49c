#pragma once

// Named notifications of the program, in place of registered window messages: a name registered
// once gives the same identifier everywhere in the process, and SendAppMessage delivers it to a
// window synchronously (it returns once the window has handled it).

#include <QEvent>
#include <QString>

class QObject;

// The identifier of the name (the same for every caller), never 0.
uint RegisterAppMessage(const QString &name);

class TAppMessageEvent : public QEvent
{
public:
    static QEvent::Type EventType();
    TAppMessageEvent(uint message, qintptr wParam, qintptr lParam)
        : QEvent(EventType()), Message(message), WParam(wParam), LParam(lParam)
    {
    }
    const uint Message;
    const qintptr WParam;
    const qintptr LParam;
};

// Delivers the message to the receiver's event() at once.
void SendAppMessage(QObject *receiver, uint message, qintptr wParam, qintptr lParam);

inline const QString TimeFormatMessageName = QStringLiteral("UDM_ORVEL_TIMEFMT");
