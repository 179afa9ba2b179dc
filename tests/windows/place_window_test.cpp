// place_window_test.cpp: the window "Estimativa para um local" on the shipped data, opened from the
// main window: search, map clicks, the climograph and its warnings, the places side by side, the
// indices, the report and the exports, and the keyboard and screen-reader use of all of it.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QValueAxis>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include "engine/geography/gazetteer.h"
#include "engine/model/agro_indices.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/model/place_climate.h"
#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"
#include "engine/reports/place_csv.h"
#include "engine/reports/runs.h"
#include "engine/text/text.h"
#include "special_files.h"

Q_DECLARE_METATYPE(special_files::standing)
#include "tests/viewer/fake_prompts.h"
#include "tests/viewer/required_child.h"
#include "viewer/csv_export.h"
#include "windows/main/main_window.h"
#include "windows/main/map_picture.h"
#include "windows/place/place_indices.h"
#include "windows/place/place_map.h"
#include "windows/place/place_names.h"
#include "windows/place/place_search.h"
#include "windows/place/place_window.h"

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The line of the climograph named kind ("T-Max").
QLineSeries* climographLine(QChart* chart, const QString& kind)
{
    for (QAbstractSeries* s : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(s); line && line->name() == kind) return line;
    return nullptr;
}

QAreaSeries* climographBand(QChart* chart, const QString& kind)
{
    for (QAbstractSeries* s : chart->series())
        if (auto* band = qobject_cast<QAreaSeries*>(s); band && band->name().startsWith(kind + QLatin1Char(' ')))
            return band;
    return nullptr;
}

// The texts of a table's horizontal header.
QStringList headerTexts(const QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString::number(c + 1));
    return texts;
}

// The names the legend shows, in its order.
QStringList legendNames(QChart* chart)
{
    QStringList names;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible()) names << marker->label();
    return names;
}

// Pixels near colour, for telling whether a chart or map was drawn as it should be.
int pixelsNear(const QImage& image, QColor colour, int tolerance = 24)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <=
                tolerance)
                ++count;
        }
    return count;
}

} // namespace

class PlaceWindowTest final : public QObject
{
    Q_OBJECT

private:
    template <class T = QWidget> T* control(const char* name) const
    {
        return requiredChild<T>(m_window, name);
    }
    QString box(const char* name) const { return control<QLineEdit>(name)->text(); }
    double number(const char* name) const { return boxNumber(box(name)).value_or(1e9); }
    QString warnings() const { return control<QLabel>("warnings")->text(); }
    std::filesystem::path appDir() const { return m_dir->path().toStdString(); }

    void open()
    {
        m_form->findChild<QAction*>(QStringLiteral("um_local"))->trigger();
        m_window = openedPlaceWindow();
        QVERIFY(m_window);
        m_window->resize(1100, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Types text over a box's text and presses Enter, as a user would.
    void type(const char* name, const QString& text)
    {
        auto* edit = control<QLineEdit>(name);
        edit->selectAll();
        edit->insert(text); // keyClicks would take Latin-1 letters only
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QTableWidget* table() const { return control<QTableWidget>("climateTable"); }
    QChart* climograph() const { return control<QChartView>("climograph")->chart(); }

    // The CSV table the window writes of Campina Grande (area 2, its seat's altitude), in style:
    // the refined estimate with its standard errors, or the surface with the area's errors.
    std::string campinaCsv(const engine::csv_style& style, bool refined = true) const
    {
        const auto& e = *m_window->estimate();
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);
        const engine::csv_place_identity place{"Campina Grande (PB)", "PB", e.lon, e.lat, e.alt, false};
        if (refined) return engine::place_climate_csv({{place, &*e.refined, nullptr, 2, &e.refinedError}}, style);
        return engine::place_climate_csv({{place, &e.climate, &accuracy, 2}}, style);
    }

    // The climograph's lines and bands and the table hold climate ± errors, in the order of the
    // legend (the lines from top to bottom), each value beside its error, with a decimal comma.
    void checkClimograph(const engine::monthly_climate& climate, const engine::place_estimates& errors)
    {
        QChart* chart = climograph();
        const char* kinds[] = {"", "T-Med", "T-Max", "T-Min"};
        QCOMPARE(legendNames(chart), QStringList({"T-Max", "T-Med", "T-Min"}));
        QCOMPARE(headerTexts(table()),
                 QStringList({"T-Max (°C)", "± erro", "T-Med (°C)", "± erro", "T-Min (°C)", "± erro"}));
        const auto column = [](int kind) { return kind == 2 ? 0 : kind == 1 ? 2 : 4; };
        for (int kind = 1; kind <= 3; ++kind) {
            QLineSeries* line = climographLine(chart, QLatin1String(kinds[kind]));
            QAreaSeries* band = climographBand(chart, QLatin1String(kinds[kind]));
            QVERIFY(line && band);
            QCOMPARE(line->count(), 12);
            for (int month = 1; month <= 12; ++month) {
                const double t = climate.value[kind][month], error = errors[kind][month];
                QCOMPARE(line->at(month - 1).y(), t);
                QCOMPARE(band->upperSeries()->at(month - 1).y(), t + error);
                QCOMPARE(band->lowerSeries()->at(month - 1).y(), t - error);
                QCOMPARE(table()->item(month - 1, column(kind))->text(), decimalText(t, 2));
                QCOMPARE(table()->item(month - 1, column(kind) + 1)->text(), decimalText(error, 2));
            }
            QVERIFY2(chart->title().contains(QLatin1String(kinds[kind]) + QLatin1Char(' ') +
                                             decimalText(climate.annual_mean(kind), 2) + QStringLiteral(" °C")),
                     qPrintable(chart->title()));
            QCOMPARE(table()->item(12, column(kind))->text(), decimalText(climate.annual_mean(kind), 2));
        }
        QVERIFY(table()->item(0, 0)->text().contains(QLatin1Char(',')));
    }

    void pickSeatNamed(const char* name)
    {
        const auto seats = engine::read_gazetteer(appDir() / engine::gazetteer_file_name);
        const auto found = seats.find(name, 1);
        QVERIFY(!found.empty());
        m_window->pickSeat(int(found.front()));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakePrompts m_prompts;
    std::unique_ptr<Form1> m_form;
    PlaceWindow* m_window = nullptr;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QDir shipped(QStringLiteral(SHIPPED_DATA_DIR));
        for (const QString& name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), m_dir->filePath(name)));
        m_prompts = FakePrompts{};
        setPrompts(&m_prompts);
        m_form = std::make_unique<Form1>(appDir());
        m_form->show();
        open();
    }

