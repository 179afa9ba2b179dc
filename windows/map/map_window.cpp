// map_window.cpp: the window "Mapa de temperatura": its controls, and the choices that change the
// map.
#include "windows/map/map_window.h"

#include <array>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/core/app_state.h"
#include "raster/gdal_support.h"
#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"
#include "windows/common/qt_text.h"
#include "windows/common/warming_box.h"
#include "windows/map/map_canvas.h"
#include "windows/map/warming_zoning_table.h"
#include "windows/place/place_window.h"

namespace {

// Holds the single map window. The window deletes itself when closed (WA_DeleteOnClose), and
// QPointer then turns null by itself, so a dangling pointer is never left here.
QPointer<MapWindow> g_window;

const QString messageTitle = QStringLiteral("Ruzerur");

// Items are in kind order, so a box's index is the kind minus one: index 0 is kind 1 (T-Med) and
// index 2 is kind 3 (T-Min). Callers add 1 when reading and subtract 1 when setting.
QComboBox* kindBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = named(new QComboBox(parent), name, accessibleName);
    box->addItems({QStringLiteral("T-Med (média)"), QStringLiteral("T-Max (máxima)"), QStringLiteral("T-Min (mínima)")});
    return box;
}

// One item per period from 1 to period_count, in order, so the current index is the period minus
// one. Slot 0 of period_display_names is never shown.
QComboBox* periodBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = named(new QComboBox(parent), name, accessibleName);
    for (int period = 1; period <= engine::period_count; ++period)
        box->addItem(qs(engine::period_display_names[std::size_t(period)]));
    return box;
}

// A bound of a zoning condition: −20 to 50 °C in 0.5 steps with one decimal, shown with the
// window's decimal comma because the window's locale is set before the controls are made.
QDoubleSpinBox* degreesBox(QWidget* parent, const char* name, const QString& accessibleName, double value)
{
    auto* box = named(new QDoubleSpinBox(parent), name, accessibleName);
    box->setRange(-20, 50);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" °C"));
    box->setValue(value);
    return box;
}

} // namespace

// The order matters. The controls exist before connectSignals wires them. The shipped elevation is
// read only when both the state map and the models loaded, so without them the scene has no grid.
// showLayer and showZoning then bring every control and the scene in line with the initial
// choices.
MapWindow::MapWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window), m_state(state), m_link(link), m_data(state.app_dir), m_scene(m_data)
{
    setObjectName(QStringLiteral("MapWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0 - Mapa de temperatura"));
    // Every number of the window in one form: the decimal comma of the °C fields.
    setLocale(mapLocale());
    createControls();
    connectSignals();
    if (m_data.states() && m_data.models()) {
        try {
            m_scene.setElevation(m_data.shippedElevation());
        } catch (const std::exception& e) {
            m_elevationLabel->setText(QStringLiteral("Elevação indisponível: ") + QString::fromUtf8(e.what()));
        }
    }
    // Runs after setElevation, so the elevation label, the buttons and the zoning box follow
    // whether a grid was made.
    showLayer();
    showZoning();
    // Fits the window to the screen with a margin. On a 1366×768 available area: min(1180, 1342) =
    // 1180 wide and min(860, 720) = 720 high. Without a screen, 1280×900 is assumed.
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() : QSize(1280, 900);
    resize(std::min(1180, room.width() - 24), std::min(860, room.height() - 48));
}

MapWindow::~MapWindow() = default;

