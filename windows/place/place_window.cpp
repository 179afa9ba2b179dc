// place_window.cpp: the window "Estimativa para um local": its controls, the place set by name, by
// typing or on the map, and the places kept beside it for comparison.
#include "windows/place/place_window.h"

#include <array>
#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFormLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/core/app_state.h"
#include "engine/text/text.h"
#include "toolkit/main_window_link.h"
#include "toolkit/name_box.h"
#include "toolkit/prompts.h"
#include "windows/common/coordinate_text.h"
#include "windows/common/qt_text.h"
#include "windows/common/warming_box.h"
#include "windows/place/place_chart_views.h"
#include "windows/place/place_comparison.h"
#include "windows/place/place_indices.h"
#include "windows/place/place_map.h"
#include "windows/place/place_names.h"
#include "windows/place/place_search.h"
#include "windows/place/place_tables.h"

namespace {

QPointer<PlaceWindow> g_window;

// Map clicks land every few hundredths of a degree: three decimals say all they know.
double clickPrecision(double degrees)
{
    return std::round(degrees * 1000) / 1000;
}

} // namespace

std::optional<double> boxNumber(const QString& text)
{
    QString number = text.trimmed();
    number.replace(QChar(0x2212), QLatin1Char('-')); // a typographic minus, pasted from elsewhere
    const auto value = engine::parse_number(number.toStdString(), engine::decimal_mark::point_or_comma);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

PlaceWindow::PlaceWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window), m_state(state), m_link(link), m_data(state.app_dir)
{
    setObjectName(QStringLiteral("PlaceWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0 - Estimativa para um local"));
    // The spin boxes take and show a decimal comma, as the hints of the boxes ask for one.
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    createControls();
    connectSignals();
    setAltitudeNote();
    showNoEstimate(QStringLiteral("Escolha um município, clique no mapa ou digite as coordenadas do local."));
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() : QSize(1024, 768);
    resize(std::min(1000, room.width() - 24), std::min(700, room.height() - 48));
}

PlaceWindow::~PlaceWindow()
{
    // A box that loses the focus while the children are deleted says its editing finished; by
    // then this window is no longer one to handle it.
    for (QLineEdit* box : {m_searchBox, m_longitudeBox, m_latitudeBox, m_altitudeBox, m_nameBox}) box->disconnect(this);
}

void PlaceWindow::createControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(createPlacePanel(), 2);
    layout->addWidget(createResultsPanel(), 3);
}

// Tab visits the controls in the order they are made: the place, the map, the tabs and what the
// tab in view holds, then the buttons. The buttons that take kept places away, made later, come
// right after the map, as the strip that holds them comes before the tabs.
void PlaceWindow::updateTabOrder()
{
    QWidget* previous = m_map;
    for (QWidget* remove : m_comparison->removeButtons()) {
        setTabOrder(previous, remove);
        previous = remove;
    }
}

