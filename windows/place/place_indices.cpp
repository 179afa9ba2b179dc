// place_indices.cpp: the place window's tab "Índices".
#include "windows/place/place_indices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "windows/place/place_chart_views.h"
#include "windows/place/place_names.h"
#include "windows/place/place_tables.h"

namespace {

// The starting state of one threshold row: the temperature kind it tests (1..3, as kindName takes
// them), whether a month must fall below or rise above the value, the value in °C, and whether its
// box starts checked.
struct ThresholdDefault
{
    int kind;
    engine::threshold_side side;
    double value;
    bool on;
};

// The maximum, mean and minimum, as the climograph orders them; the minimum's is the one agronomists
// ask first (below 15 °C, for the fruit set of many crops).
constexpr std::array<ThresholdDefault, engine::kind_count> thresholdDefaults{{
    {2, engine::threshold_side::above, 32, false},
    {1, engine::threshold_side::below, 20, false},
    {3, engine::threshold_side::below, 15, true},
}};

// Makes each °C box on the page: -20 to 50 °C, one decimal, half-degree steps. Every default the
// page passes (10, 32, 20 and 15) lies inside that range.
QDoubleSpinBox* newTemperatureBox(QWidget* parent, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-20, 50);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" °C"));
    box->setValue(value);
    box->setKeyboardTracking(false); // the tables follow a whole number, not each digit typed
    return box;
}

// The months that pass, in runs: "Jun–Ago, Dez (4)", a run going on from December to January;
// "nenhum" when none does.
QString monthRuns(const std::array<bool, engine::month_count + 1>& passing)
{
    // Slot 0 of the array is not read; months are 1..12. With no passing month or all twelve, the
    // function returns before the run search below. That search needs at least one month that does
    // not pass: without one, the loop that looks for a starting month would run past December.
    int count = 0;
    for (int m = 1; m <= engine::month_count; ++m) count += passing[std::size_t(m)] ? 1 : 0;
    if (count == 0) return QStringLiteral("nenhum");
    if (count == engine::month_count) return QStringLiteral("todos (12)");
    // Start just after a month that does not pass, so that no run is cut at the year's end.
    int start = 1;
    while (passing[std::size_t(start)]) ++start;
    QStringList runs;
    for (int i = 1; i <= engine::month_count; ++i) {
        // Walks the twelve months once, starting just after the failing month. For example, with
        // start = 3 it visits 4, 5, …, 12, 1, 2 and ends on 3.
        const int month = (start + i - 1) % engine::month_count + 1;
        // The month before, wrapping around the year: month 1 gives (1 + 10) % 12 + 1 = 12, and
        // month 5 gives 4.
        const int before = (month + engine::month_count - 2) % engine::month_count + 1;
        // Only a month that passes while the one before it does not can begin a run. Every other
        // month is either outside all runs or is covered by the walk from its run's first month.
        if (!passing[std::size_t(month)] || passing[std::size_t(before)]) continue;
        // Extends the run while the next month passes, with December stepping to January. If Dec
        // and Jan pass and Feb does not, start becomes 2, Dec begins a run, last reaches 1, and
        // the run reads "Dez–Jan". The walk always stops, because at least one month fails.
        int last = month;
        while (passing[std::size_t(last % engine::month_count + 1)]) last = last % engine::month_count + 1;
        runs << (last == month ? shortMonthName(month)
                               : shortMonthName(month) + QStringLiteral("–") + shortMonthName(last));
    }
    return runs.join(QStringLiteral(", ")) + QStringLiteral(" (%1)").arg(count);
}

// The threshold's wording comes from the engine as a std::string and is turned into a QString for
// the summary's row names.
QString thresholdCaption(const engine::temperature_threshold& t)
{
    return QString::fromStdString(engine::threshold_caption(t, engine::semicolon_csv));
}

} // namespace