// Lays out the panel on the left, the canvas on the right and the status bar below. Then it sets
// the keyboard order, which needs every control already made.
void MapWindow::createControls()
{
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(createPanel(), 0);
    auto* mapColumn = new QVBoxLayout;
    // The canvas draws straight from m_scene, so after any change to the scene the window only
    // calls m_canvas->update().
    m_canvas = named(new MapCanvas(m_scene, m_data.outlines(), &m_data.fitStations(), this), "mapCanvas");
    auto* mapLabel = new QLabel(
        QStringLiteral("M&apa (arraste ou setas para mover, roda ou + e − para ampliar; clique: estimativa do local):"),
        this);
    mapLabel->setWordWrap(true);
    // The buddy makes the "&a" of "M&apa" (Alt+A) move the focus to the canvas.
    mapLabel->setBuddy(m_canvas);
    mapColumn->addWidget(mapLabel);
    mapColumn->addWidget(m_canvas, 1);
    row->addLayout(mapColumn, 1);
    column->addLayout(row, 1);
    m_statusBar = named(new QStatusBar(this), "statusBar");
    m_statusBar->setSizeGripEnabled(false);
    m_pointerText = named(new QLabel(m_statusBar), "pointerText", QStringLiteral("Valor sob o ponteiro"));
    m_pointerText->setAccessibleDescription(QStringLiteral("Valor sob o ponteiro"));
    m_statusBar->addWidget(m_pointerText, 1);
    column->addWidget(m_statusBar);

    // All 24 widgets must exist here: createPanel ran above and made every one but the canvas,
    // which was made just before.
    const std::array<QWidget*, 24> order{
        m_elevationButton, m_shippedButton, m_kindBox,      m_periodBox,     m_estimateBox,  m_scaleBox,
        m_isolinesCheck,   m_isolineStep,   m_stationsCheck, m_zoningBox,    m_first.kind,   m_first.period,
        m_first.low,       m_first.high,    m_secondCheck,   m_second.kind,  m_second.period, m_second.low,
        m_second.high,     m_zoningTable,   m_canvas,        m_imageButton,  m_geotiffButton, m_closeButton};
    // Chains each widget to the next, 23 pairs.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // setTabOrder puts its second widget right after its first, so these four calls fit the
    // warming box between the estimate and the colours, and the warming table between the zoning
    // table and the canvas, without breaking the chain.
    setTabOrder(m_estimateBox, m_warmingBox);
    setTabOrder(m_warmingBox, m_scaleBox);
    setTabOrder(m_zoningTable, m_warmingTable);
    setTabOrder(m_warmingTable, m_canvas);
}

