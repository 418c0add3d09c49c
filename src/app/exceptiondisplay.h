#pragma once

// The application's error display: a command that fails shows its error here, in one modal error
// box titled with the application's title, and returns; the program goes on. Nothing throws.

#include <QString>

class QWidget;

// The title of error boxes: "ORVEL", as every window of the program says it.
QString ApplicationTitle();

// The message with a full stop appended when its last character sorts after "." in byte order:
// the Chinese one after Chinese, none after a sentence's own end ("?", "!", "。").
QString ExceptionText(const QString &message);

void ShowException(const QString &message, QWidget *parent = nullptr);
