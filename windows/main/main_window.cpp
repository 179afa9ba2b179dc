// main_window.cpp: Form1, the main window.
#include "windows/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "engine/files/folders.h"
#include "engine/geography/state_map.h"
#include "engine/model/coefficients.h"
#include "engine/reports/runs.h"
#include "toolkit/fonts.h"
#include "toolkit/prompts.h"
#include "toolkit/twips.h"
#include "windows/common/qt_text.h"
#include "windows/common/report_failure.h"
#include "windows/common/state_outlines.h"
#include "windows/main/background_window.h"
#include "windows/main/display_field.h"
#include "windows/main/emblem_picture.h"
#include "windows/main/map_picture.h"
#include "windows/main/menu_keys.h"
#include "windows/main/secondary_windows.h"
#include "windows/map/map_window_module.h"
#include "windows/place/place_window.h"

namespace {

// These texts go into the third display field. The leading spaces keep them off the field's edge.
const QString optionNone = QStringLiteral("  Opção: Nenhuma");
const QString optionStations = QStringLiteral("  Opção: Postos convencionais");

// A path as shown in a message. Only for showing: a name that is not valid in the system's
// file-name encoding does not come back from the text, so files are always opened by path.
QString qs(const std::filesystem::path& path)
{
    // The path's native bytes are converted with Qt's file-name decoding. The result is used only
    // for display.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The message for a failed coefficient load, naming the file at fault and what went wrong with it.
QString coefficientFailureText(const engine::app_state& state, const engine::data_error& error)
{
    // An error without a file name concerns the area's coefficients as a whole. The message then
    // names the area code, the three extensions and the data folder.
    if (error.file().empty())
        return QStringLiteral("Não foi possível carregar os coeficientes da área (") +
               qs(std::string_view(state.area_code)) + QStringLiteral(".med, .max, .min) em\n") + qs(state.app_dir) +
               QStringLiteral("\n\nA estimativa não foi feita.");
    // This is the common tail of every message that names a file: the file on its own line, then
    // the notice that no estimate was made.
    const QString where = QStringLiteral("\n") + qs(error.file()) + QStringLiteral("\n\nA estimativa não foi feita.");
    // malformed and over_capacity fall through to the final return. That return also covers any
    // value not listed here.
    switch (error.problem()) {
    case engine::data_problem::missing:
        return QStringLiteral("Arquivo de coeficientes não encontrado:") + where;
    case engine::data_problem::not_regular_file:
    case engine::data_problem::unreadable:
    case engine::data_problem::write_failed:
        return QStringLiteral("Não foi possível ler o arquivo de coeficientes:") + where;
    case engine::data_problem::malformed:
    case engine::data_problem::over_capacity:
        break;
    }
    return QStringLiteral("Arquivo de coeficientes incompleto ou com valor inválido:") + where;
}

} // namespace

// m_state is declared before m_viewer, so it is already constructed when the viewer receives it.
// The viewer's callback recentres this window. Form2 has no Qt parent and is owned only by
// m_form2.
Form1::Form1(const std::filesystem::path& appDir, const std::filesystem::path& reportDir, QWidget* parent)
    : QMainWindow(parent), m_viewer(m_state, [this] { centerMainWindow(); }), m_form2(std::make_unique<Form2>())
{
    setObjectName(QStringLiteral("Form1"));
    // Fixed border, a caption and nothing else: no window menu, no close box, no min/max buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0"));
    QPalette palette = this->palette();
    // The classic grey window background.
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    // This must be set before createControls, because createPictures builds the outline file's
    // path from m_state.
    m_state.app_dir = appDir; // the maps read their outlines from here
    // The order matters. Signals need both the controls and the menus. The place estimate needs
    // the maps and the "Estimativas" menu. The map estimate is inserted before the place
    // estimate's item. Form_Load fills the fields last.
    createControls();
    createMenus();
    connectSignals();
    addPlaceEstimate();
    addMapEstimate();
    new MenuKeys(menuBar()); // the menus from the keyboard too, their captions as they are
    Form_Load(appDir, reportDir);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    auto* client = new QWidget(this);
    // Every control inherits this font unless it sets its own.
    client->setFont(classicFont(8.25, false));
    setCentralWidget(client);

    Frame1 = named(new QGroupBox(QStringLiteral("Mês específico"), client), "Frame1");
    // All geometry is given in twips and converted by twips::rect.
    Frame1->setGeometry(twips::rect(120, 120, 2415, 1455));
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text1->setGeometry(twips::rect(240, 360, 1935, 375));
    Text1->setFont(classicFont(8.25, true));
    HScroll1 = named(new QScrollBar(Qt::Horizontal, Frame1), "HScroll1");
    HScroll1->setGeometry(twips::rect(240, 960, 1935, 255));
    HScroll1->setRange(0, engine::month_count);
    HScroll1->setSingleStep(1);
    // A page step of 1 makes a click in the trough move by one month as well.
    HScroll1->setPageStep(1);
    HScroll1->setTracking(false); // while the thumb is dragged nothing changes; the release counts

    Frame3 = named(new QGroupBox(QStringLiteral("Opções de estimativa"), client), "Frame3");
    Frame3->setGeometry(twips::rect(120, 1680, 2415, 2175));
    Command1 = named(new QPushButton(QStringLiteral("Postos convencionais"), Frame3), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Pontos específicos"), Frame3), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("Estima série"), Frame3), "Command3");
    Command7 = named(new QPushButton(QStringLiteral("Finalizar"), Frame3), "Command7");
    const std::array<QPushButton*, 4> options{Command1, Command2, Command3, Command7};
    // The four option buttons are stacked 480 twips apart.
    for (int i = 0; i < int(options.size()); ++i) options[i]->setGeometry(twips::rect(240, 240 + 480 * i, 2055, 375));

    Frame2 = named(new QGroupBox(QStringLiteral("Áreas do Nordeste do Brasil"), client), "Frame2");
    Frame2->setGeometry(twips::rect(2760, 120, 2895, 3735));
    Command4 = named(new QPushButton(QStringLiteral("Área 1"), Frame2), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("Área 2"), Frame2), "Command5");
    Command6 = named(new QPushButton(QStringLiteral("Área 3"), Frame2), "Command6");
    const std::array<QPushButton*, 3> areas{Command4, Command5, Command6};
    // The three area buttons sit side by side, 840 twips apart, above the pictures.
    for (int i = 0; i < int(areas.size()); ++i) areas[i]->setGeometry(twips::rect(240 + 840 * i, 240, 735, 255));
    createPictures();

    Frame4 = named(new QGroupBox(QStringLiteral("Parâmetros selecionados"), client), "Frame4");
    Frame4->setGeometry(twips::rect(120, 3960, 5535, 1095));
    // One palette serves all three display fields: white text on navy blue.
    QPalette fieldPalette;
    fieldPalette.setColor(QPalette::Window, QColor(0, 0, 128));
    fieldPalette.setColor(QPalette::WindowText, Qt::white);
    const std::array<const char*, 3> fieldNames{"Text2", "Text3", "Text4"};
    std::array<DisplayField*, 3> fields{};
    for (int i = 0; i < int(fields.size()); ++i) {
        fields[i] = named(new DisplayField(Frame4), fieldNames[i]);
        fields[i]->setGeometry(twips::rect(240, 240 + 240 * i, 5055, 285));
        fields[i]->setFont(classicFont(9.75, false));
        fields[i]->setPalette(fieldPalette);
    }
    Text2 = fields[0];
    Text3 = fields[1];
    Text4 = fields[2];

    // A fixed border: the client area keeps its design size and the menu bar comes on top of it.
    client->setFixedSize(twips::size(5820, 5100));
    // The window takes its size from the client area plus the menu bar and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form1::createPictures()
{
    // One shared outline object, built from the data folder's outline file at MapPicture::detail,
    // serves all three maps.
    const auto outlines = std::make_shared<SharedOutlines>(
        engine::data_file_path(m_state, engine::state_outline_file_name), MapPicture::detail);
    Imagem0 = named(new EmblemPicture(Frame2), "Imagem0");
    Imagem1 = named(new MapPicture(1, outlines, Frame2), "Imagem1");
    Imagem2 = named(new MapPicture(2, outlines, Frame2), "Imagem2");
    Imagem3 = named(new MapPicture(3, outlines, Frame2), "Imagem3");
    // All four pictures occupy the same rectangle. bringPictureToFront decides which one is
    // visible.
    for (QWidget* picture : std::array<QWidget*, 4>{Imagem0, Imagem1, Imagem2, Imagem3})
        picture->setGeometry(twips::rect(240, 600, 2400, 2880));
}

void Form1::createMenus()
{
    meses = named(menuBar()->addMenu(QStringLiteral("Meses")), "meses");
    // Both arrays are indexed by month number, with 0 for all months. Each action's handler
    // captures its own index.
    const std::array<QAction**, engine::month_count + 1> monthItems{&todos,   &janeiro,  &fevereiro, &marco,  &abril,
                                                                    &maio,    &junho,    &julho,     &agosto, &setembro,
                                                                    &outubro, &novembro, &dezembro};
    const std::array<const char*, engine::month_count + 1> monthNames{
        "todos", "janeiro", "fevereiro", "marco",   "abril",    "maio",    "junho",
        "julho", "agosto",  "setembro",  "outubro", "novembro", "dezembro"};
    for (int month = 0; month <= engine::month_count; ++month) {
        *monthItems[month] = named(meses->addAction(qs(engine::month_display_names[month])), monthNames[month]);
        connect(*monthItems[month], &QAction::triggered, this, [this, month] { meses_Click(month); });
    }

    regiao = named(menuBar()->addMenu(QStringLiteral("Áreas")), "regiao");
    area1 = named(regiao->addAction(qs(engine::area_table[1].display_name)), "area1");
    area2 = named(regiao->addAction(qs(engine::area_table[2].display_name)), "area2");
    area3 = named(regiao->addAction(qs(engine::area_table[3].display_name)), "area3");

    estima = named(menuBar()->addMenu(QStringLiteral("Estimativas")), "estima");
    convencional = named(estima->addAction(QStringLiteral("Postos convencionais")), "convencional");
    especifico = named(estima->addAction(QStringLiteral("Pontos específicos")), "especifico");
    est_serie = named(estima->addAction(QStringLiteral("Estima série para uma localidade")), "est_serie");

    informa = named(menuBar()->addMenu(QStringLiteral("Informações")), "informa");
    principal = named(informa->addAction(QStringLiteral("Marca")), "principal");
    endereco = named(informa->addAction(QStringLiteral("Endereço")), "endereco");
    sobre_ruzerur = named(informa->addAction(QStringLiteral("Sobre")), "sobre_ruzerur");
    ahuda = named(informa->addAction(QStringLiteral("Ajuda")), "ahuda");

    // "Finalizar" is an action placed directly on the menu bar, not a menu.
    finalizar = named(menuBar()->addAction(QStringLiteral("Finalizar")), "finalizar");
}

void Form1::connectSignals()
{
    // valueChanged fires on programmatic setValue calls too. With tracking off, a drag fires it
    // only on release.
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    // Each button and its menu counterpart share one handler.
    connect(Command4, &QPushButton::clicked, this, [this] { selectArea(1); });
    connect(Command5, &QPushButton::clicked, this, [this] { selectArea(2); });
    connect(Command6, &QPushButton::clicked, this, [this] { selectArea(3); });
    connect(area1, &QAction::triggered, this, [this] { selectArea(1); });
    connect(area2, &QAction::triggered, this, [this] { selectArea(2); });
    connect(area3, &QAction::triggered, this, [this] { selectArea(3); });
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(convencional, &QAction::triggered, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(especifico, &QAction::triggered, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(est_serie, &QAction::triggered, this, &Form1::Command3_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(finalizar, &QAction::triggered, this, &Form1::Command7_Click);
    connect(principal, &QAction::triggered, this, &Form1::principal_Click);
    connect(endereco, &QAction::triggered, this, &Form1::endereco_Click);
    connect(sobre_ruzerur, &QAction::triggered, this, &Form1::sobre_ruzerur_Click);
    connect(ahuda, &QAction::triggered, this, &Form1::ahuda_Click);
}

// The estimate of one place: the last item of "Estimativas", and a click on an area map, which
// fills in the clicked place.
void Form1::addPlaceEstimate()
{
    // Appended after the other "Estimativas" items, so it is currently the last one.
    um_local = named(estima->addAction(QStringLiteral("Um local (climograma)")), "um_local");
    connect(um_local, &QAction::triggered, this, &Form1::um_local_Click);
    // A click on any of the three maps opens the place window at the clicked coordinates.
    for (MapPicture* map : {Imagem1, Imagem2, Imagem3})
        connect(map, &MapPicture::placeClicked, this, &Form1::mapPicture_Click);
}

// The temperature map and its zoning: the item right before "Um local (climograma)", which stays last.
void Form1::addMapEstimate()
{
    // addPlaceEstimate must run first: while um_local is still null, insertAction would append the
    // item instead.
    mapa = named(new QAction(QStringLiteral("Mapa (zoneamento)"), estima), "mapa");
    estima->insertAction(um_local, mapa);
    connect(mapa, &QAction::triggered, this, [this] { showMapWindow(m_state, *this); });
}

void Form1::Form_Load(const std::filesystem::path& appDir, const std::filesystem::path& reportDir)
{
    // This fills the state with both folders before any field reads it.
    engine::init_app_state(m_state, appDir, reportDir);
    // The value is normally already 0 here, so no change signal fires. The month text is therefore
    // set directly.
    HScroll1->setValue(0);
    Text1->setText(qs(engine::month_display_names[0]));
    // fillMonthText copies Text1, so Text1 must already hold the month name.
    fillAreaText();
    fillMonthText();
    setOptionText(optionNone);
    // Area 2's map is in front at start.
    bringPictureToFront(2);
}

void Form1::showEvent(QShowEvent* event)
{
    // The first show is the program's start: the background goes up first, under this window.
    if (!m_started && !event->spontaneous()) {
        m_started = true;
        m_form2->show();
        centerMainWindow();
    }
    QMainWindow::showEvent(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The window has no close box, but a close key or the task manager can still close it: the
    // user then means to leave the program, so it ends as "Finalizar" ends it, background and
    // viewer included, instead of leaving the background window alone on the screen.
    event->accept();
    // m_ending stops a close arriving during endProgram from starting the shutdown a second time.
    if (!m_ending) endProgram();
}

void Form1::fillAreaText()
{
    // The area number indexes area_table directly.
    Text2->setText(QStringLiteral("  ") + qs(engine::area_table[static_cast<std::size_t>(m_state.area)].display_name));
}

void Form1::fillMonthText()
{
    // This mirrors whatever Text1 shows, including text typed into it.
    Text3->setText(QStringLiteral("  Mês: ") + Text1->text());
}

void Form1::setOptionText(const QString& text)
{
    Text4->setText(text);
}

void Form1::bringPictureToFront(int index)
{
    const std::array<QWidget*, 4> pictures{Imagem0, Imagem1, Imagem2, Imagem3};
    // Index 0 is the emblem; 1 to 3 are the area maps.
    pictures[static_cast<std::size_t>(index)]->raise();
}

void Form1::moveAside()
{
    // screen() can be null before the window is placed, so the primary screen is the fallback.
    // With neither, the offset is taken from the origin.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    move((where ? where->geometry().topLeft() : QPoint()) + twips::point(160, 1860));
}

void Form1::centerMainWindow()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) return;
    const QRect area = where->geometry();
    // frameGeometry includes the title bar, so the whole window is centred. It is then moved 300
    // twips below centre. For example, a 1920×1080 screen and a 400×380 frame give left 760 and
    // top 350 plus the 300-twip shift.
    const QSize outer = frameGeometry().size();
    const int left = (area.width() - outer.width()) / 2;
    const int top = (area.height() - outer.height()) / 2 + twips::toPx(300);
    move(area.left() + left, area.top() + top);
}

bool Form1::loadCoefficients()
{
    try {
        // The current area's coefficients are read again on every call. Callers stop when this
        // returns false.
        engine::read_coefficients(m_state, m_state.area_code);
        return true;
    } catch (const engine::data_error& error) {
        prompts().message(this, PromptIcon::Exclamation, QStringLiteral("Ruzerur"),
                          coefficientFailureText(m_state, error));
        return false;
    } catch (const std::exception& error) {
        // Any other exception is wrapped as an unreadable data_error built from its text, so one
        // message builder covers both cases.
        prompts().message(
            this, PromptIcon::Exclamation, QStringLiteral("Ruzerur"),
            coefficientFailureText(m_state, engine::data_error(engine::data_problem::unreadable, error.what())));
        return false;
    }
}

void Form1::showReport()
{
    m_viewer.show_report();
}

void Form1::closeViewerAndQuit()
{
    endProgram();
}

void Form1::endProgram()
{
    // Everything closes at once; no further window event of the program runs.
    m_ending = true;
    m_viewer.unload();
    m_form2->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible()) window->hide();
    hide();
    // This ends the event loop with exit code 0.
    QCoreApplication::exit(0);
}

void Form1::selectArea(int area)
{
    // The state changes first, because fillAreaText reads m_state.area.
    engine::select_area(m_state, area);
    fillAreaText();
    bringPictureToFront(area);
}

void Form1::meses_Click(int month)
{
    Text1->setText(qs(engine::month_display_names[static_cast<std::size_t>(month)]));
    // When the value is new, HScroll1_Change has already done the next two steps. They are
    // repeated for the case where the value did not change.
    HScroll1->setValue(month); // raises the scroll bar's change when the value is new
    engine::select_month(m_state, month);
    fillMonthText();
}

void Form1::HScroll1_Change(int value)
{
    engine::select_month(m_state, value);
    // value stays within 0..month_count, the scroll bar's range, so the index is valid.
    Text1->setText(qs(engine::month_display_names[static_cast<std::size_t>(value)]));
    fillMonthText();
}

void Form1::Command1_Click()
{
    // The option text changes before the load, so it shows even when loading fails.
    setOptionText(optionStations);
    if (!loadCoefficients()) return;
    try {
        // This uses the station file of the current area. The callback shows the report when the
        // run produces one.
        engine::run_station_estimate(m_state, engine::area_table[static_cast<std::size_t>(m_state.area)].station_file,
                                     [this] { showReport(); });
    } catch (const std::exception& error) {
        showRunFailure(this, error);
    }
}

void Form1::Command2_Click()
{
    openPointChooser(m_state, *this);
}

void Form1::Command3_Click()
{
    openSeriesWindow(m_state, *this);
}

void Form1::Command7_Click()
{
    // This ends the program the same way a close does.
    endProgram();
}

void Form1::principal_Click()
{
    // "Marca" puts the emblem in front and clears the option text.
    bringPictureToFront(0);
    setOptionText(optionNone);
}

void Form1::endereco_Click()
{
    showAddressWindow(*this);
}

void Form1::sobre_ruzerur_Click()
{
    showAboutWindow(*this);
}

void Form1::ahuda_Click()
{
    showHelpWindow(*this);
}

void Form1::um_local_Click()
{
    openPlaceWindow(m_state, *this);
}

void Form1::mapPicture_Click(double lon, double lat)
{
    // The place window opens already filled with the clicked longitude and latitude.
    openPlaceWindow(m_state, *this, QPointF(lon, lat));
}