    void cleanup()
    {
        m_form.reset(); // the place window goes with it
        setPrompts(nullptr);
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void opensFromTheLastItemOfEstimativas()
    {
        const auto* estima = m_form->findChild<QMenu*>(QStringLiteral("estima"));
        QCOMPARE(estima->actions().size(), 5);
        QCOMPARE(estima->actions().last()->text(), QStringLiteral("Um local (climograma)"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Estimativa para um local"));
        QVERIFY(m_prompts.messages.isEmpty()); // every data file was read
        QVERIFY(!control<QPushButton>("reportButton")->isEnabled());
        // Choosing the item again brings the same window back.
        m_form->findChild<QAction*>(QStringLiteral("um_local"))->trigger();
        QCOMPARE(openedPlaceWindow(), m_window);
    }

    void searchFindsAccentedNamesAndListsEveryState()
    {
        auto* search = m_window->findChild<PlaceSearch*>();
        QVERIFY(search);
        QTest::keyClicks(control<QLineEdit>("searchBox"), QStringLiteral("sao goncalo"));
        const QStringList listed = search->listed();
        QVERIFY2(listed.contains(QStringLiteral("São Gonçalo do Amarante – CE")), qPrintable(listed.join('|')));
        QVERIFY2(listed.contains(QStringLiteral("São Gonçalo do Amarante – RN")), qPrintable(listed.join('|')));

        // The user goes down the list to the seat in Rio Grande do Norte and presses Enter.
        auto* popup = search->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        const QModelIndex rn =
            popup->model()->index(int(listed.indexOf(QStringLiteral("São Gonçalo do Amarante – RN"))), 0);
        popup->setCurrentIndex(rn);
        QTest::keyClick(popup, Qt::Key_Return);

        QCOMPARE(box("longitudeBox"), QStringLiteral("-35,33116"));
        QCOMPARE(box("latitudeBox"), QStringLiteral("-5,78956"));
        QCOMPARE(box("altitudeBox"), QStringLiteral("25"));
        QCOMPARE(box("nameBox"), QStringLiteral("São Gonçalo do Amarante (RN)"));
        QVERIFY(control<QLabel>("stateLabel")->text().contains(QStringLiteral("Rio Grande do Norte (RN)")));
        QVERIFY(m_window->estimate());
        QCOMPARE(m_window->estimate()->area, 2);
    }

    void clickOnTheMapGivesThePlaceAndSuggestsItsAltitude()
    {
        auto* map = control<PlaceMap>("placeMap");
        const MapFrame frame = map->frame();
        QVERIFY2(frame.pixelsPerDegree() >= 27, "half a pixel must stay under 0.02°");
        QTest::mouseClick(map, Qt::LeftButton, {}, frame.toPixel(-36.5, -7.2).toPoint());
        QVERIFY(std::abs(number("longitudeBox") - -36.5) <= 0.02);
        QVERIFY(std::abs(number("latitudeBox") - -7.2) <= 0.02);
        QVERIFY(control<QLabel>("altitudeNote")->text().contains(QStringLiteral("aproximada")));
        QVERIFY(control<QLabel>("altitudeNote")->text().contains(QStringLiteral("erro típico de")));
        QVERIFY(control<QLineEdit>("altitudeBox")->font().italic());
        QVERIFY(m_window->estimate());
        QCOMPARE(m_window->estimate()->area, 2);

        // The arrow keys move the marker, and the altitude follows.
        const double lon = number("longitudeBox");
        QTest::keyClick(map, Qt::Key_Right);
        QCOMPARE(number("longitudeBox"), std::round((lon + PlaceMap::arrowStep) * 1000) / 1000);
        QTest::keyClick(map, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(std::abs(number("latitudeBox") - (-7.2 - PlaceMap::arrowStep / 5)) <= 0.021);

        // A typed altitude is the user's: it is no longer marked approximate.
        type("altitudeBox", QStringLiteral("612,5"));
        QCOMPARE(m_window->estimate()->alt, 612.5);
        QVERIFY(!control<QLabel>("altitudeNote")->text().contains(QStringLiteral("aproximada")));
        QVERIFY(!control<QLineEdit>("altitudeBox")->font().italic());
    }

    void clickOnAnAreaMapOfTheMainWindowOpensThePlace()
    {
        delete m_window;
        auto* map = m_form->findChild<MapPicture*>(QStringLiteral("Imagem2"));
        const MapFrame frame = map->frame();
        // The conversion agrees with the picture: inland Paraíba is drawn as area 2, the sea east
        // of its coast as sea.
        const QImage picture = map->grab().toImage();
        QCOMPARE(picture.pixelColor(frame.toPixel(-35.6, -7.0).toPoint()), QColor(132, 176, 96));
        QCOMPARE(picture.pixelColor(frame.toPixel(-34.4, -6.5).toPoint()), QColor(206, 226, 242));

        QTest::mouseClick(map, Qt::LeftButton, {}, frame.toPixel(-35.6, -7.0).toPoint());
        m_window = openedPlaceWindow();
        QVERIFY(m_window);
        const double halfPixel = 0.5 / frame.pixelsPerDegree() + 0.0005;
        QVERIFY(std::abs(number("longitudeBox") - -35.6) <= halfPixel);
        QVERIFY(std::abs(number("latitudeBox") - -7.0) <= halfPixel);
        QVERIFY(m_window->estimate());
    }

    // The refined estimate first, with the place's own standard errors; the surface on request,
    // with the area's cross-validated errors, as before the refined estimate; and back.
    void climographShowsTheRefinedEstimateOrTheSurface()
    {
        pickSeatNamed("Campina Grande");
        const auto& estimate = *m_window->estimate();
        const engine::coef_table coefficients = engine::load_coefficients(appDir(), "cernpbpe");
        const engine::monthly_climate surface = engine::estimate_months(coefficients, estimate.lon, estimate.lat, 540);
        engine::monthly_climate refined = surface;
        engine::place_estimates refinedErrors{};
        const auto models = engine::read_residual_models(appDir() / engine::residual_model_file_name);
        engine::refined_area(models, 2).refine(refined.value, &refinedErrors, estimate.lon, estimate.lat, 540);
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);

        auto* refinedChoice = control<QRadioButton>("refinedChoice");
        auto* surfaceChoice = control<QRadioButton>("surfaceChoice");
        QVERIFY(refinedChoice->isChecked());
        QCOMPARE(refinedChoice->text(), QStringLiteral("Estimati&va refinada"));
        QVERIFY(m_window->showsRefined());
        checkClimograph(refined, refinedErrors);
        QVERIFY2(climograph()->title().startsWith(QStringLiteral("Campina Grande (PB): -35,88386°, -7,2215°, 540 m "
                                                                 "(estimativa refinada)")),
                 qPrintable(climograph()->title()));
        QVERIFY(refined.value[2][1] != surface.value[2][1]);
        QVERIFY(refinedErrors[2][1] < accuracy.at(2, 2, 1).rmse);

        QTest::mouseClick(surfaceChoice, Qt::LeftButton);
        QVERIFY(surfaceChoice->isChecked());
        QVERIFY(!m_window->showsRefined());
        checkClimograph(surface, engine::area_errors(accuracy, 2));
        QVERIFY2(climograph()->title().startsWith(QStringLiteral("Campina Grande (PB): -35,88386°, -7,2215°, 540 m "
                                                                 "(superfície)")),
                 qPrintable(climograph()->title()));

        // The choice stays as the place changes, and goes back to the refined estimate on request;
        // the warnings say what the bands are (Caruaru is as the surface would have it).
        pickSeatNamed("Caruaru");
        QVERIFY(!m_window->showsRefined());
        QVERIFY2(warnings().startsWith(QStringLiteral("Dentro dos limites")), qPrintable(warnings()));
        QVERIFY2(warnings().contains(QStringLiteral("o erro da validação cruzada da área")), qPrintable(warnings()));
        QCOMPARE(m_window->shownClimate().value[2][7], m_window->estimate()->climate.value[2][7]);
        QTest::keyClick(refinedChoice, Qt::Key_Space);
        QVERIFY(m_window->showsRefined());
        const auto& now = *m_window->estimate();
        QCOMPARE(m_window->shownClimate().value[2][7], now.refined->value[2][7]);
        QVERIFY2(warnings().contains(QStringLiteral("o erro padrão da estimativa refinada")), qPrintable(warnings()));
        // The series moves each month as the refined estimate moves the surface.
        const auto table = engine::load_coefficients(appDir(), "cernpbpe");
        const auto series =
            engine::estimate_place_series(table, engine::read_anomalies(appDir()), now.lon, now.lat, now.alt);
        QCOMPARE(now.series.size(), series.size());
        for (const std::size_t i : {std::size_t(0), std::size_t(7), series.size() - 1})
            QVERIFY(std::abs(now.series[i].value[2] - (series[i].value[2] + now.refined->value[2][series[i].month] -
                                                       now.climate.value[2][series[i].month])) < 1e-9);
    }

    // Fortaleza's maximum is cooled by the sea far more than the surface knows; Caruaru is as the
    // surface would have it, within the error of either.
    void warnsWhereTheRefinedEstimatePartsFromTheSurface()
    {
        pickSeatNamed("Fortaleza");
        QVERIFY2(warnings().contains(QStringLiteral("diferem mais que o erro de ambas")), qPrintable(warnings()));
        QVERIFY2(warnings().contains(QStringLiteral("T-Max")), qPrintable(warnings()));
        pickSeatNamed("Caruaru");
        QVERIFY2(!warnings().contains(QStringLiteral("diferem")), qPrintable(warnings()));
    }

    void chartsRender()
    {
        pickSeatNamed("Campina Grande");
        const QImage climograph = control<QChartView>("climograph")->grab().toImage();
        QVERIFY(pixelsNear(climograph, QColor(192, 40, 32)) > 100); // the maximum's line
        QVERIFY(pixelsNear(climograph, QColor(32, 84, 192)) > 100); // the minimum's line
        auto* tabs = control<QTabWidget>("tabs");
        tabs->setCurrentIndex(1);
        auto* series = control<QChartView>("seriesChart");
        QVERIFY(series->isVisible());
        const auto& rows = m_window->estimate()->series;
        QCOMPARE(rows.size(), std::size_t(engine::read_anomalies(appDir()).count));
        QVERIFY(pixelsNear(series->grab().toImage(), QColor(214, 128, 16)) > 100); // the mean's running mean

        // The years run from the first month to the last, not on to the end of the decade.
        auto* years = qobject_cast<QValueAxis*>(series->chart()->axes(Qt::Horizontal).constFirst());
        QVERIFY(years);
        QCOMPARE(years->min(), rows.front().year + (rows.front().month - 1) / 12.0);
        QCOMPARE(years->max(), rows.back().year + rows.back().month / 12.0);
        QCOMPARE(years->tickAnchor(), 1950.0);
        QCOMPARE(years->tickInterval(), 10.0);
    }

    void warnsAboveTheHighestStationAndAtSea()
    {
        pickSeatNamed("Campina Grande");
        type("altitudeBox", QStringLiteral("1500"));
        QVERIFY2(warnings().contains(QStringLiteral("Mais alto que todos os postos de ajuste da área")),
                 qPrintable(warnings()));
        QVERIFY(warnings().contains(QStringLiteral("Fora dos limites de coordenadas da área (longitude 42° - 33° W, "
                                                   "latitude 10° - 2° S, altitude 0 - 1100 m)")));
        QVERIFY2(!warnings().contains(QChar(0x00BA)), "the degree sign, not the ordinal one");
        QVERIFY(m_window->estimate()->checks.above_all);
        control<QTabWidget>("tabs")->setCurrentIndex(1);
        QVERIFY(control<QLabel>("seriesNote")->isVisible());
        QVERIFY(control<QLabel>("seriesNote")->text().contains(QStringLiteral("fora deles")));

        // A slip of the keyboard gives no absurd estimate.
        type("altitudeBox", QStringLiteral("54000"));
        QVERIFY2(warnings().contains(QStringLiteral("entre -100 e 3000 m")), qPrintable(warnings()));
        QVERIFY(!m_window->estimate());

        type("altitudeBox", QStringLiteral("20"));
        type("longitudeBox", QStringLiteral("-33,5"));
        type("latitudeBox", QStringLiteral("-6"));
        QVERIFY2(warnings().contains(QStringLiteral("está no mar")), qPrintable(warnings()));
        QVERIFY(!m_window->estimate());
        QVERIFY(!control<QPushButton>("reportButton")->isEnabled());
        QVERIFY2(box("searchBox").isEmpty(), "the place is no longer Campina Grande");
    }

    void reportIsThatOfAPointRunOfThePlace()
    {
        pickSeatNamed("Campina Grande");
        type("nameBox", QStringLiteral("Campina Grande – açude"));
        QTest::mouseClick(control<QPushButton>("reportButton"), Qt::LeftButton);
        QVERIFY(m_prompts.messages.isEmpty());
        QVERIFY(m_form->viewer().window() && m_form->viewer().window()->isVisible());
        const QString report = m_dir->filePath(QStringLiteral("dados.txt"));
        const QByteArray fromWindow = fileBytes(report);

        // The same place in a point file, run for area 2 and all months.
        const auto& e = *m_window->estimate();
        const std::string line = engine::format_shortest(e.lon) + " " + engine::format_shortest(e.lat) + " " +
                                 engine::format_shortest(e.alt) + " Campina Grande – açude";
        QFile points(m_dir->filePath(QStringLiteral("um.dat")));
        QVERIFY(points.open(QIODevice::WriteOnly));
        points.write(QByteArray("1\r\n") + QByteArray::fromStdString(line) + "\r\n");
        points.close();
        engine::app_state& state = m_form->state();
        engine::select_area(state, 2);
        engine::select_month(state, 0);
        engine::read_coefficients(state, "cernpbpe");
        QFile::remove(report);
        engine::run_point_estimate(state, points.fileName().toStdString(), [] {});
        QCOMPARE(fromWindow, fileBytes(report));
    }

    void exportsWriteWholeFilesOnly()
    {
        pickSeatNamed("Campina Grande");
        const auto& e = *m_window->estimate();
        const QDir dir(m_dir->path());
        const QStringList before = dir.entryList(QDir::Files);
        // The viewer's two forms, the decimal comma preselected.
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clima"));
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(m_prompts.filters.last(), csvExportFilter);
        QCOMPARE(m_prompts.selectedFilters.last(), 2);
        const QByteArray semicolons = fileBytes(m_dir->filePath(QStringLiteral("clima.csv")));
        QCOMPARE(semicolons, QByteArray::fromStdString(campinaCsv(engine::semicolon_csv)));
        QVERIFY(semicolons.contains("Campina Grande (PB);PB;-35,88386;-7,2215;540;informada;Janeiro;"));
        QCOMPARE(dir.entryList(QDir::Files).size(), before.size() + 1); // nothing else left behind

        // The other form, over the same file once the user agrees.
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clima.csv"));
        m_prompts.chosenFilter = 1;
        m_prompts.answer = false;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(m_prompts.questions.size(), 1);
        QCOMPARE(fileBytes(m_prompts.fileName), semicolons);
        m_prompts.answer = true;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(fileBytes(m_prompts.fileName), QByteArray::fromStdString(campinaCsv(engine::comma_csv)));

        // The surface's table with the area's errors, as before the refined estimate, when it is
        // the one shown.
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        m_prompts.fileName = m_dir->filePath(QStringLiteral("superficie.csv"));
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(fileBytes(m_prompts.fileName), QByteArray::fromStdString(campinaCsv(engine::comma_csv, false)));
        QVERIFY(QFile::remove(m_prompts.fileName));
        QTest::mouseClick(control<QRadioButton>("refinedChoice"), Qt::LeftButton);
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clima.csv"));

        // On the series tab the series goes out, naming its place too.
        control<QTabWidget>("tabs")->setCurrentIndex(1);
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        const engine::csv_place_identity place{"Campina Grande (PB)", "PB", e.lon, e.lat, e.alt, false};
        QCOMPARE(fileBytes(m_prompts.fileName),
                 QByteArray::fromStdString(engine::place_series_csv(place, e.series, engine::comma_csv)));

        // A target that cannot be written is reported and left as it was.
        QVERIFY(dir.mkdir(QStringLiteral("pasta.png")));
        m_prompts.fileName = m_dir->filePath(QStringLiteral("pasta.png"));
        QTest::mouseClick(control<QPushButton>("imageButton"), Qt::LeftButton);
        QCOMPARE(m_prompts.messages.size(), 1);
        QVERIFY(m_prompts.messages.last().text.contains(QStringLiteral("Não foi possível gravar")));
        QVERIFY(QFileInfo(m_prompts.fileName).isDir());

        m_prompts.fileName = m_dir->filePath(QStringLiteral("serie.png"));
        QTest::mouseClick(control<QPushButton>("imageButton"), Qt::LeftButton);
        const QImage saved(m_prompts.fileName, "PNG");
        QCOMPARE(saved.size(), control<QChartView>("seriesChart")->grab().size());
        QCOMPARE(dir.entryList(QDir::Files).size(), before.size() + 2);
    }

    // What is not a regular file is refused with the window's message, in Portuguese, and left as
    // it was: once a device node or a pipe (or a link to one) was replaced by the table or the
    // picture after "Sim", without a word; and Qt's English reasons ended the message.
    void exportsRefuseWhatIsNotARegularFile_data()
    {
        using special_files::standing;
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tab");
        QTest::addColumn<standing>("what");
        QTest::addColumn<QString>("reason");
        // Every table goes out by the same button (the climate of the places side by side, the
        // series, the indices), the picture of the chart in view by the other.
        // (tabs: 0 the climate, 1 the series, 2 the indices).
        const std::pair<QString, int> writers[] = {{QStringLiteral("exportButton"), 0},
                                                   {QStringLiteral("exportButton"), 1},
                                                   {QStringLiteral("exportButton"), 2},
                                                   {QStringLiteral("imageButton"), 0}};
        for (const auto& [button, tab] : writers) {
            const QString file = (button == QStringLiteral("exportButton") ? QStringLiteral("CSV tab %1 ")
                                                                           : QStringLiteral("PNG tab %1 "))
                                     .arg(tab);
            const auto row = [&](const char* name, standing what, const char* reason) {
                QTest::newRow(qPrintable(file + QLatin1String(name)))
                    << button << tab << what << QString::fromUtf8(reason);
            };
            row("pipe", standing::pipe, "não é um arquivo comum (é um pipe)");
            row("link to a pipe", standing::link_to_pipe, "não é um arquivo comum (é um pipe)");
            row("device", standing::device, "não é um arquivo comum (é um dispositivo)");
            row("link to a device", standing::link_to_device, "não é um arquivo comum (é um dispositivo)");
            row("read-only folder", standing::read_only_folder, "não foi possível criar: ");
            row("full disk", standing::full_disk, "não foi possível gravar: sem espaço no dispositivo");
        }
    }

    void exportsRefuseWhatIsNotARegularFile()
    {
        QFETCH(QString, button);
        QFETCH(int, tab);
        QFETCH(special_files::standing, what);
        QFETCH(QString, reason);
        const QString suffix =
            button == QStringLiteral("exportButton") ? QStringLiteral(".csv") : QStringLiteral(".png");
        const QString folder = m_dir->filePath(QStringLiteral("alvo"));
        special_files::writer_target made(what, folder.toStdString(), ("velho" + suffix).toStdString(), "velho");
        if (!made.skipped().empty()) QSKIP(made.skipped().c_str());
        const QString target = QString::fromStdString(made.path().string());
        const special_files::file_id before = special_files::id_of(made.named());

        pickSeatNamed("Campina Grande");
        control<QTabWidget>("tabs")->setCurrentIndex(tab);
        m_prompts.fileName = target;
        m_prompts.answer = true;
        ::alarm(60); // a pipe opened by mistake would block for ever
        QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
        ::alarm(0);
        made.release();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.last().text.section(QLatin1Char('\n'), 0, 2),
                 QStringLiteral("Não foi possível gravar o arquivo\n") + target + QStringLiteral("\n"));
        QVERIFY2(m_prompts.messages.last().text.section(QLatin1Char('\n'), 3).startsWith(reason),
                 qPrintable(m_prompts.messages.last().text));
        QVERIFY2(special_files::id_of(made.named()) == before, "what stood there is as it was");
        QCOMPARE(QFileInfo(target).isSymLink(), made.linked());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("velho") + suffix});
    }

