#include "screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

class TScreenFit : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the window is mapped, so it appears in its place at once. A dialog not yet
        // placed is only made small enough here: its own show then centres it over its parent
        // and keeps it on the screen, which moving it now would prevent.
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) {
                if (dialog->testAttribute(Qt::WA_Moved))
                    FitOnScreen(dialog);
                else
                    ShrinkToScreen(dialog);
            }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepDialogsOnScreen(QApplication *app)
{
    app->installEventFilter(new TScreenFit(app));
}

QMargins ExpectedFrame(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    if (outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    const int border = 4;
    const int title =
        std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                 window->fontMetrics().height() + 8);
    return {border, title + border, border, border};
}

void ShrinkToScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry().marginsRemoved(ExpectedFrame(window));
        const QSize size = window->size().boundedTo(area.size()).expandedTo(window->minimumSize());
        if (size != window->size())
            window->resize(size);
    }
}

void FitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry().marginsRemoved(ExpectedFrame(window));
    QRect place = window->geometry();
    place.setSize(place.size().boundedTo(area.size()).expandedTo(window->minimumSize()));
    // The top left corner wins where the window is still larger: the title bar and the start of
    // the contents stay reachable.
    place.moveTo(std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)),
                 std::max(area.top(), std::min(place.top(), area.bottom() - place.height() + 1)));
    if (place != window->geometry())
        window->setGeometry(place);
}
