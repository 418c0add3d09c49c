/*
 * Shows and edits the chime flags of the day's hours as a checkable list whose row number is the
 * hour, for the dial, the time text and the profile flag alike. A changed check box goes through
 * the itemChanged handler to the edits, and Edited follows only if SetChimeHour returns true.
 * Refresh works the other way, from the profile to the items, and m_refreshing keeps the two
 * directions apart.
 */
#include "chimelist.h"

#include "document/profileedits.h"

#include <QPainter>
#include <QStyledItemDelegate>

QPixmap ChimeDial(int hour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool morning = hour < 12;
    const QColor dial = morning ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x00, 0xD0, 0xE0);
    const QColor sector = morning ? QColor(0x00, 0xD0, 0xE0) : QColor(0xFF, 0xE0, 0x20);
    const QRectF face(2, 2, 28, 28);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(dial);
    p.drawEllipse(face);
    // 30 degrees per hour: 15 gives 90, while 0 and 12 both give 0 and so get no sector.
    const int spanDegrees = (hour % 12) * 30;
    if (spanDegrees > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(sector);
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degree: start at 12, go clockwise.
        p.drawPie(face.adjusted(1, 1, -1, -1), 90 * 16, -spanDegrees * 16);
    }
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = face.center();
    // Measured anticlockwise from 3 o'clock, so hour 15 gives 0 and the hand points right; the
    // sine is negated below because y grows downwards.
    const double angle = qDegreesToRadians(90.0 - spanDegrees);
    p.drawLine(centre, centre + QPointF(std::cos(angle) * 10, -std::sin(angle) * 10));
    return pixmap;
}

namespace {

// Check box at the left, 10 pixels, the dial, 10 pixels, the time text.
class TChimeDelegate : public QStyledItemDelegate
{
public:
    explicit TChimeDelegate(TChimeList *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget->style();
        const bool selected = opt.state & QStyle::State_Selected;
        painter->fillRect(opt.rect,
                          opt.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // A copy, because the row's own rectangle in opt is still needed to place the dial and the
        // text.
        QStyleOptionViewItem check(opt);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        // QRect::right() is the last pixel inside the box, hence the extra 1 before the gap.
        int left = check.rect.right() + 1 + 10;
        painter->drawPixmap(left, opt.rect.top(), ChimeDial(index.row()));
        left += 32 + 10;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(left, opt.rect.top(), opt.rect.right() - left, opt.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          m_list->ItemText(index.row()));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), TChimeList::ItemHeight);
    }

private:
    TChimeList *m_list;
};

} // namespace

TChimeList::TChimeList(TProfileEdits *edits, TimeText timeText, QWidget *parent)
    : QListWidget(parent), m_edits(edits), m_profile(&edits->profile()),
      m_timeText(std::move(timeText))
{
    setObjectName(QStringLiteral("ChimeCheckListBox"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new TChimeDelegate(this));
    for (int hour = 0; hour < ChimeHourCount; ++hour) {
        // The delegate paints ItemText in place of this number.
        auto *item = new QListWidgetItem(QString::number(hour), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Set before the connection below, so these provisional states never reach the edits;
        // Refresh then puts in the profile's flags.
        item->setCheckState(Qt::Checked);
    }
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // setCheckState in Refresh emits itemChanged too; without this test, showing the profile
        // would send its flags back as edits.
        if (m_refreshing)
            return;
        if (m_edits->SetChimeHour(row(item), item->checkState() == Qt::Checked))
            emit Edited();
    });
    Refresh();
}

void TChimeList::Refresh()
{
    m_refreshing = true;
    for (int hour = 0; hour < ChimeHourCount; ++hour)
        item(hour)->setCheckState(m_profile->ChimeHour(hour) ? Qt::Checked : Qt::Unchecked);
    m_refreshing = false;
    // The time texts are fetched while painting, so a new time display changes no item and the
    // repaint must be requested here.
    viewport()->update();
}