// Stacks the settings, a "no place" note, the summary table, the ETP chart and the monthly table
// in one scrolling column.
PlaceIndicesPage::PlaceIndicesPage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page is taller than the window leaves the tabs: it scrolls.
    auto* scroll = new QScrollArea(this);
    // Lets the inner column follow the scroll area's width, so it scrolls only vertically when the
    // column is taller.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->addWidget(createSettings());

    m_note = new QLabel(QStringLiteral("Sem local estimado."), content);
    m_note->setObjectName(QStringLiteral("indicesNote"));
    m_note->setAlignment(Qt::AlignCenter);
    column->addWidget(m_note);

    // The table starts with no rows or columns. showSummary sets both on each refresh, because the
    // number of rows depends on how many thresholds are on.
    m_summary = newReadOnlyTable(0, 0, content);
    m_summary->setObjectName(QStringLiteral("indicesSummary"));
    m_summary->setAccessibleName(QStringLiteral("Resumo dos índices"));
    m_summary->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    column->addWidget(m_summary);

    m_chart = newChartView(content);
    m_chart->setObjectName(QStringLiteral("etpChart"));
    m_chart->setAccessibleName(QStringLiteral("Evapotranspiração potencial mensal"));
    m_chart->setMinimumHeight(230);
    m_chart->setFocusPolicy(Qt::NoFocus); // the table below holds its numbers
    // A stretch of 1 gives the chart whatever height the column has left over. The tables keep the
    // heights fitTableHeight gives them.
    column->addWidget(m_chart, 1);

    // Thirteen rows: the twelve months at 0..11, then the yearly "Ano" row at index month_count.
    // showMonths writes yearly totals to that last row.
    m_months = newReadOnlyTable(engine::month_count + 1, 0, content);
    m_months->setObjectName(QStringLiteral("indicesTable"));
    m_months->setAccessibleName(QStringLiteral("Evapotranspiração e graus-dia mensais"));
    QStringList months;
    for (int month = 1; month <= engine::month_count; ++month) months << shortMonthName(month);
    m_months->setVerticalHeaderLabels(months << QStringLiteral("Ano"));
    m_months->horizontalHeader()->setToolTip(QStringLiteral("ETP: Thornthwaite (1948), ajustada ao fotoperíodo da "
                                                            "latitude e aos dias do mês; graus-dia: Villa Nova et al. "
                                                            "(1972), das temperaturas máxima e mínima"));
    column->addWidget(m_months);

    scroll->setWidget(content);
    outer->addWidget(scroll);
    // An empty list makes refresh compute no indices and show only the note. This call has to come
    // last, because refresh touches every widget built above.
    showPlaces({});
}

// Lays out a grid. Row 0 holds the degree-day base. Rows 1..3 hold one threshold each: its check
// box, its side and its value. Any change to any of these calls refresh, which recomputes
// everything.
QWidget* PlaceIndicesPage::createSettings()
{
    auto* box = new QGroupBox(QStringLiteral("Parâmetros"), this);
    auto* grid = new QGridLayout(box);
    m_base = newTemperatureBox(box, 10);
    m_base->setObjectName(QStringLiteral("degreeDayBase"));
    m_base->setAccessibleName(QStringLiteral("Temperatura base dos graus-dia"));
    m_base->setToolTip(QStringLiteral("Graus-dia acumulados acima desta temperatura, das temperaturas máxima e "
                                      "mínima de cada mês (Villa Nova et al., 1972)"));
    auto* baseLabel = new QLabel(QStringLiteral("Gra&us-dia acima de:"), box);
    baseLabel->setBuddy(m_base);
    grid->addWidget(baseLabel, 0, 0);
    // The base box spans columns 1 and 2, so it lines up with the side and value boxes of the
    // threshold rows beneath it.
    grid->addWidget(m_base, 0, 1, 1, 2);
    // Because keyboard tracking is off, this signal fires on a finished value, not on each digit
    // typed.
    connect(m_base, &QDoubleSpinBox::valueChanged, this, &PlaceIndicesPage::refresh);

    // m_thresholds and thresholdDefaults both have kind_count entries, so index i pairs each row
    // with its default.
    for (std::size_t i = 0; i < m_thresholds.size(); ++i) {
        const ThresholdDefault& d = thresholdDefaults[i];
        Threshold& t = m_thresholds[i];
        t.kind = d.kind;
        t.on = new QCheckBox(QStringLiteral("Meses com ") + kindName(d.kind), box);
        // Drops the first two characters of the kind's name: "T-Min" gives the object name
        // "thresholdMin".
        t.on->setObjectName(QStringLiteral("threshold%1").arg(kindName(d.kind).mid(2)));
        t.on->setChecked(d.on);
        t.side = new QComboBox(box);
        // Index 0 means below and index 1 means above. settings() reads the index back with the
        // same mapping.
        t.side->addItems({QStringLiteral("abaixo de"), QStringLiteral("acima de")});
        t.side->setCurrentIndex(d.side == engine::threshold_side::above ? 1 : 0);
        t.side->setAccessibleName(kindName(d.kind) + QStringLiteral(": abaixo ou acima do limite"));
        t.value = newTemperatureBox(box, d.value);
        t.value->setAccessibleName(QStringLiteral("Limite de ") + kindName(d.kind));
        const int row = int(i) + 1;
        grid->addWidget(t.on, row, 0);
        grid->addWidget(t.side, row, 1);
        grid->addWidget(t.value, row, 2);
        connect(t.on, &QCheckBox::toggled, this, &PlaceIndicesPage::refresh);
        connect(t.side, &QComboBox::currentIndexChanged, this, &PlaceIndicesPage::refresh);
        connect(t.value, &QDoubleSpinBox::valueChanged, this, &PlaceIndicesPage::refresh);
    }
    // An empty fourth column takes the spare width, which keeps the controls packed at the left.
    grid->setColumnStretch(3, 1);
    return box;
}

