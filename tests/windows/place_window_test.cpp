// place_window_test.cpp: the window "Estimativa para um local" on the shipped data, opened from the
// main window: search, map clicks, the climograph and its warnings, the report and the exports.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QAreaSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

#include "engine/coefficients.h"
#include "engine/fit_quality.h"
#include "engine/gazetteer.h"
#include "engine/place_csv.h"
#include "engine/place_climate.h"
#include "engine/refined_estimate.h"
#include "engine/residual_model.h"
#include "engine/runs.h"
#include "engine/text.h"
#include "tests/viewer/fake_prompts.h"
#include "tests/viewer/required_child.h"
#include "windows/main_window.h"
#include "windows/map_picture.h"
#include "windows/place/place_map.h"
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

    void pickSeatNamed(const char* name)
    {
        const auto seats = engine::read_gazetteer(appDir() / engine::gazetteer_file_name);
        const auto found = seats.find(name, 1);
        QVERIFY(!found.empty());
        m_window->pickSeat(int(found.front()));
    }

    // The climograph's lines, bands and the table hold climate ± errors.
    void checkClimograph(const engine::monthly_climate& climate, const engine::place_estimates& errors)
    {
        QChart* chart = control<QChartView>("climograph")->chart();
        auto* grid = control<QTableWidget>("climateTable");
        const char* kinds[] = {"", "T-Med", "T-Max", "T-Min"};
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
                QCOMPARE(grid->item(month - 1, 2 * (kind - 1))->text(), QString::number(t, 'f', 2));
                QCOMPARE(grid->item(month - 1, 2 * (kind - 1) + 1)->text(), QString::number(error, 'f', 2));
            }
            QVERIFY(chart->title().contains(QLatin1String(kinds[kind]) + QLatin1Char(' ') +
                                            QString::number(climate.annual_mean(kind), 'f', 2) +
                                            QStringLiteral(" °C")));
            QCOMPARE(grid->item(12, 2 * (kind - 1))->text(), QString::number(climate.annual_mean(kind), 'f', 2));
        }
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
        QCOMPARE(estima->actions().size(), 4);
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

        QCOMPARE(box("longitudeBox"), QStringLiteral("-35.33116"));
        QCOMPARE(box("latitudeBox"), QStringLiteral("-5.78956"));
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
        pickSeatNamed("Caruaru");
        const auto& estimate = *m_window->estimate();
        const engine::coef_table table = engine::load_coefficients(appDir(), "cernpbpe");
        const engine::monthly_climate surface = engine::estimate_months(table, estimate.lon, estimate.lat, 534);
        engine::monthly_climate refined = surface;
        engine::place_estimates refinedErrors{};
        const auto models = engine::read_residual_models(appDir() / engine::residual_model_file_name);
        engine::refined_area(models, 2).refine(refined.value, &refinedErrors, estimate.lon, estimate.lat, 534);
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);

        auto* refinedChoice = control<QRadioButton>("refinedChoice");
        auto* surfaceChoice = control<QRadioButton>("surfaceChoice");
        QVERIFY(refinedChoice->isChecked());
        QCOMPARE(refinedChoice->text(), QStringLiteral("Estimativa refina&da"));
        QVERIFY(m_window->showsRefined());
        checkClimograph(refined, refinedErrors);
        QVERIFY(control<QChartView>("climograph")->chart()->title().contains(QStringLiteral("estimativa refinada")));
        QVERIFY2(warnings().contains(QStringLiteral("o erro padrão da estimativa refinada")), qPrintable(warnings()));
        QVERIFY(refined.value[2][1] != surface.value[2][1]);
        QVERIFY(refinedErrors[2][1] < accuracy.at(2, 2, 1).rmse);

        QTest::mouseClick(surfaceChoice, Qt::LeftButton);
        QVERIFY(surfaceChoice->isChecked());
        QVERIFY(!m_window->showsRefined());
        checkClimograph(surface, engine::area_errors(accuracy, 2));
        QVERIFY(control<QChartView>("climograph")->chart()->title().contains(QStringLiteral("superfície")));
        QVERIFY2(warnings().contains(QStringLiteral("o erro da validação cruzada da área")), qPrintable(warnings()));

        // The choice stays as the place changes, and goes back to the refined estimate on request.
        pickSeatNamed("Campina Grande");
        QVERIFY(!m_window->showsRefined());
        QCOMPARE(m_window->shownClimate().value[2][7], m_window->estimate()->climate.value[2][7]);
        QTest::keyClick(refinedChoice, Qt::Key_Space);
        QVERIFY(m_window->showsRefined());
        const auto& now = *m_window->estimate();
        QCOMPARE(m_window->shownClimate().value[2][7], now.refined->value[2][7]);
        // The series moves each month as the refined estimate moves the surface.
        const auto series = engine::estimate_place_series(table, engine::read_anomalies(appDir()), now.lon, now.lat, now.alt);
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
        QCOMPARE(m_window->estimate()->series.size(), std::size_t(engine::read_anomalies(appDir()).count));
        QVERIFY(pixelsNear(series->grab().toImage(), QColor(214, 128, 16)) > 100); // the mean's running mean
    }

    void warnsAboveTheHighestStationAndAtSea()
    {
        pickSeatNamed("Campina Grande");
        type("altitudeBox", QStringLiteral("1500"));
        QVERIFY2(warnings().contains(QStringLiteral("Mais alto que todos os postos de ajuste da área")),
                 qPrintable(warnings()));
        QVERIFY(warnings().contains(QStringLiteral("Fora dos limites de coordenadas da área")));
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
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clima"));
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        const QByteArray refinedTable = QByteArray::fromStdString(engine::climate_csv(*e.refined, &e.refinedError));
        QCOMPARE(fileBytes(m_dir->filePath(QStringLiteral("clima.csv"))), refinedTable);
        QCOMPARE(dir.entryList(QDir::Files).size(), before.size() + 1); // nothing else left behind

        // The surface's table, as before the refined estimate, when it is the one shown.
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);
        m_prompts.fileName = m_dir->filePath(QStringLiteral("superficie.csv"));
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(fileBytes(m_prompts.fileName), QByteArray::fromStdString(engine::climate_csv(e.climate, &accuracy, 2)));
        QVERIFY(QFile::remove(m_prompts.fileName));
        QTest::mouseClick(control<QRadioButton>("refinedChoice"), Qt::LeftButton);

        // On the series tab the series goes out; over an existing file only when the user agrees.
        control<QTabWidget>("tabs")->setCurrentIndex(1);
        m_prompts.fileName = m_dir->filePath(QStringLiteral("clima.csv"));
        m_prompts.answer = false;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(m_prompts.questions.size(), 1);
        QCOMPARE(fileBytes(m_prompts.fileName), refinedTable);
        m_prompts.answer = true;
        QTest::mouseClick(control<QPushButton>("exportButton"), Qt::LeftButton);
        QCOMPARE(fileBytes(m_prompts.fileName), QByteArray::fromStdString(engine::series_csv(e.series)));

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
        QVERIFY(climographBand(control<QChartView>("climograph")->chart(), QStringLiteral("T-Max")));
        QTest::mouseClick(control<QRadioButton>("surfaceChoice"), Qt::LeftButton);
        QVERIFY(!climographBand(control<QChartView>("climograph")->chart(), QStringLiteral("T-Max")));
        QCOMPARE(control<QTableWidget>("climateTable")->item(0, 1)->text(), QStringLiteral("—"));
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
};

QTEST_MAIN(PlaceWindowTest)
#include "place_window_test.moc"