QWidget* MapWindow::createPanel()
{
    auto* panel = new QWidget(this);
    // A fixed width keeps the map from changing size when labels or the zoning table change their
    // text.
    panel->setFixedWidth(330);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* elevation = new QGroupBox(QStringLiteral("Elevação"), panel);
    auto* elevationColumn = new QVBoxLayout(elevation);
    m_elevationLabel = named(new QLabel(elevation), "elevationLabel", QStringLiteral("Raster de elevação"));
    m_elevationLabel->setWordWrap(true);
    m_elevationLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_elevationButton = named(new QPushButton(QStringLiteral("Abrir ele&vação..."), elevation), "elevationButton");
    m_elevationButton->setToolTip(
        QStringLiteral("Um raster de elevação em metros (GeoTIFF do SRTM ou outro formato do GDAL): o mapa segue "
                       "a sua extensão e resolução"));
    m_shippedButton = named(new QPushButton(QStringLiteral("&Grade do programa"), elevation), "shippedButton");
    m_shippedButton->setToolTip(QStringLiteral("Volta à grade ETOPO5 de 5' que acompanha o programa"));
    auto* elevationButtons = new QHBoxLayout;
    elevationButtons->addWidget(m_elevationButton);
    elevationButtons->addWidget(m_shippedButton);
    elevationColumn->addWidget(m_elevationLabel);
    elevationColumn->addLayout(elevationButtons);
    column->addWidget(elevation);

    auto* shown = new QGroupBox(QStringLiteral("Temperatura"), panel);
    auto* form = new QFormLayout(shown);
    m_kindBox = kindBox(shown, "kindBox", QStringLiteral("Tipo de temperatura"));
    m_periodBox = periodBox(shown, "periodBox", QStringLiteral("Mês ou período"));
    // Starts on the year's mean: the index is the period minus one.
    m_periodBox->setCurrentIndex(engine::year_mean_period - 1);
    m_estimateBox = named(new QComboBox(shown), "estimateBox", QStringLiteral("Estimativa"));
    m_estimateBox->addItem(QStringLiteral("Superfície da área"));
    // The refined estimate only where its data file could be read.
    if (m_data.refined()) m_estimateBox->addItem(QStringLiteral("Estimativa refinada"));
    m_estimateBox->setToolTip(QStringLiteral(
        "Superfície: as equações da área; o erro é o da validação cruzada da área (ACCURACY.md).\n"
        "Estimativa refinada: a superfície corrigida pelo que os postos de ajuste próximos dizem dela; o erro é "
        "o erro padrão de cada local."));
    m_scaleBox = named(new QComboBox(shown), "scaleBox", QStringLiteral("Escala de cores"));
    // The items follow m_data.scales() one for one, so showLayer turns the current index straight
    // into a scale.
    for (const ColourScale& scale : m_data.scales()) m_scaleBox->addItem(scale.name());
    m_scaleBox->setToolTip(QStringLiteral("Escalas uniformes à percepção e legíveis por quem não distingue cores"));
    // Each label is the buddy of its field, so the "&" mnemonics move the focus to that field.
    const auto row = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, shown);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("&Tipo:"), m_kindBox);
    row(QStringLiteral("&Período:"), m_periodBox);
    row(QStringLiteral("&Estimativa:"), m_estimateBox);
    m_warmingBox = named(new WarmingBox(shown), "warmingBox");
    row(QStringLiteral("Ce&nário:"), m_warmingBox);
    row(QStringLiteral("&Cores:"), m_scaleBox);
    m_isolinesCheck = named(new QCheckBox(QStringLiteral("&Isotermas a cada"), shown), "isolinesCheck");
    m_isolinesCheck->setChecked(true);
    m_isolineStep = named(new QDoubleSpinBox(shown), "isolineStep", QStringLiteral("Intervalo das isotermas"));
    m_isolineStep->setRange(0.5, 5);
    m_isolineStep->setSingleStep(0.5);
    m_isolineStep->setDecimals(1);
    m_isolineStep->setSuffix(QStringLiteral(" °C"));
    m_isolineStep->setValue(1);
    // The check box itself labels the step. showLayer disables the step while the box is
    // unchecked.
    form->addRow(m_isolinesCheck, m_isolineStep);
    m_stationsCheck = named(new QCheckBox(QStringLiteral("Postos de a&juste (pontos)"), shown), "stationsCheck");
    m_stationsCheck->setChecked(true);
    form->addRow(m_stationsCheck);
    column->addWidget(shown);

    column->addWidget(createZoningBox(panel), 1);

    auto* buttons = new QHBoxLayout;
    m_imageButton = named(new QPushButton(QStringLiteral("&Salvar imagem..."), panel), "imageButton");
    m_imageButton->setToolTip(QStringLiteral("Grava o mapa visível numa imagem PNG, com legenda, escala e créditos"));
    m_geotiffButton = named(new QPushButton(QStringLiteral("E&xportar GeoTIFF..."), panel), "geotiffButton");
    m_geotiffButton->setToolTip(
        QStringLiteral("Grava a estimativa de cada célula (e o zoneamento) num GeoTIFF para um SIG"));
    m_closeButton = named(new QPushButton(QStringLiteral("&Fechar"), panel), "closeButton");
    buttons->addWidget(m_imageButton);
    buttons->addWidget(m_geotiffButton);
    buttons->addWidget(m_closeButton);
    column->addLayout(buttons);
    return panel;
}

