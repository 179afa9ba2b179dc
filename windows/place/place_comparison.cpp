// place_comparison.cpp: the strip naming the places side by side.
#include "windows/place/place_comparison.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "windows/place/place_names.h"

namespace {

// Names longer than this many pixels are cut short; the tool tip has them whole.
constexpr int longestName = 170;

// A place's swatch and name, the name cut short to the room the strip gives it: four places side
// by side take no room from the window's other column.
class PlaceName final : public QLabel
{
public:
    PlaceName(const PlaceEntry& place, const QString& suffix, QWidget* parent)
        : QLabel(parent), m_colour(placeColour(place.slot).name()), m_name(place.label()), m_suffix(suffix)
    {
        setToolTip(place.title());
        setAccessibleName(place.label() + suffix);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // What the label needs besides the name: its swatch, the suffix, the margins of rich text.
        const QString shown = showWithin(longestName);
        m_whole = QLabel::sizeHint();
        m_besides = m_whole.width() - fontMetrics().horizontalAdvance(shown);
    }

    QSize sizeHint() const override { return m_whole; }
    QSize minimumSizeHint() const override
    {
        return {m_besides + fontMetrics().horizontalAdvance(m_name.left(3) + QStringLiteral("…")), m_whole.height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        showWithin(width() >= m_whole.width() ? longestName : width() - m_besides);
    }

private:
    QString showWithin(int pixels)
    {
        const QString shown = fontMetrics().elidedText(m_name, Qt::ElideRight, std::max(0, pixels));
        const QString text = QStringLiteral("<span style=\"color:%1\">■</span> ").arg(m_colour) + shown.toHtmlEscaped() +
                             m_suffix;
        if (text != this->text()) setText(text);
        return shown;
    }

    QString m_colour, m_name, m_suffix;
    QSize m_whole;
    int m_besides = 0;
};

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
    auto* name = new PlaceName(place, suffix, this);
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
