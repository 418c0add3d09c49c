#include "dayviewroom.h"

#include "settings/settings.h"
#include "settings/settingskeys.h"

#include <QEvent>
#include <QFontMetrics>
#include <QSplitter>

namespace {

// The view's width where nothing was chosen: its list of alarms readable beside a wide plan.
constexpr int DefaultViewWidth = 300;
constexpr int PlanColumns = 13; // the day numbers and twelve months

} // namespace

TDayViewRoom::TDayViewRoom(QSplitter *splitter, QWidget *plan, TShow show, TError error)
    : QObject(splitter), m_splitter(splitter), m_plan(plan), m_show(std::move(show)),
      m_error(std::move(error))
{
    splitter->installEventFilter(this);
    // A drag moves the handle many times: the width is stored once it rests.
    m_store.setSingleShot(true);
    m_store.setInterval(500);
    connect(&m_store, &QTimer::timeout, this, [this] { Store(m_error); });
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        m_width = m_splitter->sizes().value(1);
        if (m_known)
            m_store.start();
    });
}

TDayViewRoom::~TDayViewRoom()
{
    // A drag just before closing is kept too; there is no window left to tell of a failure.
    if (m_store.isActive())
        Store({});
}

int TDayViewRoom::ComfortablePlanWidth(const QWidget *plan)
{
    // A sample of a date and a three-character remark; measured, never shown.
    const QFontMetrics metrics = plan->fontMetrics();
    return PlanColumns * (metrics.horizontalAdvance(QStringLiteral("30 \u570b\u6176\u65e5")) + 8);
}

QWidget *TDayViewRoom::View() const
{
    return m_splitter->widget(1);
}

void TDayViewRoom::Chosen(bool shown)
{
    if (!m_known)
        return;
    if (shown && m_width <= 0)
        m_width = DefaultViewWidth;
    Fit();
    m_store.stop();
    Store(m_error);
}

bool TDayViewRoom::eventFilter(QObject *watched, QEvent *event)
{
    // After the splitter has shared out its new width itself.
    if (watched == m_splitter && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TDayViewRoom::Fit, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void TDayViewRoom::Fit()
{
    const int total = m_splitter->width() - m_splitter->handleWidth();
    if (total <= 0 || !m_splitter->isVisible())
        return;
    const int comfortable = ComfortablePlanWidth(m_plan);
    const int least = View()->minimumSizeHint().width();
    const bool small = total < comfortable + least;
    if (!m_known || small != m_small) {
        m_known = true;
        m_small = small;
        const TIniFile ini = AppSettings().Read();
        const std::optional<int> width = Settings::ReadDayViewWidth(ini, small);
        const bool shown = width ? *width > 0 : !small && Settings::ReadDayViewShown(ini);
        m_width = width && *width > 0 ? *width : DefaultViewWidth;
        m_show(shown);
    }
    if (View()->isHidden())
        return;
    const int view = qMax(least, qMin(m_width, total - comfortable));
    const QSignalBlocker quiet(m_splitter);
    m_splitter->setSizes({total - view, view});
}

void TDayViewRoom::Store(const TError &error)
{
    const bool small = m_small;
    const int width = View()->isHidden() ? 0 : m_width;
    QString message;
    if (!AppSettings().Change(
            [&](TIniFile &ini) { return Settings::WriteDayViewWidth(ini, small, width); },
            &message) &&
        error)
        error(message);
}