QGroupBox* MapWindow::createZoningBox(QWidget* parent)
{
    m_zoningBox = named(new QGroupBox(QStringLiteral("&Zoneamento: onde está entre X e Y °C"), parent), "zoningBox",
                        QStringLiteral("Zoneamento"));
    // Zoning starts off. Checking the box runs showZoning through the toggled signal.
    m_zoningBox->setCheckable(true);
    m_zoningBox->setChecked(false);
    auto* column = new QVBoxLayout(m_zoningBox);
    // Builds one condition's controls, with object names such as "condition1Kind" and
    // "condition2High". It selects the layer's kind and period by index (value − 1) and fills in
    // the default bounds.
    const auto conditionRow = [&](ConditionControls& c, int number, MapLayer layer, double low, double high) {
        const QString n = QString::number(number);
        const QByteArray prefix = "condition" + QByteArray::number(number);
        c.kind = kindBox(m_zoningBox, prefix + "Kind", QStringLiteral("Condição ") + n + QStringLiteral(": tipo"));
        c.kind->setCurrentIndex(layer.kind - 1);
        c.period = periodBox(m_zoningBox, prefix + "Period", QStringLiteral("Condição ") + n + QStringLiteral(": período"));
        c.period->setCurrentIndex(layer.period - 1);
        c.low = degreesBox(m_zoningBox, prefix + "Low", QStringLiteral("Condição ") + n + QStringLiteral(": de"), low);
        c.high = degreesBox(m_zoningBox, prefix + "High", QStringLiteral("Condição ") + n + QStringLiteral(": até"), high);
        auto* what = new QHBoxLayout;
        what->addWidget(c.kind);
        what->addWidget(c.period, 1);
        auto* range = new QHBoxLayout;
        range->addWidget(new QLabel(QStringLiteral("entre"), m_zoningBox));
        range->addWidget(c.low);
        range->addWidget(new QLabel(QStringLiteral("e"), m_zoningBox));
        range->addWidget(c.high);
        range->addStretch(1);
        column->addLayout(what);
        column->addLayout(range);
    };
    // Condition 1 defaults to T-Med of the year between 20 and 26 °C.
    conditionRow(m_first, 1, {1, engine::year_mean_period}, 20, 26);
    m_secondCheck = named(new QCheckBox(QStringLiteral("&Outra condição, ao mesmo tempo:"), m_zoningBox), "secondCheck");
    column->addWidget(m_secondCheck);
    // Condition 2 defaults to kind 3 (T-Min) of the coldest month between 15 and 30 °C. It counts
    // only while the check box above it is ticked.
    conditionRow(m_second, 2, {3, engine::coldest_month_period}, 15, 30);
    m_zoningTable = named(new QTableWidget(0, 3, m_zoningBox), "zoningTable",
                          QStringLiteral("Área que atende ao zoneamento por estado"));
    m_zoningTable->setHorizontalHeaderLabels(
        {QStringLiteral("Estado"), QStringLiteral("km²"), QStringLiteral("% do estado")});
    m_zoningTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_zoningTable->verticalHeader()->hide();
    // The states' names whole, the numbers sharing what is left.
    m_zoningTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_zoningTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Rows just one line of text high.
    m_zoningTable->verticalHeader()->setDefaultSectionSize(m_zoningTable->fontMetrics().height() + 4);
    m_zoningNote = named(new QLabel(m_zoningBox), "zoningNote");
    m_zoningNote->setWordWrap(true);
    column->addWidget(m_zoningTable, 1);
    // Hidden at first. showWarmingZoning shows either this table or the plain one, never both.
    m_warmingTable = new WarmingZoningTable(m_zoningBox);
    m_warmingTable->hide();
    column->addWidget(m_warmingTable, 1);
    column->addWidget(m_zoningNote);
    return m_zoningBox;
}

