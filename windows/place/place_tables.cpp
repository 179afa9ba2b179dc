// place_tables.cpp: the read-only tables of the place window.
#include "windows/place/place_tables.h"

#include <QHeaderView>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include "windows/place/place_names.h"

namespace {

// A header whose texts beside a place's swatch end in "…" when cut: Qt's own leaves the swatch out
// of the room it measures, so such a text was cut short at the edge without one.
class SwatchHeader final : public QHeaderView
{
public:
    explicit SwatchHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true); // as the table's own header
        setHighlightSections(true);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->icon.isNull() || textElideMode() == Qt::ElideNone) return;
        // The label's room (the section less a margin each side) less the swatch and the gap after it.
        const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, option, this);
        const int icon = option->icon.actualSize(QSize(extent, extent)).width();
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        const int room = sectionSize(logicalIndex) - 2 * margin - icon - 4;
        option->text = option->fontMetrics.elidedText(option->text, textElideMode(), std::max(0, room));
    }
};

} // namespace

QTableWidget* newReadOnlyTable(int rows, int columns, QWidget* parent)
{
    auto* table = new QTableWidget(rows, columns, parent);
    table->setHorizontalHeader(new SwatchHeader(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setTextElideMode(Qt::ElideRight); // a place's name keeps its start
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

void fitTableHeight(QTableWidget* table)
{
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          table->verticalHeader()->defaultSectionSize() * table->rowCount() +
                          2 * table->frameWidth());
}

QTableWidgetItem* numberCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* placeHeader(const PlaceEntry& place, const QString& column)
{
    QPixmap swatch(10, 10);
    swatch.fill(placeColour(place.slot));
    auto* item = new QTableWidgetItem(QIcon(swatch), column.isEmpty() ? place.label() : column);
    if (column.isEmpty()) item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter); // a long name keeps its start
    item->setToolTip(column.isEmpty() ? place.title() : place.title() + QLatin1Char('\n') + column);
    item->setData(Qt::AccessibleTextRole,
                  column.isEmpty() ? place.label() : place.label() + QStringLiteral(": ") + column);
    return item;
}
