// place_comparison.cpp: the strip naming the places side by side.
#include "windows/place/place_comparison.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "windows/place/place_names.h"

namespace {

// Names longer than this many pixels are cut short; the tool tip has them whole.
constexpr int longestName = 170;

} // namespace

ComparisonBar::ComparisonBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->addWidget(new QLabel(QStringLiteral("Comparando:"), this));
    m_row->addStretch(1);
    hide();
}

void ComparisonBar::addName(const PlaceEntry& place, const QString& suffix)
{
    auto* name = new QLabel(this);
    const QString shown = fontMetrics().elidedText(place.label(), Qt::ElideRight, longestName);
    name->setText(QStringLiteral("<span style=\"color:%1\">■</span> ").arg(placeColour(place.slot).name()) +
                  shown.toHtmlEscaped() + suffix);
    name->setToolTip(place.title());
    name->setAccessibleName(place.label() + suffix);
    m_row->insertWidget(m_row->count() - 1, name);
    name->show(); // now, not when the event loop comes round: Tab may go to it at once
    m_items.push_back(name);
}

void ComparisonBar::showPlaces(const std::vector<PlaceEntry>& kept, const PlaceEntry* current)
{
    // Later: the button that asked for this may still be in its click.
    for (QWidget* item : m_items) {
        item->hide();
        item->setObjectName(QString());
        disconnect(item, nullptr, this, nullptr);
        m_row->removeWidget(item);
        item->deleteLater();
    }
    m_items.clear();
    m_removeButtons.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        addName(kept[i], QString());
        auto* remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("removeCompared%1").arg(i));
        remove->setText(QStringLiteral("✕"));
        remove->setAutoRaise(true);
        remove->setFocusPolicy(Qt::StrongFocus);
        const QString what = QStringLiteral("Remover ") + kept[i].label() + QStringLiteral(" da comparação");
        remove->setToolTip(what);
        remove->setAccessibleName(what);
        connect(remove, &QToolButton::clicked, this, [this, i] { emit removeRequested(int(i)); });
        m_row->insertWidget(m_row->count() - 1, remove);
        remove->show();
        m_items.push_back(remove);
        m_removeButtons.push_back(remove);
    }
    if (current) addName(*current, QStringLiteral(" (em vista)"));
    setVisible(!kept.empty());
}