QWidget* PlaceWindow::createPlacePanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_searchBox = named(new QLineEdit(panel), "searchBox", QStringLiteral("Buscar município"));
    m_searchBox->setPlaceholderText(QStringLiteral("nome do município, sem acentos se quiser"));
    m_searchBox->setClearButtonEnabled(true);
    m_search = new PlaceSearch(m_data.seats(), m_searchBox);
    m_longitudeBox = named(new QLineEdit(panel), "longitudeBox", QStringLiteral("Longitude em graus"));
    m_latitudeBox = named(new QLineEdit(panel), "latitudeBox", QStringLiteral("Latitude em graus"));
    m_altitudeBox = named(new QLineEdit(panel), "altitudeBox", QStringLiteral("Altitude em metros"));
    m_longitudeBox->setPlaceholderText(QStringLiteral("ex.: -38,54 (oeste negativo)"));
    m_latitudeBox->setPlaceholderText(QStringLiteral("ex.: -3,72 (sul negativo)"));
    m_altitudeBox->setPlaceholderText(QStringLiteral("metros"));
    m_altitudeNote = named(new QLabel(panel), "altitudeNote");
    m_altitudeNote->setWordWrap(true);
    m_altitudeNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_altitudeNote->installEventFilter(this); // its room follows its width: reserveTextRoom
    m_nameBox = named(new QLineEdit(panel), "nameBox", QStringLiteral("Nome do local no relatório"));
    keepNameOnOneLine(m_nameBox);
    const auto row = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, panel);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("&Município:"), m_searchBox);
    row(QStringLiteral("Lon&gitude (°):"), m_longitudeBox);
    row(QStringLiteral("La&titude (°):"), m_latitudeBox);
    row(QStringLiteral("&Altitude (m):"), m_altitudeBox);
    form->addRow(QString(), m_altitudeNote);
    row(QStringLiteral("&Nome:"), m_nameBox);
    column->addLayout(form);

    m_stateLabel = named(new QLabel(panel), "stateLabel");
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stateLabel->installEventFilter(this);
    column->addWidget(m_stateLabel);
    m_map = named(new PlaceMap(m_data.outlines(), panel), "placeMap");
    m_map->setArea(0, &m_data.fitStations());
    auto* mapLabel = new QLabel(QStringLiteral("Ma&pa (clique ou setas; pontos: postos de ajuste da área):"), panel);
    mapLabel->setWordWrap(true);
    mapLabel->setBuddy(m_map);
    column->addWidget(mapLabel);
    column->addWidget(m_map, 1);
    return panel;
}

QWidget* PlaceWindow::createResultsPanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // A screen reader reads the warnings themselves as the panel's name, and hears them change.
    m_warnings = named(new QLabel(panel), "warnings");
    m_warnings->setAccessibleDescription(QStringLiteral("Avisos sobre a estimativa"));
    m_warnings->setWordWrap(true);
    m_warnings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_warnings->setMargin(6);
    column->addWidget(m_warnings);
    m_comparison = named(new ComparisonBar(panel), "comparisonBar");
    column->addWidget(m_comparison);

    // Which estimate the charts, the tables and the exports show, for every place.
    auto* choice = new QHBoxLayout;
    m_refinedChoice = named(new QRadioButton(QStringLiteral("Estimati&va refinada"), panel), "refinedChoice");
    m_refinedChoice->setToolTip(QStringLiteral(
        "A superfície corrigida pelo que os postos de ajuste próximos dizem dela; faixas e ± são o erro padrão "
        "de cada local"));
    m_surfaceChoice = named(new QRadioButton(QStringLiteral("Superfície"), panel), "surfaceChoice");
    m_surfaceChoice->setToolTip(QStringLiteral(
        "Só longitude, latitude e altitude, como nos relatórios; faixas e ± são o erro da validação cruzada da área"));
    m_refinedChoice->setChecked(true);
    choice->addWidget(m_refinedChoice);
    choice->addWidget(m_surfaceChoice);
    choice->addStretch(1);
    column->addLayout(choice);
    column->addWidget(createWarmingRow(panel));

    m_tabs = named(new QTabWidget(panel), "tabs");
    auto* climatePage = new QWidget(m_tabs);
    auto* climateColumn = new QVBoxLayout(climatePage);
    climateColumn->setContentsMargins(4, 4, 4, 4);
    m_climograph = named(newChartView(climatePage), "climograph", QStringLiteral("Climograma"));
    m_climograph->setFocusPolicy(Qt::NoFocus); // the table beside it holds its numbers
    m_climograph->setMinimumHeight(240);
    m_table = named(newReadOnlyTable(engine::month_count + 1, 0, climatePage), "climateTable",
                    QStringLiteral("Temperaturas mensais e erros"));
    QStringList months;
    for (int month = 1; month <= engine::month_count; ++month)
        months << qs(engine::month_display_names[std::size_t(month)]);
    m_table->setVerticalHeaderLabels(months << QStringLiteral("Ano"));
    climateColumn->addWidget(m_climograph, 1);
    climateColumn->addWidget(m_table, 0);
    m_tabs->addTab(climatePage, QStringLiteral("&Climograma"));

    m_seriesPages = named(new QStackedWidget(m_tabs), "seriesPages");
    m_seriesNote = named(new QLabel(m_seriesPages), "seriesNote");
    m_seriesNote->setWordWrap(true);
    m_seriesNote->setAlignment(Qt::AlignCenter);
    m_seriesChart = named(newChartView(m_seriesPages), "seriesChart", QStringLiteral("Série mensal"));
    m_seriesChart->setFocusPolicy(Qt::NoFocus);
    m_seriesPages->addWidget(m_seriesNote);
    m_seriesPages->addWidget(m_seriesChart);
    m_tabs->addTab(m_seriesPages, QStringLiteral("&Série"));

    m_indices = named(new PlaceIndicesPage(m_tabs), "indicesPage");
    m_tabs->addTab(m_indices, QStringLiteral("Ín&dices"));
    column->addWidget(m_tabs, 1);

    auto* buttons = new QHBoxLayout;
    m_compareButton = named(new QPushButton(QStringLiteral("C&omparar"), panel), "compareButton");
    m_compareButton->setToolTip(QStringLiteral("Mantém este local no gráfico e na tabela para compará-lo com o "
                                               "próximo escolhido (até %1 locais)")
                                    .arg(maxComparedPlaces));
    m_reportButton = named(new QPushButton(QStringLiteral("&Relatório"), panel), "reportButton");
    m_reportButton->setToolTip(QStringLiteral("Grava o relatório de todos os meses do local em dados.txt e o mostra"));
    m_exportButton = named(new QPushButton(QStringLiteral("&Exportar CSV..."), panel), "exportButton");
    m_exportButton->setToolTip(
        QStringLiteral("Grava a tabela da aba visível (com os locais comparados) num arquivo CSV"));
    m_imageButton = named(new QPushButton(QStringLiteral("Salvar &imagem..."), panel), "imageButton");
    m_imageButton->setToolTip(QStringLiteral("Grava o gráfico visível numa imagem PNG"));
    m_closeButton = named(new QPushButton(QStringLiteral("&Fechar"), panel), "closeButton");
    buttons->addWidget(m_compareButton);
    buttons->addWidget(m_reportButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_imageButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    column->addLayout(buttons);
    return panel;
}

