#pragma once

// The application's exception display: every error that escapes a command ends up here and is
// shown in one modal error box titled with the application's title; the program goes on.

#include <QString>

#include <stdexcept>

class QWidget;

// An error a command raises to end itself; its text is shown by the exception display.
class TAppError : public std::runtime_error
{
public:
    explicit TAppError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {
    }
    const QString Message;
};

// The executable's file name without folder, cut at its first full stop, every letter after the
// first in lower case: "ORVEL.EXE" and "orvel" give "Orvel".
QString ApplicationTitle(const QString &executablePath);
QString ApplicationTitle();

// The message with a full stop appended when its last character sorts after "." in byte order.
QString ExceptionText(const QString &message);

void ShowException(const QString &message, QWidget *parent = nullptr);

// Runs a command; an error escaping it is shown and the command ends there.
template <typename Command> void RunCommand(QWidget *parent, Command command)
{
    try {
        command();
    } catch (const TAppError &error) {
        ShowException(error.Message, parent);
    } catch (const std::exception &error) {
        ShowException(QString::fromLocal8Bit(error.what()), parent);
    }
}
