// place_search.cpp: the place window's search box with completion over the municipal seats.
#include "windows/place/place_search.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// Role under which each listed row keeps its seat's index in the gazetteer; completer_Activated
// reads it back to emit seatChosen.
constexpr int seatRole = Qt::UserRole + 1;

} // namespace

QString seatLabel(const engine::municipality& seat)
{
    return QString::fromStdString(seat.name) + QStringLiteral(" – ") + QString::fromStdString(seat.uf);
}

PlaceSearch::PlaceSearch(const engine::gazetteer* seats, QLineEdit* box)
    : QObject(box), m_seats(seats), m_box(box), m_model(new QStandardItemModel(this)),
      m_completer(new QCompleter(m_model, this))
{
    // The list is filtered here, accents and case aside, so the completer shows it as it is.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    // The completer is tied to the box with setWidget, not installed on it, so it neither filters
    // nor rewrites the box's text itself; it only places its popup under the box.
    m_completer->setWidget(box);
    m_completer->popup()->setAccessibleName(QStringLiteral("Municípios encontrados"));
    // With no gazetteer the slots below return at once, so the model stays empty.
    if (!seats) {
        box->setEnabled(false);
        box->setPlaceholderText(QStringLiteral("lista de municípios indisponível"));
    }
    connect(box, &QLineEdit::textEdited, this, &PlaceSearch::box_Edited);
    connect(box, &QLineEdit::returnPressed, this, &PlaceSearch::box_Return);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &PlaceSearch::completer_Activated);
}

QStringList PlaceSearch::listed() const
{
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row) texts << m_model->item(row)->text();
    return texts;
}

void PlaceSearch::box_Edited(const QString& text)
{
    // Each edit rebuilds the list from scratch, showing at most maxListed seats in the order find
    // returns them.
    m_model->clear();
    if (!m_seats) return;
    for (const std::size_t i : m_seats->find(text.toStdString(), maxListed)) {
        auto* item = new QStandardItem(seatLabel(m_seats->places()[i]));
        item->setData(int(i), seatRole);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    if (m_model->rowCount() > 0)
        m_completer->complete();
    else
        m_completer->popup()->hide();
}

void PlaceSearch::box_Return()
{
    if (!m_seats || m_completer->popup()->isVisible()) return; // the list's own Enter chooses
    // Enter with an empty list, such as after the text was set in code, rebuilds it from the
    // current text first.
    if (m_model->rowCount() == 0) box_Edited(m_box->text());
    if (m_model->rowCount() == 0) return;
    // The row whose text was typed or chosen before, else the best match.
    int row = 0;
    // The last row whose label equals the box's text wins; with no such row, row 0 is taken.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->item(r)->text() == m_box->text()) row = r;
    completer_Activated(m_model->index(row, 0));
}

void PlaceSearch::completer_Activated(const QModelIndex& index)
{
    const QVariant seat = index.data(seatRole);
    if (!seat.isValid()) return;
    m_completer->popup()->hide();
    // setText does not emit textEdited, so the list is not rebuilt here.
    m_box->setText(index.data(Qt::DisplayRole).toString());
    emit seatChosen(seat.toInt());
}