void PlaceWindow::connectSignals()
{
    connect(m_search, &PlaceSearch::seatChosen, this, &PlaceWindow::pickSeat);
    connect(m_map, &PlaceMap::placePicked, this, &PlaceWindow::pickPlace);
    connect(m_longitudeBox, &QLineEdit::editingFinished, this, &PlaceWindow::coordinates_Finished);
    connect(m_latitudeBox, &QLineEdit::editingFinished, this, &PlaceWindow::coordinates_Finished);
    connect(m_altitudeBox, &QLineEdit::textEdited, this, &PlaceWindow::altitudeBox_Edited);
    connect(m_altitudeBox, &QLineEdit::editingFinished, this, &PlaceWindow::altitudeBox_Finished);
    connect(m_nameBox, &QLineEdit::textEdited, this, [this] {
        m_nameFromSeat = false;
        m_nameKept = false;
    });
    connect(m_nameBox, &QLineEdit::editingFinished, this, [this] {
        if (m_estimate && m_nameBox->isModified()) updateEstimate(); // the charts' titles name the place
        m_nameBox->setModified(false);
    });
    connect(m_refinedChoice, &QRadioButton::toggled, this, [this] {
        if (m_estimate)
            updateEstimate();
        else
            showPlaces();
    });
    connect(m_warmingBox, &WarmingBox::scenarioChanged, this, [this] {
        if (m_estimate)
            updateEstimate(); // the series too
        else
            showPlaces();
    });
    connect(m_todayCheck, &QCheckBox::toggled, this, [this] { showPlaces(); });
    connect(m_reportButton, &QPushButton::clicked, this, &PlaceWindow::reportButton_Click);
    connect(m_exportButton, &QPushButton::clicked, this, &PlaceWindow::exportButton_Click);
    connect(m_imageButton, &QPushButton::clicked, this, &PlaceWindow::imageButton_Click);
    connect(m_compareButton, &QPushButton::clicked, this, &PlaceWindow::compareButton_Click);
    connect(m_comparison, &ComparisonBar::removeRequested, this, &PlaceWindow::removeCompared);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Escape closes the window as a dialog's would, once no control of it has taken the key. A list
// open over it (the municipalities found, a box's choices) closes first, also when the key reaches
// the box under the list instead of the list: where the platform does not give the list the
// keyboard, or a tool types into the control in focus.
void PlaceWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (QWidget* list = m_search->completer()->popup(); list->isVisible())
            list->hide();
        else if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PlaceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_altitudeNote || watched == m_stateLabel)) reserveTextRoom();
    return QWidget::eventFilter(watched, event);
}

