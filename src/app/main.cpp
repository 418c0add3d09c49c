// ORVEL: the frame window and its message loop.

#include "exceptiondisplay.h"
#include "mainform.h"

#include <QApplication>
#include <QFont>

namespace {

// Errors that escape an event handler end up in the exception display; the program goes on.
class TApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const TAppError &error) {
            ShowException(error.Message, activeWindow());
        } catch (const std::exception &error) {
            ShowException(QString::fromLocal8Bit(error.what()), activeWindow());
        } catch (...) {
            ShowException(QString(), activeWindow());
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // 新細明體 where Windows has it; a Traditional Chinese font of the system elsewhere.
    QFont font(QStringLiteral("新細明體"), 9);
    font.setFamilies({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"),
                      QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Serif CJK TC"),
                      QStringLiteral("AR PL UMing TW")});
    app.setFont(font);
    TMainForm frame;
    frame.show();
    return app.exec();
}