// Builds the settings from the widgets each time it is called. Only checked rows give a threshold,
// in row order (maximum, mean, minimum), so the list holds anywhere from 0 to 3 thresholds.
engine::agro_settings PlaceIndicesPage::settings() const
{
    engine::agro_settings settings;
    settings.degree_day_base = m_base->value();
    for (const Threshold& t : m_thresholds)
        if (t.on->isChecked())
            settings.thresholds.push_back(
                {t.kind, t.side->currentIndex() == 1 ? engine::threshold_side::above : engine::threshold_side::below,
                 t.value->value()});
    return settings;
}

void PlaceIndicesPage::showPlaces(const std::vector<PlaceEntry>& places)
{
    // Keeps a copy of the places. Later changes to a setting recompute from this copy without the
    // caller.
    m_places = places;
    refresh();
}

void PlaceIndicesPage::refresh()
{
    // Recomputes every place's indices with the current settings. m_indices stays parallel to
    // m_places, index for index, and the three show functions rely on that.
    const engine::agro_settings s = settings();
    m_indices.clear();
    for (const PlaceEntry& place : m_places) m_indices.push_back(engine::compute_agro_indices(place.climate.value, place.lat, s));
    const bool any = !m_places.empty();
    m_note->setVisible(!any);
    // With no places, only the note shows. With any place, the note hides and the summary, chart
    // and monthly table show.
    for (QWidget* part : {static_cast<QWidget*>(m_summary), m_chart, static_cast<QWidget*>(m_months)})
        part->setVisible(any);
    showSummary();
    showMonths();
    showChart();
}

void PlaceIndicesPage::showSummary()
{
    // Reads the settings again so the row names use the same base and thresholds that refresh just
    // computed with.
    const engine::agro_settings s = settings();
    QStringList rows{QStringLiteral("Média anual (°C)"), QStringLiteral("Amplitude anual (°C)"),
                     QStringLiteral("Mês mais quente – mais frio"), QStringLiteral("ETP anual (mm)"),
                     QStringLiteral("Graus-dia no ano (acima de ") + decimalText(s.degree_day_base, 1) +
                         QStringLiteral(" °C)")};
    for (const engine::temperature_threshold& t : s.thresholds) rows << QStringLiteral("Meses com ") + thresholdCaption(t);
    // clear() also removes the headers. The row names and each place's column header are then set
    // anew below.
    m_summary->clear();
    m_summary->setRowCount(int(rows.size()));
    m_summary->setColumnCount(int(m_places.size()));
    m_summary->setVerticalHeaderLabels(rows);
    for (int c = 0; c < int(m_places.size()); ++c) {
        const engine::agro_indices& x = m_indices[std::size_t(c)];
        m_summary->setHorizontalHeaderItem(c, placeHeader(m_places[std::size_t(c)], QString()));
        // Five fixed cells, in the order of the first five row names. One month-run text per
        // threshold follows. The summary pairs these with the threshold rows by position.
        QStringList cells{decimalText(x.annual_mean, 2), decimalText(x.amplitude, 2),
                          shortMonthName(x.warmest_month) + QStringLiteral(" – ") + shortMonthName(x.coldest_month),
                          decimalText(x.etp.annual, 0), decimalText(x.annual_degree_days, 0)};
        for (const auto& passing : x.passing) cells << monthRuns(passing);
        for (int r = 0; r < int(cells.size()); ++r) {
            QTableWidgetItem* item = numberCell(cells[r]);
            item->setToolTip(m_places[std::size_t(c)].label() + QStringLiteral(" – ") + rows[r] +
                             QStringLiteral(": ") + cells[r]);
            m_summary->setItem(r, c, item);
        }
    }
    // Sizes the table to its rows, so the page's scroll area does the scrolling instead of the
    // table.
    fitTableHeight(m_summary);
}