// The altitude note and the state take, at their width, the room of their longest text at all
// times, no more and no less, so the map below them stays where it is whatever they say (a click on
// it must not move it under the pointer).
void PlaceWindow::reserveTextRoom()
{
    const auto room = [](QLabel* label, const QStringList& texts) {
        QLabel probe;
        probe.setFont(label->font());
        probe.setWordWrap(true);
        probe.setMargin(label->margin());
        int height = 0;
        for (const QString& text : texts) {
            probe.setText(text);
            height = std::max(height, probe.heightForWidth(label->width()));
        }
        if (label->height() != height || label->minimumHeight() != height) label->setFixedHeight(height);
    };
    room(m_altitudeNote,
         {altitudeNoteText(AltitudeOrigin::Suggested, false), altitudeNoteText(AltitudeOrigin::None, true)});
    QStringList states{QStringLiteral("Estado: —")};
    if (const engine::state_map* map = m_data.states())
        for (const engine::state_outline& state : map->states())
            if (state.area > 0) states << stateText(state);
    room(m_stateLabel, states);
}

void PlaceWindow::reportProblems()
{
    if (m_data.problems().isEmpty()) return;
    prompts().message(this, PromptIcon::Exclamation, QStringLiteral("Ruzerur"),
                      QStringLiteral("Alguns arquivos de dados não puderam ser lidos na pasta do programa:\n\n") +
                          m_data.problems().join(QLatin1Char('\n')));
}

void PlaceWindow::pickSeat(int index)
{
    if (!m_data.seats() || index < 0 || std::size_t(index) >= m_data.seats()->places().size()) return;
    const engine::municipality& seat = m_data.seats()->places()[std::size_t(index)];
    m_seat = index;
    m_searchBox->setText(seatLabel(seat));
    m_longitudeBox->setText(coordinateTextWithComma(seat.seat.lon));
    m_latitudeBox->setText(coordinateTextWithComma(seat.seat.lat));
    m_altitudeBox->setText(seat.alt ? coordinateTextWithComma(*seat.alt) : QString());
    m_altitudeOrigin = seat.alt ? AltitudeOrigin::Seat : AltitudeOrigin::None;
    m_nameBox->setText(QString::fromStdString(seat.name) + QStringLiteral(" (") + QString::fromStdString(seat.uf) +
                       QLatin1Char(')'));
    m_nameFromSeat = true;
    m_nameKept = false;
    setAltitudeNote();
    updateEstimate();
}

void PlaceWindow::pickPlace(double lon, double lat)
{
    lon = clickPrecision(lon);
    lat = clickPrecision(lat);
    leaveSeat();
    m_longitudeBox->setText(coordinateTextWithComma(lon));
    m_latitudeBox->setText(coordinateTextWithComma(lat));
    suggestAltitude(lon, lat);
    updateEstimate();
}