void MapWindow::connectSignals()
{
    // These controls all go through showLayer, which reads the kind, period, scale and isotherm
    // choices together, so a single change recomputes from the full set.
    const auto layerChanged = [this] { showLayer(); };
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, layerChanged);
    connect(m_periodBox, &QComboBox::currentIndexChanged, this, layerChanged);
    connect(m_scaleBox, &QComboBox::currentIndexChanged, this, layerChanged);
    connect(m_isolinesCheck, &QCheckBox::toggled, this, layerChanged);
    connect(m_isolineStep, &QDoubleSpinBox::valueChanged, this, layerChanged);
    // Index 1 exists only when a refined estimate was loaded, so index 0 always means the surface.
    // Zoning is shown again because it rests on the estimate too.
    connect(m_estimateBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_scene.setRefined(index == 1); // the layer, the colour scale's ends and the zoning anew
        showLayer();
        showZoning();
    });
    // A scenario changes the layer's values, the scale's ends and the zoning alike, so both views
    // are refreshed.
    connect(m_warmingBox, &WarmingBox::scenarioChanged, this, [this](engine::warming_scenario scenario) {
        m_scene.setWarming(scenario); // the layer, the colour scale's ends and the zoning anew
        showLayer();
        showZoning();
    });
    // Showing stations only concerns the canvas, so the scene is left alone.
    connect(m_stationsCheck, &QCheckBox::toggled, m_canvas, &MapCanvas::setStationsShown);
    const auto zoningChanged = [this] { showZoning(); };
    connect(m_zoningBox, &QGroupBox::toggled, this, zoningChanged);
    connect(m_secondCheck, &QCheckBox::toggled, this, zoningChanged);
    // Both conditions are connected even while the second is unticked. showZoning decides whether
    // to use it.
    for (const ConditionControls* c : {&m_first, &m_second}) {
        connect(c->kind, &QComboBox::currentIndexChanged, this, zoningChanged);
        connect(c->period, &QComboBox::currentIndexChanged, this, zoningChanged);
        connect(c->low, &QDoubleSpinBox::valueChanged, this, zoningChanged);
        connect(c->high, &QDoubleSpinBox::valueChanged, this, zoningChanged);
    }
    connect(m_canvas, &MapCanvas::pointerMoved, this, &MapWindow::showPointer);
    // After the click is over: the place window then keeps the keyboard it is given.
    connect(m_canvas, &MapCanvas::placePicked, this, &MapWindow::placePicked, Qt::QueuedConnection);
    connect(m_elevationButton, &QPushButton::clicked, this, &MapWindow::elevationButton_Click);
    connect(m_shippedButton, &QPushButton::clicked, this, &MapWindow::shippedButton_Click);
    connect(m_imageButton, &QPushButton::clicked, this, &MapWindow::imageButton_Click);
    connect(m_geotiffButton, &QPushButton::clicked, this, &MapWindow::geotiffButton_Click);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Escape closes the window once no control of it has taken the key. A key event, unlike a
// shortcut, goes only to the window it was sent to: an Escape meant for the place window opened
// from the map never closes the map too.
void MapWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the window. Escape with modifiers and every other key go to
    // QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Called by openMapWindow only when the window is new, after it is shown, so the message has a
// visible parent. Nothing is shown when every file was read.
void MapWindow::reportProblems()
{
    if (m_data.problems().isEmpty()) return;
    prompts().message(this, PromptIcon::Exclamation, messageTitle,
                      QStringLiteral("Alguns arquivos de dados não puderam ser lidos na pasta do programa:\n\n") +
                          m_data.problems().join(QLatin1Char('\n')));
}

// Returns false and leaves the scene and the view as they were when the raster cannot be used. On
// success the view is reset to the new extent before the layer and zoning are recomputed for the
// new cells.
bool MapWindow::openElevation(const std::filesystem::path& path)
{
    try {
        m_scene.setElevation(path);
    } catch (const std::exception& e) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Não foi possível usar o raster de elevação:\n\n") +
                              QString::fromUtf8(e.what()) + QStringLiteral("\n\nO mapa continua como estava."));
        return false;
    }
    m_canvas->showWholeMap();
    showLayer();
    showZoning();
    return true;
}