// The evapotranspiration of every place, then their degree-days, the places in the order and
// colours of the strip that names them.
void PlaceIndicesPage::showMonths()
{
    // With one place, column 0 holds ETP and column 1 holds degree-days. With several, ETP fills
    // columns 0..count-1 and degree-days fill count..2·count-1. For example, with three places the
    // second one (p = 1) uses columns 1 and 4.
    const int count = int(m_places.size());
    const bool several = count > 1;
    const QString etp = QStringLiteral("ETP (mm)"), degreeDays = QStringLiteral("Graus-dia");
    // clearContents keeps the header items, but every column's header is set again below for the
    // current layout.
    m_months->clearContents();
    m_months->setColumnCount(2 * count);
    for (int p = 0; p < count; ++p) {
        const PlaceEntry& place = m_places[std::size_t(p)];
        const engine::agro_indices& x = m_indices[std::size_t(p)];
        const int etpColumn = several ? p : 0, degreeColumn = several ? count + p : 1;
        m_months->setHorizontalHeaderItem(etpColumn, several ? placeHeader(place, etp) : new QTableWidgetItem(etp));
        m_months->setHorizontalHeaderItem(degreeColumn, several ? placeHeader(place, degreeDays)
                                                                 : new QTableWidgetItem(degreeDays + QStringLiteral(" (°C·dia)")));
        for (int month = 1; month <= engine::month_count; ++month) {
            m_months->setItem(month - 1, etpColumn, numberCell(decimalText(x.etp.monthly[std::size_t(month)], 1)));
            m_months->setItem(month - 1, degreeColumn, numberCell(decimalText(x.degree_days[std::size_t(month)], 0)));
        }
        // The last row holds the yearly figures: annual ETP to one decimal, and the year's
        // degree-days as a whole number.
        m_months->setItem(engine::month_count, etpColumn, numberCell(decimalText(x.etp.annual, 1)));
        m_months->setItem(engine::month_count, degreeColumn, numberCell(decimalText(x.annual_degree_days, 0)));
    }
    fitTableHeight(m_months);
}

void PlaceIndicesPage::showChart()
{
    PlaceChartViews* charts = placeChartViews();
    // Without the chart views the chart is left untouched.
    if (!charts) return;
    if (m_places.empty()) {
        charts->clear(m_chart);
        return;
    }
    std::vector<ChartPlace> bars;
    for (std::size_t p = 0; p < m_places.size(); ++p)
        bars.push_back({m_places[p].label(), placeColour(m_places[p].slot), m_places[p].climate, m_indices[p].etp.monthly});
    QString title = QStringLiteral("Evapotranspiração potencial mensal (Thornthwaite)");
    // With a single place, the title gets a second line naming it and giving its annual ETP, e.g.
    // "… – 1650 mm no ano".
    if (m_places.size() == 1)
        title += QStringLiteral("<br>") + m_places.front().title() + QStringLiteral(" – ") +
                 decimalText(m_indices.front().etp.annual, 0) + QStringLiteral(" mm no ano");
    charts->showEtp(m_chart, bars, title);
}