// The place is no longer the seat found by name: neither the search box nor the name box names
// it any more (a name the user typed stays).
void PlaceWindow::leaveSeat()
{
    if (m_seat) m_searchBox->clear();
    m_seat.reset();
    // A name typed for a place now kept for comparison is that place's, not the next one's.
    if (m_nameFromSeat || m_nameKept) {
        m_nameBox->clear();
        m_nameFromSeat = false;
        m_nameKept = false;
    }
}

void PlaceWindow::coordinates_Finished()
{
    if (boxesKey() == m_estimatedKey) return; // focus left a box that did not change
    leaveSeat();
    const auto lon = boxNumber(m_longitudeBox->text());
    const auto lat = boxNumber(m_latitudeBox->text());
    if (lon && lat && m_altitudeOrigin != AltitudeOrigin::Typed) suggestAltitude(*lon, *lat);
    updateEstimate();
}

void PlaceWindow::altitudeBox_Edited()
{
    m_altitudeOrigin = AltitudeOrigin::Typed;
    setAltitudeNote();
}

void PlaceWindow::altitudeBox_Finished()
{
    if (boxesKey() != m_estimatedKey) updateEstimate();
}

void PlaceWindow::suggestAltitude(double lon, double lat)
{
    const auto alt = m_data.suggester().suggest({lon, lat});
    m_altitudeBox->setText(alt ? coordinateTextWithComma(std::round(*alt)) : QString());
    m_altitudeOrigin = alt ? AltitudeOrigin::Suggested : AltitudeOrigin::None;
    setAltitudeNote();
}

void PlaceWindow::setAltitudeNote()
{
    QFont font = m_altitudeBox->font();
    font.setItalic(m_altitudeOrigin == AltitudeOrigin::Suggested);
    m_altitudeBox->setFont(font);
    m_altitudeNote->setText(altitudeNoteText(m_altitudeOrigin, m_seat.has_value()));
}

QString PlaceWindow::altitudeNoteText(AltitudeOrigin origin, bool seat) const
{
    switch (origin) {
    case AltitudeOrigin::Suggested: {
        QString note = QStringLiteral("Altitude aproximada, das altitudes conhecidas mais próximas");
        if (const engine::accuracy_table* accuracy = m_data.accuracy())
            note += QStringLiteral(": erro típico de %1 m, até %2 m em 9 de cada 10 locais")
                        .arg(std::lround(accuracy->altitude.median))
                        .arg(std::lround(accuracy->altitude.p90));
        return note + QStringLiteral(". Corrija-a se souber a do local.");
    }
    case AltitudeOrigin::Seat:
        return QStringLiteral("Altitude da sede do município (IBGE).");
    case AltitudeOrigin::None:
        return seat ? QStringLiteral("Altitude da sede desconhecida: digite-a.") : QString();
    case AltitudeOrigin::Typed:
        break;
    }
    return QStringLiteral("Altitude digitada.");
}

QString PlaceWindow::stateText(const engine::state_outline& state)
{
    return QStringLiteral("Estado: ") + QString::fromStdString(state.name) + QStringLiteral(" (") +
           QString::fromStdString(state.abbreviation) + QStringLiteral(")\n") +
           qs(engine::area_table.at(std::size_t(state.area)).display_name);
}

QString PlaceWindow::boxesKey() const
{
    return m_longitudeBox->text() + QLatin1Char('\n') + m_latitudeBox->text() + QLatin1Char('\n') +
           m_altitudeBox->text();
}

PlaceWindow* openPlaceWindow(engine::app_state& state, MainWindowLink& link, std::optional<QPointF> place)
{
    if (g_window && !g_window->isVisible()) g_window.clear(); // closed, on its way to deletion
    const bool opening = !g_window;
    if (opening) g_window = new PlaceWindow(state, link, link.mainWidget());
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    if (opening) g_window->reportProblems();
    if (place && g_window) g_window->pickPlace(place->x(), place->y());
    return g_window;
}

PlaceWindow* openedPlaceWindow()
{
    if (g_window && !g_window->isVisible()) g_window.clear();
    return g_window;
}