// Turns the controls into the scene's choices. The kind and period are index + 1. A scale index of
// −1 (no scales) gives nullptr. An unticked isotherm box gives interval 0, meaning none.
void MapWindow::showLayer()
{
    m_isolineStep->setEnabled(m_isolinesCheck->isChecked());
    m_scene.show({m_kindBox->currentIndex() + 1, m_periodBox->currentIndex() + 1},
                 m_scaleBox->currentIndex() >= 0 ? &m_data.scales()[std::size_t(m_scaleBox->currentIndex())] : nullptr,
                 m_isolinesCheck->isChecked() ? m_isolineStep->value() : 0);
    // Without a grid, the label explains it, and exporting and zoning are disabled, since there is
    // nothing to export or zone.
    m_elevationLabel->setText(m_scene.hasGrid() ? m_scene.elevationText()
                                                : QStringLiteral("Sem mapa: veja os arquivos de dados que faltam."));
    const bool ready = m_scene.hasGrid();
    for (QWidget* w : std::initializer_list<QWidget*>{m_imageButton, m_geotiffButton, m_zoningBox})
        w->setEnabled(ready);
    m_canvas->update();
}

// Gathers the zoning conditions, hands them to the scene and rebuilds the table. An empty list
// (box unticked or no grid) clears the zoning.
void MapWindow::showZoning()
{
    const bool on = m_zoningBox->isChecked() && m_scene.hasGrid();
    // The second condition's fields follow the two check boxes alone, not whether there is a grid.
    for (QWidget* w : {static_cast<QWidget*>(m_second.kind), static_cast<QWidget*>(m_second.period),
                       static_cast<QWidget*>(m_second.low), static_cast<QWidget*>(m_second.high)})
        w->setEnabled(m_zoningBox->isChecked() && m_secondCheck->isChecked());
    std::vector<engine::zoning_condition> conditions;
    if (on) {
        for (const ConditionControls* c : {&m_first, &m_second}) {
            if (c == &m_second && !m_secondCheck->isChecked()) continue;
            // The bounds are ordered, so reversed input still works: "from 26 to 20" becomes
            // 20..26.
            conditions.push_back({c->kind->currentIndex() + 1, c->period->currentIndex() + 1,
                                  std::min(c->low->value(), c->high->value()), std::max(c->low->value(), c->high->value())});
        }
    }
    m_scene.setZoning(conditions);
    // The table and note are cleared first, so they stay empty when there is no zoning.
    m_zoningTable->setRowCount(0);
    m_zoningNote->clear();
    if (const engine::zoning_result* zoning = m_scene.zoning()) {
        const auto& states = m_data.states()->states();
        // Numbers are right-aligned.
        const auto cell = [](const QString& text, bool number) {
            auto* item = new QTableWidgetItem(text);
            if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        // Each row shows the zoned km², and the percentage of the second figure when that is
        // positive. For example, 1,250 of 50,000 km² shows "2,5". A zero gives an empty cell.
        const auto addRow = [&](const QString& name, double km2, double of) {
            const int at = m_zoningTable->rowCount();
            m_zoningTable->insertRow(at);
            m_zoningTable->setItem(at, 0, cell(name, false));
            m_zoningTable->setItem(at, 1, cell(mapLocale().toString(km2, 'f', 0), true));
            m_zoningTable->setItem(at, 2, cell(of > 0 ? mapLocale().toString(100 * km2 / of, 'f', 1) : QString(), true));
        };
        // Slot 0 of the per-state figures is not a state, so the loop starts at 1 and names state
        // s from states[s − 1]. Every state adds to the land total, but only states with land on
        // the map get a row.
        double land = 0;
        for (std::size_t s = 1; s < zoning->km2.size(); ++s) {
            land += m_scene.stateKm2()[s];
            if (m_scene.stateKm2()[s] <= 0) continue;
            addRow(QString::fromStdString(states[s - 1].name), zoning->km2[s], m_scene.stateKm2()[s]);
        }
        // The total row is the last one inserted, which is why the bold loop targets rowCount() −
        // 1.
        addRow(QStringLiteral("Total"), zoning->total_km2, land);
        QFont bold = m_zoningTable->font();
        bold.setBold(true);
        for (int c = 0; c < 3; ++c) m_zoningTable->item(m_zoningTable->rowCount() - 1, c)->setFont(bold);
        m_zoningNote->setText(mapLocale().toString(qulonglong(zoning->cells)) + QStringLiteral(" células atendem; áreas no elipsoide "
                                                                              "WGS 84, das células inteiras."));
    }
    // Runs last, to swap in the today-versus-scenario table when a scenario is active.
    showWarmingZoning();
    m_canvas->update();
}

// No place (pointer off the map) empties the text and restores the accessible name. Otherwise it
// reports the longitude and latitude to four decimals, and then either why there is no estimate or
// the estimate itself.
void MapWindow::showPointer(std::optional<QPointF> place)
{
    if (!place) {
        m_pointerText->clear();
        m_pointerText->setAccessibleName(QStringLiteral("Valor sob o ponteiro"));
        return;
    }
    const QLocale pt = mapLocale();
    QString text = QStringLiteral("Lon %1   Lat %2").arg(pt.toString(place->x(), 'f', 4), pt.toString(place->y(), 'f', 4));
    const MapScene::Probe p = m_scene.probe(place->x(), place->y());
    // Three cases: outside the raster; inside but with no estimate (state 0); or an estimate in a
    // state.
    if (!p.inGrid) {
        text += QStringLiteral("   fora do raster de elevação");
    } else if (p.state == 0) {
        text += QStringLiteral("   sem estimativa: no mar, fora dos nove estados ou sem altitude");
    } else {
        // The probe's state is 1 + its index in the state list, so 0 was handled above.
        const auto& state = m_data.states()->states()[std::size_t(p.state - 1)];
        // The altitude is rounded to whole metres, and the value and error shown to two decimals.
        // For example: "Alt 812 m   T-Med, Março: 21,37 ± 0,45 °C".
        text += QStringLiteral("   Alt %1 m   %2: %3")
                    .arg(QString::number(std::lround(p.alt)), layerTitle(m_scene.layer()), pt.toString(p.value, 'f', 2));
        if (p.errorKnown) text += QStringLiteral(" ± ") + pt.toString(p.error, 'f', 2);
        text += QStringLiteral(" °C   (") + QString::fromStdString(state.abbreviation) + QStringLiteral(", área ") +
                QString::number(p.area) + QLatin1Char(')');
    }
    m_pointerText->setText(text);
    // A screen reader reads the value itself, as a sighted user sees it.
    m_pointerText->setAccessibleName(text);
}

void MapWindow::elevationButton_Click()
{
    // The name is empty when the user closes the dialog without choosing, and then nothing
    // changes.
    const QString name = prompts().openFileName(
        this,
        QStringLiteral("Rasters de elevação (*.tif *.tiff *.bil *.hgt *.asc *.img *.vrt *.dem)|*.tif;*.tiff;*.bil;*.hgt;"
                       "*.asc;*.img;*.vrt;*.dem|Todos os arquivos (*.*)|*.*"),
        1);
    if (name.isEmpty()) return;
    // encodeName gives the path in the file system's local 8-bit encoding.
    openElevation(std::filesystem::path(QFile::encodeName(name).toStdString()));
}

void MapWindow::shippedButton_Click()
{
    openElevation(m_data.shippedElevation());
}

void MapWindow::placePicked(double lon, double lat)
{
    // Runs queued after the click (see its connection).
    openPlaceWindow(m_state, m_link, QPointF(lon, lat));
}

// Keeps at most one map window. A window that is hidden was closed and is awaiting deletion, so it
// is dropped and a new one is built. Either way the window is shown, raised and activated, and
// data problems are reported only when it was just created.
MapWindow* openMapWindow(engine::app_state& state, MainWindowLink& link)
{
    if (g_window && !g_window->isVisible()) g_window.clear(); // closed, on its way to deletion
    const bool opening = !g_window;
    if (opening) g_window = new MapWindow(state, link, link.mainWidget());
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    if (opening) g_window->reportProblems();
    return g_window;
}

// Returns the open map window, or null when none is open or the last one was closed.
MapWindow* openedMapWindow()
{
    if (g_window && !g_window->isVisible()) g_window.clear();
    return g_window;
}
