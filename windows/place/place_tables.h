// place_tables.h: the read-only tables of the place window (the months, the places side by side,
// the indices) made and filled one way.
#pragma once

#include <QString>

#include "windows/place/place_entry.h"

QT_BEGIN_NAMESPACE
class QTableWidget;
class QTableWidgetItem;
class QWidget;
QT_END_NAMESPACE

/// A table the user reads but does not edit: Tab goes on to the next control (the arrow keys move
/// between its cells), rows one line high, columns sharing its width.
QTableWidget* newReadOnlyTable(int rows, int columns, QWidget* parent);

/// Fixes the table's height to its header and every row, so none needs scrolling; again after
/// its header or rows change.
void fitTableHeight(QTableWidget* table);

/// A cell holding a number, right-aligned.
QTableWidgetItem* numberCell(const QString& text);

/// The header of a column about one place: what the column holds beside a swatch of the place's
/// colour (the colours and order of the strip naming the places), or its label when column is
/// empty; the place's name and the column in full for screen readers and in the tool tip.
QTableWidgetItem* placeHeader(const PlaceEntry& place, const QString& column);
