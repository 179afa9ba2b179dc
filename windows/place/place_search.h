// place_search.h: the place window's search box: completion over the names of the municipal seats,
// whatever the case and accents typed, each listed as "Name – UF".
#pragma once

#include <QObject>
#include <QStringList>

#include "engine/geography/gazetteer.h"

QT_BEGIN_NAMESPACE
class QCompleter;
class QLineEdit;
class QModelIndex;
class QStandardItemModel;
QT_END_NAMESPACE

/// "São Gonçalo do Amarante – RN".
QString seatLabel(const engine::municipality& seat);

class PlaceSearch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceSearch)

public:
    /// Most seats listed at once.
    static constexpr int maxListed = 60;

    /// Completion for box over seats (nullptr: the box is disabled and says why).
    PlaceSearch(const engine::gazetteer* seats, QLineEdit* box);

    /// The seats listed for the box's text now, as "Name – UF".
    QStringList listed() const;

    QCompleter* completer() const { return m_completer; }

signals:
    /// The user chose the seat at this index of the gazetteer.
    void seatChosen(int index);

private:
    void box_Edited(const QString& text);
    void box_Return();
    void completer_Activated(const QModelIndex& index);

    const engine::gazetteer* m_seats;
    QLineEdit* m_box;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
};
