// place_comparison.h: the strip over the place window's charts that names the places side by side,
// each in its colour, those kept for comparison with a button that takes them away.
#pragma once

#include <vector>

#include <QWidget>

#include "windows/place/place_entry.h"

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QToolButton;
QT_END_NAMESPACE

class ComparisonBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComparisonBar)

public:
    explicit ComparisonBar(QWidget* parent = nullptr);

    /// Names the kept places, each with its remove button, then the place in view (nullptr: none,
    /// or it is one of the kept); hidden while nothing is kept.
    void showPlaces(const std::vector<PlaceEntry>& kept, const PlaceEntry* current);

    /// The remove buttons, one per kept place, in order.
    const std::vector<QToolButton*>& removeButtons() const { return m_removeButtons; }

signals:
    /// The user asked to take the kept place at index away.
    void removeRequested(int index);

private:
    void addName(const PlaceEntry& place, const QString& suffix);

    QHBoxLayout* m_row;
    std::vector<QWidget*> m_items;
    std::vector<QToolButton*> m_removeButtons;
};