    // A name pasted with line breaks or tabs is one line of words: once a line of its own in the
    // report.
    void pastedNameIsKeptToOneLine()
    {
        auto* name = control<QLineEdit>("nameBox");
        name->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("Patos\r\nLinha\tfalsa\u2028fim"));
        name->paste();
        QCOMPARE(name->text(), QStringLiteral("Patos  Linha falsa fim"));
    }

    // The report's name is held to the 1,000 characters every other route takes: once a name of
    // 5,000 characters went into the report.
    void reportRefusesANameOfMoreThanAThousandCharacters()
    {
        pickSeatNamed("Campina Grande");
        control<QLineEdit>("nameBox")->setText(QString(5000, QLatin1Char('n')));
        QTest::mouseClick(control<QPushButton>("reportButton"), Qt::LeftButton);
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.last().text,
                 QStringLiteral("Não foi possível gravar ou mostrar o relatório do local:\n"
                                "nome digitado: o nome tem mais de 1000 caracteres"));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("dados.txt"))));
    }

    // A clicked place has a suggested altitude and no name until the user gives it one.
    void exportOfAClickedPlaceSaysItsAltitudeIsSuggested()
    {
        m_window->pickPlace(-36.5, -7.2);
        QVERIFY(m_window->estimate());
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clique.csv"));
        m_prompts.chosenFilter = 1;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        const QList<QByteArray> rows = fileBytes(m_prompts.fileName).split('\n');
        QVERIFY2(rows.value(1).startsWith(",PB,-36.5,-7.2," + box("altitudeBox").toLatin1() + ",sugerida,Janeiro,"),
                 rows.value(1).constData());
    }

    void missingDataFilesAreNamedOnce()
    {
        delete m_window;
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("ne_municipalities.txt"))));
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("accuracy.txt"))));
        open();
        QCOMPARE(m_prompts.messages.size(), 1);
        const QString text = m_prompts.messages.first().text;
        QVERIFY(text.contains(QStringLiteral("ne_municipalities.txt")) &&
                text.contains(QStringLiteral("accuracy.txt")));
        QVERIFY(!control<QLineEdit>("searchBox")->isEnabled());
        // Without the area's errors the estimate is still made, with the refined estimate's own
        // bands, and none for the surface.
        m_window->pickPlace(-36.8, -7.0);
        QVERIFY(m_window->estimate());
        QVERIFY(climographBand(climograph(), QStringLiteral("T-Max")));
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        QVERIFY(!climographBand(climograph(), QStringLiteral("T-Max")));
        QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("—"));
    }

    // Without its data file the window names it once and shows the surface, saying why.
    void missingResidualModelLeavesTheSurface()
    {
        delete m_window;
        QFile file(m_dir->filePath(QStringLiteral("residual_model.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("9\r\n1 1 matern32 100 0.5 300 0 2 1\r\n"); // ends early
        file.close();
        open();
        QCOMPARE(m_prompts.messages.size(), 1);
        const QString text = m_prompts.messages.first().text;
        QVERIFY2(text.contains(QStringLiteral("residual_model.txt")) &&
                     text.contains(QStringLiteral("sem a estimativa refinada")),
                 qPrintable(text));
        pickSeatNamed("Campina Grande");
        QVERIFY(m_window->estimate());
        QVERIFY(!m_window->estimate()->refined);
        QVERIFY(!m_window->showsRefined());
        QVERIFY2(warnings().contains(QStringLiteral("Só a superfície")), qPrintable(warnings()));
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);
        checkClimograph(m_window->estimate()->climate, engine::area_errors(accuracy, 2));
    }

    // Escape with the list of municipalities open closes the list and leaves the window (and the
    // place in it); with no list open it closes the window, as before.
    void escapeClosesTheListFirst()
    {
        pickSeatNamed("Campina Grande");
        auto* search = m_window->findChild<PlaceSearch*>();
        auto* box = control<QLineEdit>("searchBox");
        box->setFocus();
        auto* popup = search->completer()->popup();
        QPointer<PlaceWindow> window = m_window;
        QPointer<QWidget> list = popup;
        // Whether the key reaches the list (which takes the keyboard where the platform lets it)
        // or the box under it (where it does not, or a tool types into the control in focus).
        for (QWidget* target : {static_cast<QWidget*>(popup), static_cast<QWidget*>(box)}) {
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("sousa"));
            QTRY_VERIFY(popup->isVisible());
            QTest::keyClick(target, Qt::Key_Escape);
            QTRY_VERIFY(!list || !list->isVisible());
            QVERIFY(window && window->isVisible());
        }
        QVERIFY(m_window->estimate());
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!window || !window->isVisible());
    }

    // Coordinates typed after a seat was chosen are another place: the seat's name goes, and the
    // chart no longer names it; a name the user typed stays.
    void typedCoordinatesLeaveTheSeatsName()
    {
        pickSeatNamed("Campina Grande");
        QCOMPARE(box("nameBox"), QStringLiteral("Campina Grande (PB)"));
        type("longitudeBox", QStringLiteral("-44,5"));
        type("latitudeBox", QStringLiteral("-7,5"));
        QVERIFY2(box("nameBox").isEmpty(), qPrintable(box("nameBox")));
        QVERIFY(m_window->estimate());
        QCOMPARE(m_window->estimate()->uf, std::string("PI"));
        QVERIFY2(!climograph()->title().contains(QStringLiteral("Campina")), qPrintable(climograph()->title()));

        type("nameBox", QStringLiteral("Sítio Bom Jesus"));
        type("latitudeBox", QStringLiteral("-7,6"));
        QCOMPARE(box("nameBox"), QStringLiteral("Sítio Bom Jesus"));
        QVERIFY(climograph()->title().startsWith(QStringLiteral("Sítio Bom Jesus: -44,5°, -7,6°")));
    }

    // A click on the map leaves the map where it was, so the marker lands under the pointer, at
    // any width of the window (the notes above the map wrap to more lines when it is narrow).
    void clickLeavesTheMapUnderThePointer_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as it opens") << QSize(1000, 700);
        QTest::newRow("narrow") << QSize(860, 700);
        QTest::newRow("wide") << QSize(1100, 900);
    }

    void clickLeavesTheMapUnderThePointer()
    {
        QFETCH(QSize, size);
        m_window->resize(size);
        QTest::qWait(50);
        auto* map = control<PlaceMap>("placeMap");
        const QRect before = map->geometry();

        const QPoint click = map->frame().toPixel(-40.9, -11.5).toPoint(); // Bahia: the longest note
        QTest::mouseClick(map, Qt::LeftButton, {}, click);
        QTest::qWait(50);
        QVERIFY(control<QLabel>("altitudeNote")->text().contains(QStringLiteral("aproximada")));
        QVERIFY(control<QLabel>("stateLabel")->text().contains(QStringLiteral("Bahia")));


        QCOMPARE(map->geometry(), before);
        const QPointF marker = map->frame().toPixel(map->marker()->x(), map->marker()->y());
        QVERIFY2(std::abs(marker.x() - click.x()) <= 1.5 && std::abs(marker.y() - click.y()) <= 1.5,
                 qPrintable(QStringLiteral("marker at %1, %2; click at %3, %4")
                                .arg(marker.x()).arg(marker.y()).arg(click.x()).arg(click.y())));
    }

    // Tab goes through the table and on; the arrow keys move between its cells.
    void tabLeavesTheTables()
    {
        pickSeatNamed("Campina Grande");
        auto* tabs = control<QTabWidget>("tabs");
        for (const char* name : {"climateTable", "indicesSummary", "indicesTable"}) {
            auto* grid = control<QTableWidget>(name);
            tabs->setCurrentIndex(QByteArray(name) == "climateTable" ? 0 : 2);
            grid->setFocus(Qt::TabFocusReason);
            QVERIFY(grid->hasFocus());
            grid->setCurrentCell(0, 0);
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->currentRow(), 1);
            QTest::keyClick(grid, Qt::Key_Tab);
            QVERIFY2(!grid->hasFocus(), name);
            if (QByteArray(name) != "indicesSummary") QCOMPARE(QApplication::focusWidget(), control<QWidget>("compareButton"));
        }
    }

    // Tab goes through the window in the order of reading it, the kept places' buttons right
    // after the map, and comes back to the start.
    void tabGoesThroughTheWindowInOrder()
    {
        pickSeatNamed("Campina Grande");
        QTest::mouseClick(control<QPushButton>("compareButton"), Qt::LeftButton);
        pickSeatNamed("Petrolina");
        QTRY_VERIFY(m_window->findChild<QToolButton*>(QStringLiteral("removeCompared0")));
        auto* search = control<QLineEdit>("searchBox");
        search->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 20 && (visited.isEmpty() || QApplication::focusWidget() != search); ++i) {
            QWidget* focused = QApplication::focusWidget();
            visited << (focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                        : focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 QStringList({"searchBox", "longitudeBox", "latitudeBox", "altitudeBox", "nameBox", "placeMap",
                              "removeCompared0", "refinedChoice", "warmingBox", "qt_tabwidget_tabbar", "climateTable",
                              "compareButton", "reportButton", "exportButton", "imageButton", "closeButton"}));
    }

    // Each Alt key of the window (the letters marked in its labels, buttons and tabs) leads to
    // one control only.
    void altKeysAreUnique()
    {
        QStringList captions;
        for (const QLabel* label : m_window->findChildren<QLabel*>())
            if (label->buddy()) captions << label->text();
        for (const QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) captions << button->text();
        auto* tabs = control<QTabWidget>("tabs");
        for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
        QMap<QChar, QString> keys;
        for (const QString& caption : captions) {
            const qsizetype at = caption.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= caption.size()) continue;
            const QChar key = caption.at(at + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(caption + QStringLiteral(" and ") + keys.value(key)));
            keys.insert(key, caption);
        }
        QVERIFY(keys.size() >= 14);
    }

    // A screen reader reads the warnings themselves, not only the panel's title.
    void screenReadersReadTheWarnings()
    {
        pickSeatNamed("Campina Grande");
        type("altitudeBox", QStringLiteral("1500"));
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(control<QLabel>("warnings"));
        QVERIFY(panel);
        QCOMPARE(panel->text(QAccessible::Name), warnings());
        QVERIFY(panel->text(QAccessible::Name).contains(QStringLiteral("Mais alto que todos os postos")));
        QCOMPARE(panel->text(QAccessible::Description), QStringLiteral("Avisos sobre a estimativa"));
    }

    // Before the first estimate the table's headers name its columns and months already.
    void emptyTableNamesItsColumnsAndMonths()
    {
        QVERIFY(!m_window->estimate());
        QCOMPARE(headerTexts(table()),
                 QStringList({"T-Max (°C)", "± erro", "T-Med (°C)", "± erro", "T-Min (°C)", "± erro"}));
        QCOMPARE(table()->verticalHeaderItem(0)->text(), QStringLiteral("Janeiro"));
        QCOMPARE(table()->verticalHeaderItem(12)->text(), QStringLiteral("Ano"));
    }

    // The axis title stays whole when the warnings take four lines and the window is as low as it
    // goes, the climograph at its least height.
    void axisTitleStaysWholeUnderLongWarnings()
    {
        m_window->resize(1000, 500);
        pickSeatNamed("Campina Grande");
        type("altitudeBox", QStringLiteral("1500"));
        auto* panel = control<QLabel>("warnings");
        QTest::qWait(50);
        QVERIFY2(panel->height() >= 4 * panel->fontMetrics().lineSpacing(), "four lines of warnings");
        auto* axis = qobject_cast<QValueAxis*>(climograph()->axes(Qt::Vertical).constFirst());
        QVERIFY(axis);
        const int title = QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText());
        QVERIFY2(climograph()->plotArea().height() > title + 4,
                 qPrintable(QStringLiteral("plot %1 px high, title %2 px long")
                                .arg(climograph()->plotArea().height())
                                .arg(title)));
    }

    // The menus open from the keyboard, their captions as they were, and reach "Um local".
    void menusOpenFromTheKeyboard()
    {
        delete m_window;
        QMenuBar* bar = m_form->menuBar();
        QStringList captions;
        for (QAction* action : bar->actions()) captions << action->text();
        QCOMPARE(captions, QStringList({"Meses", "Áreas", "Estimativas", "Informações", "Finalizar"}));
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        auto* estima = m_form->findChild<QMenu*>(QStringLiteral("estima"));
        auto* meses = m_form->findChild<QMenu*>(QStringLiteral("meses"));

        QTest::keyClick(m_form.get(), Qt::Key_F10);
        QTRY_VERIFY(meses->isVisible());
        QTest::keyClick(meses, Qt::Key_Escape); // back on the menu bar
        QTRY_VERIFY(!meses->isVisible());
        QTest::keyClick(bar, Qt::Key_Escape); // back in the window
        QTRY_VERIFY(!bar->hasFocus());

        // Alt alone, then a menu's first letter. The menu the keys are on is highlighted at once.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->window() == m_form.get());
        const QRect first = bar->actionGeometry(bar->actions().constFirst());
        const QImage plain = bar->grab(first).toImage();
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focused, Qt::Key_Alt, Qt::NoModifier);
        QTRY_VERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), bar->actions().constFirst());
        QVERIFY2(bar->grab(first).toImage() != plain, "the menu the keys are on looks as the others");
        QTest::keyClick(bar, Qt::Key_I);
        QTRY_VERIFY(m_form->findChild<QMenu*>(QStringLiteral("informa"))->isVisible());
        QTest::keyClick(m_form->findChild<QMenu*>(QStringLiteral("informa")), Qt::Key_Escape);

        // Alt+E, then up to the last item and Enter.
        QTest::keyClick(m_form.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(estima->isVisible());
        QTest::keyClick(estima, Qt::Key_Up);
        QCOMPARE(estima->activeAction()->text(), QStringLiteral("Um local (climograma)"));
        QTest::keyClick(estima, Qt::Key_Return);
        QTRY_VERIFY(openedPlaceWindow());
    }

    // "Comparar" keeps the place in view; the next places join it, each in its colour, on the
    // climograph's one scale and side by side in the table, up to four; each goes away on its own.
    void placesSideBySide()
    {
        pickSeatNamed("Campina Grande");
        auto* compare = control<QPushButton>("compareButton");
        QVERIFY(compare->isEnabled());
        QTest::mouseClick(compare, Qt::LeftButton);
        QCOMPARE(m_window->comparedPlaces().size(), std::size_t(1));
        QVERIFY(!compare->isEnabled()); // the place in view is kept already
        QVERIFY(control<QLineEdit>("searchBox")->hasFocus());
        QCOMPARE(legendNames(climograph()), QStringList({"T-Max", "T-Med", "T-Min"})); // one place: its kinds

        for (const char* next : {"Petrolina", "Barreiras", "Sobral"}) {
            pickSeatNamed(next);
            if (std::string(next) != "Sobral") QTest::mouseClick(compare, Qt::LeftButton);
        }
        QCOMPARE(m_window->comparedPlaces().size(), std::size_t(3));
        QVERIFY2(!compare->isEnabled(), "four places at most");
        const std::vector<PlaceEntry> shown = m_window->shownPlaces();
        QCOMPARE(shown.size(), std::size_t(4));
        QCOMPARE(shown.back().name, QStringLiteral("Sobral (CE)"));
        QCOMPARE(legendNames(climograph()),
                 QStringList({"Campina Grande (PB)", "Petrolina (PE)", "Barreiras (BA)", "Sobral (CE)"}));
        std::set<QRgb> colours;
        for (const PlaceEntry& place : shown) {
            colours.insert(placeColour(place.slot).rgb());
            QLineSeries* line = climographLine(climograph(), place.label());
            QVERIFY(line);
            QCOMPARE(line->pen().color(), placeColour(place.slot));
            QCOMPARE(line->at(6).y(), place.climate.value[1][7]);
        }
        QCOMPARE(colours.size(), std::size_t(4));
        QCOMPARE(climograph()->axes(Qt::Vertical).size(), 1); // one scale

        // The table: each kind of the four places side by side, under their colours.
        QCOMPARE(table()->columnCount(), 12);
        QCOMPARE(table()->horizontalHeaderItem(4)->text(), QStringLiteral("T-Med"));
        QCOMPARE(table()->horizontalHeaderItem(5)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Petrolina (PE): T-Med"));
        QCOMPARE(table()->item(6, 5)->text(), decimalText(shown[1].climate.value[1][7], 2));
        // Every place shows the estimate chosen: the refined one, or on request the surface's.
        for (const PlaceEntry& place : shown) {
            QVERIFY(place.showsRefined() && place.refined);
            QCOMPARE(place.climate.value[2][1], place.refined->value[2][1]);
        }
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        const std::vector<PlaceEntry> surfaces = m_window->shownPlaces();
        QCOMPARE(surfaces.size(), std::size_t(4));
        for (const PlaceEntry& place : surfaces) {
            QVERIFY(!place.showsRefined());
            QCOMPARE(place.climate.value[2][1], place.surface.value[2][1]);
            QCOMPARE(climographLine(climograph(), place.label())->at(6).y(), place.surface.value[1][7]);
        }
        QCOMPARE(table()->item(6, 5)->text(), decimalText(surfaces[1].surface.value[1][7], 2));
        QVERIFY(surfaces[1].surface.value[1][7] != shown[1].refined->value[1][7]);
        QVERIFY2(climograph()->title().contains(QStringLiteral("4 locais (superfície)")),
                 qPrintable(climograph()->title()));
        QTest::mouseClick(control<QRadioButton>("refinedChoice"), Qt::LeftButton);

        // The export holds them all.
        m_prompts.fileName = m_dir->filePath(QStringLiteral("quatro.csv"));
        m_prompts.chosenFilter = 1;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        const QByteArray csv = fileBytes(m_prompts.fileName);
        QCOMPARE(csv.count("\r\n"), 1 + 4 * 13);
        for (const char* name : {"Campina Grande (PB),PB", "Petrolina (PE),PE", "Barreiras (BA),BA", "Sobral (CE),CE"})
            QCOMPARE(csv.count(QByteArray(name) + ","), 13);

        // Taken away one by one: Petrolina, and Barreiras's colour stays its own.
        const int barreirasSlot = m_window->comparedPlaces()[2].slot;
        auto* remove = control<QToolButton>("removeCompared1");
        QVERIFY(remove->accessibleName().contains(QStringLiteral("Petrolina")));
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(m_window->comparedPlaces().size(), std::size_t(2));
        QCOMPARE(m_window->comparedPlaces()[1].name, QStringLiteral("Barreiras (BA)"));
        QCOMPARE(m_window->comparedPlaces()[1].slot, barreirasSlot);
        QVERIFY(compare->isEnabled());
        QCOMPARE(table()->columnCount(), 9);
        for (int i = 0; i < 2; ++i) {
            QTRY_VERIFY(m_window->findChild<QToolButton*>(QStringLiteral("removeCompared0")));
            QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("removeCompared0")), Qt::LeftButton);
        }
        QTRY_VERIFY(m_window->comparedPlaces().empty());
        QCOMPARE(table()->columnCount(), 6); // Sobral alone, with its errors
        QCOMPARE(legendNames(climograph()), QStringList({"T-Max", "T-Med", "T-Min"}));
        QVERIFY(!control<QWidget>("comparisonBar")->isVisible());
        // Its headers are its own again: no place's colour, name or tip left from the comparison.
        QCOMPARE(headerTexts(table()), QStringList({"T-Max (°C)", "± erro", "T-Med (°C)", "± erro", "T-Min (°C)",
                                                    "± erro"}));
        for (int c = 0; c < table()->columnCount(); ++c) {
            const QTableWidgetItem* header = table()->horizontalHeaderItem(c);
            QVERIFY2(header->icon().isNull() && header->toolTip().isEmpty() &&
                         header->data(Qt::AccessibleTextRole).toString().isEmpty(),
                     qPrintable(header->data(Qt::AccessibleTextRole).toString()));
        }
    }

    // Four places side by side leave the place's column its room (the search box, the map).
    void fourPlacesKeepThePlaceColumnsRoom()
    {
        m_window->resize(1000, 700);
        QTest::qWait(50);
        auto* search = control<QLineEdit>("searchBox");
        const int alone = search->width();
        auto* compare = control<QPushButton>("compareButton");
        for (const char* next : {"Campina Grande", "Petrolina", "Barreiras", "Santa Maria da Boa Vista"}) {
            pickSeatNamed(next);
            if (compare->isEnabled()) QTest::mouseClick(compare, Qt::LeftButton);
        }
        QCOMPARE(m_window->shownPlaces().size(), std::size_t(4));
        QTest::qWait(50);
        QVERIFY2(search->width() >= alone - 10, qPrintable(QStringLiteral("%1 against %2").arg(search->width()).arg(alone)));
    }

    // What the note says of the errors follows the places shown: the comparison shows no bands
    // and no ± column.
    void theNoteSpeaksOfWhatIsShown()
    {
        // A place without warnings, whose note speaks of the errors.
        const char* quiet = nullptr;
        for (const char* name : {"Campina Grande", "Caruaru", "Garanhuns", "Arcoverde", "Patos", "Crato", "Juazeiro"}) {
            pickSeatNamed(name);
            if (warnings().startsWith(QStringLiteral("Dentro dos limites"))) {
                quiet = name;
                break;
            }
        }
        QVERIFY(quiet);
        QVERIFY(warnings().contains(QStringLiteral("Faixas no gráfico")));
        pickSeatNamed("Petrolina");
        QTest::mouseClick(control<QPushButton>("compareButton"), Qt::LeftButton);
        pickSeatNamed(quiet);
        QCOMPARE(m_window->shownPlaces().size(), std::size_t(2));
        QVERIFY2(!warnings().contains(QStringLiteral("Faixas")) && !warnings().contains(QStringLiteral("coluna ±")),
                 qPrintable(warnings()));
        QTest::mouseClick(control<QToolButton>("removeCompared0"), Qt::LeftButton);
        QTRY_COMPARE(m_window->shownPlaces().size(), std::size_t(1));
        QVERIFY2(warnings().contains(QStringLiteral("Faixas no gráfico")), qPrintable(warnings()));
    }

    // A name typed for a place stays that place's: the next places chosen on the map do not take it.
    void aTypedNameStaysWithItsPlace()
    {
        m_window->pickPlace(-41.8, -11.3); // Bahia
        auto* name = control<QLineEdit>("nameBox");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Sitio Chapada"));
        QTest::keyClick(name, Qt::Key_Return);
        QTest::mouseClick(control<QPushButton>("compareButton"), Qt::LeftButton);
        m_window->pickPlace(-39.3, -5.2); // Ceará
        QCOMPARE(name->text(), QString());
        QTest::mouseClick(control<QPushButton>("compareButton"), Qt::LeftButton);
        m_window->pickPlace(-37.4, -10.6); // Sergipe
        QCOMPARE(name->text(), QString());
        const std::vector<PlaceEntry> shown = m_window->shownPlaces();
        QCOMPARE(shown.size(), std::size_t(3));
        QCOMPARE(shown[0].name, QStringLiteral("Sitio Chapada"));
        QCOMPARE(shown[1].name, QString());
        QCOMPARE(shown[2].name, QString());
        // A name typed again for the place in view is kept while that place is the one in view.
        QTest::keyClicks(name, QStringLiteral("Fazenda"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(m_window->shownPlaces().back().name, QStringLiteral("Fazenda"));
    }

    // The tab "Índices": the engine's indices of each place, with the base and thresholds the
    // user sets, in the tables, the bars and the export.
    void indicesOfEachPlace()
    {
        pickSeatNamed("Campina Grande");
        QTest::mouseClick(control<QPushButton>("compareButton"), Qt::LeftButton);
        pickSeatNamed("Petrolina");
        auto* tabs = control<QTabWidget>("tabs");
        tabs->setCurrentWidget(control<QWidget>("indicesPage"));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Ín&dices"));
        auto* page = control<PlaceIndicesPage>("indicesPage");
        auto* base = control<QDoubleSpinBox>("degreeDayBase");
        QCOMPARE(base->value(), 10.0);
        QCOMPARE(base->text(), QStringLiteral("10,0 °C"));
        base->setValue(12);
        control<QCheckBox>("thresholdMax")->setChecked(true); // T-Max above 32 °C

        const std::vector<PlaceEntry> shown = m_window->shownPlaces();
        QCOMPARE(page->indices().size(), std::size_t(2));
        auto* summary = control<QTableWidget>("indicesSummary");
        auto* months = control<QTableWidget>("indicesTable");
        for (std::size_t p = 0; p < 2; ++p) {
            engine::agro_settings settings;
            settings.degree_day_base = 12;
            settings.thresholds = {{2, engine::threshold_side::above, 32}, {3, engine::threshold_side::below, 15}};
            const engine::agro_indices x = engine::compute_agro_indices(shown[p].climate.value, shown[p].lat, settings);
            const int c = int(p);
            QCOMPARE(summary->item(0, c)->text(), decimalText(x.annual_mean, 2));
            QCOMPARE(summary->item(1, c)->text(), decimalText(x.amplitude, 2));
            QCOMPARE(summary->item(3, c)->text(), decimalText(x.etp.annual, 0));
            QCOMPARE(summary->item(4, c)->text(), decimalText(x.annual_degree_days, 0));
            for (int m = 1; m <= 12; ++m) {
                QCOMPARE(months->item(m - 1, c)->text(), decimalText(x.etp.monthly[m], 1));
                QCOMPARE(months->item(m - 1, 2 + c)->text(), decimalText(x.degree_days[m], 0));
            }
            auto* bars = qobject_cast<QBarSeries*>(control<QChartView>("etpChart")->chart()->series().constFirst());
            QVERIFY(bars);
            QCOMPARE(bars->barSets().at(c)->at(0), x.etp.monthly[1]);
            QCOMPARE(bars->barSets().at(c)->color(), placeColour(shown[p].slot));
        }
        QCOMPARE(summary->verticalHeaderItem(4)->text(), QStringLiteral("Graus-dia no ano (acima de 12,0 °C)"));
        QCOMPARE(summary->verticalHeaderItem(5)->text(), QStringLiteral("Meses com T-Max acima de 32 °C"));
        QVERIFY2(summary->item(5, 1)->text().endsWith(QLatin1Char(')')), qPrintable(summary->item(5, 1)->text()));

        m_prompts.fileName = m_dir->filePath(QStringLiteral("indices.csv"));
        m_prompts.chosenFilter = 1;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        std::vector<std::string> names;
        std::vector<engine::indices_csv_place> rows;
        for (std::size_t p = 0; p < 2; ++p) names.push_back(shown[p].name.toStdString());
        for (std::size_t p = 0; p < 2; ++p)
            rows.push_back({{names[p], p == 0 ? "PB" : "PE", shown[p].lon, shown[p].lat, shown[p].alt, false},
                            &shown[p].climate,
                            &page->indices()[p]});
        QCOMPARE(fileBytes(m_prompts.fileName),
                 QByteArray::fromStdString(engine::place_indices_csv(rows, page->settings(), engine::comma_csv)));

        // The indices follow the estimate shown: the surface's on request.
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        const engine::agro_indices surface =
            engine::compute_agro_indices(shown[0].surface.value, shown[0].lat, page->settings());
        QCOMPARE(page->indices().at(0).annual_mean, surface.annual_mean);
        QCOMPARE(summary->item(0, 0)->text(), decimalText(surface.annual_mean, 2));
        QVERIFY(surface.annual_mean !=
                engine::compute_agro_indices(shown[0].refined->value, shown[0].lat, page->settings()).annual_mean);

        m_prompts.fileName = m_dir->filePath(QStringLiteral("etp.png"));
        QTest::mouseClick(control<QPushButton>("imageButton"), Qt::LeftButton);
        QCOMPARE(QImage(m_prompts.fileName, "PNG").size(), control<QChartView>("etpChart")->grab().size());
    }
};

QTEST_MAIN(PlaceWindowTest)
#include "place_window_test.moc"
