// map_window_test.cpp: the window "Mapa de temperatura" on the shipped data, opened from the main
// window: its shading against the engine, the zoning's area, the picture and the GeoTIFF it
// writes (and what they refuse to write over), a bad elevation raster, and its keys and names.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAccessible>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

#include <unistd.h>

#include <gdal_priv.h>

#include "engine/grid/grid_estimates.h"
#include "engine/model/coefficients.h"
#include "engine/model/fit_quality.h"
#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"
#include "special_files.h"
#include "tests/viewer/fake_prompts.h"
#include "tests/viewer/required_child.h"
#include "windows/main/main_window.h"
#include "windows/map/map_canvas.h"
#include "windows/map/map_window.h"
#include "windows/place/place_window.h"

namespace {

// Takes the largest absolute difference over the red, green and blue channels and ignores alpha;
// for example (10, 20, 30) against (13, 15, 30) gives max(3, 5, 0) = 5, so one channel far off is
// enough to exceed a tolerance.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

// Qt Test runs each private slot between init and cleanup, so every test starts from a fresh copy
// of the shipped data, a new main window and a newly opened map window, and no test sees another's
// changes.
class MapWindowTest final : public QObject
{
    Q_OBJECT

private:
    // Looks up a named child of the map window through requiredChild, so it needs m_window set by
    // init; the default type lets the enabling checks ask for any widget by name alone.
    template <class T = QWidget> T* control(const char* name) const { return requiredChild<T>(m_window, name); }
    // The temporary folder that holds the copied data, as a filesystem path for the engine's
    // readers and the main window.
    std::filesystem::path appDir() const { return m_dir->path().toStdString(); }
    // The drawing surface; its view converts between degrees and pixels and is what zoom, pan,
    // clicks and keys act on.
    MapCanvas* canvas() const { return control<MapCanvas>("mapCanvas"); }

    // The engine's estimate of the scene's layer at a cell of the map: its centre, its altitude.
    float engineValue(int column, int row) const
    {
        // The cells hold, per grid cell, an area code and an altitude, laid out row by row.
        const engine::grid_cells& cells = m_window->scene().cells();
        // Row-major index: with 100 columns, row 2 and column 5 give 2 × 100 + 5 = 205.
        const std::size_t i = std::size_t(row) * std::size_t(cells.geometry.columns) + std::size_t(column);
        const MapLayer layer = m_window->scene().layer();
        // The model is chosen by the cell's area code, the estimate is taken at the cell's centre
        // coordinates and altitude, and the result is indexed first by the layer's kind, then by
        // its period.
        const auto months = engine::estimate_place(m_models[cells.area[i]], cells.geometry.lon(column),
                                                   cells.geometry.lat(row), cells.alt[i])[std::size_t(layer.kind)];
        // Converted to float so it can be compared exactly with the scene's float values.
        return float(months[std::size_t(layer.period)]);
    }

    // Owns the temporary copy of the data; cleanup removes it only after the windows are gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed through setPrompts in init; it records each message and suggested file name and
    // answers dialogs with fileName and answer, so no dialog blocks the tests.
    FakePrompts m_prompts;
    std::unique_ptr<Form1> m_form;
    MapWindow* m_window = nullptr;
    // Loaded in init from the same copied files the window reads, so the test's own estimates use
    // the same models as the window's.
    engine::area_model_set m_models{};

private slots:
    // Each shipped file is copied, so tests may delete a file or write new ones without touching
    // the shipped data.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QDir shipped(QStringLiteral(SHIPPED_DATA_DIR));
        for (const QString& name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), m_dir->filePath(name)));
        m_models = engine::load_area_models(appDir());
        // A new FakePrompts drops any messages, answers and names left by the previous test.
        m_prompts = FakePrompts{};
        setPrompts(&m_prompts);
        m_form = std::make_unique<Form1>(appDir());
        m_form->show();
        // Triggering the main window's "mapa" action opens the map window, which openedMapWindow
        // then finds.
        m_form->findChild<QAction*>(QStringLiteral("mapa"))->trigger();
        m_window = openedMapWindow();
        QVERIFY(m_window);
        // A fixed size, so the pixel positions and picture sizes the tests depend on are the same
        // on every run.
        m_window->resize(1200, 900);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // The main window goes first, then the prompts are uninstalled, and only then is the
        // folder removed, so no window is still using its files.
        m_form.reset(); // the map window goes with it
        setPrompts(nullptr);
        m_dir.reset();
    }

    // Checks the order of the menu, the title, that opening read every file without a message, and
    // that a second trigger brings back the same window instead of a new one.
    void opensFromEstimativasBeforeTheOnePlaceItem()
    {
        const auto* estima = m_form->findChild<QMenu*>(QStringLiteral("estima"));
        QStringList items;
        for (const QAction* a : estima->actions()) items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("Postos convencionais"), QStringLiteral("Pontos específicos"),
                                     QStringLiteral("Estima série para uma localidade"),
                                     QStringLiteral("Mapa (zoneamento)"), QStringLiteral("Um local (climograma)")}));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Mapa de temperatura"));
        // No message was recorded while the main window and the map opened.
        QVERIFY2(m_prompts.messages.isEmpty(), "every data file was read");
        QVERIFY(m_window->scene().hasGrid());
        QVERIFY(control<QLabel>("elevationLabel")->text().startsWith(QStringLiteral("ne_etopo5.bil")));
        // Triggered again, the action has to give back the window already open.
        m_form->findChild<QAction*>(QStringLiteral("mapa"))->trigger();
        QCOMPARE(openedMapWindow(), m_window);
    }

    void theShadingIsTheEnginesEstimateOfEachPlace()
    {
        // Each box's index is one less than the value it stands for, so the layer compared below
        // holds 2 and 3.
        control<QComboBox>("periodBox")->setCurrentIndex(2); // Março
        control<QComboBox>("kindBox")->setCurrentIndex(1);   // T-Max
        // Isolines and stations are hidden so their lines and marks do not cover the pixels
        // sampled below.
        control<QCheckBox>("isolinesCheck")->setChecked(false);
        control<QCheckBox>("stationsCheck")->setChecked(false);
        QCOMPARE(m_window->scene().layer(), (MapLayer{2, 3}));
        // Cells twelve pixels wide, around Campina Grande.
        MapCanvas* map = canvas();
        const engine::grid_geometry& g = m_window->scene().cells().geometry;
        // The factor makes one cell twelve pixels wide: with 0,1° cells and 40 pixels per degree a
        // cell is 4 pixels, so the factor is 12 / (0,1 × 40) = 3, kept fixed around the point near
        // Campina Grande.
        map->zoomBy(12 / g.step_x / map->view().pixelsPerDegree, map->view().toPixel(-35.9, -7.2));
        // Moves that point to the middle of the canvas, so the three sample points all fall on
        // screen.
        map->panBy(map->rect().center() - map->view().toPixel(-35.9, -7.2));
        const QImage shown = map->grab().toImage();
        const ColourScale& scale = *m_window->scene().scale();
        int checked = 0;
        for (const auto& [lon, lat] : {std::pair{-35.9, -7.2}, std::pair{-36.1, -7.1}, std::pair{-35.7, -7.35}}) {
            // cell_at yields a column and row pair, or nothing outside the grid, which the next
            // check catches.
            const auto cell = g.cell_at(lon, lat);
            QVERIFY(cell);
            const float expected = engineValue(cell->first, cell->second);
            // What the scene reports under a point has to be exactly the engine's estimate for
            // that cell.
            QCOMPARE(m_window->scene().probe(lon, lat).value, expected);
            // At the centre of the cell the screen shows the scale's colour of that value.
            const QPoint pixel = map->view().toPixel(g.lon(cell->first), g.lat(cell->second)).toPoint();
            // The grabbed image is in device pixels, so the logical position is scaled by its
            // device pixel ratio on high-density screens.
            const QRgb colour = shown.pixel(pixel * shown.devicePixelRatio());
            // A difference of up to 6 in any channel is accepted between the drawn pixel and the
            // scale's colour for the value within the scene's low and high.
            QVERIFY2(channelDistance(colour, scale.colour(expected, m_window->scene().low(), m_window->scene().high())) <= 6,
                     qPrintable(QStringLiteral("%1, %2").arg(lon).arg(lat)));
            ++checked;
        }
        // Confirms the loop ran for all three points.
        QCOMPARE(checked, 3);
        // The status bar tells the place under the pointer: its altitude, value and error.
        const QPointF at = map->view().toPixel(-35.9, -7.2);
        // A synthetic pointer move with no button pressed, sent straight to the canvas, updates
        // the status label without any click.
        QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
        const QString status = control<QLabel>("pointerText")->text();
        // The comma in "-35,9" is the Portuguese decimal form; the place must also name its state
        // and area.
        QVERIFY2(status.startsWith(QStringLiteral("Lon -35,9")) && status.contains(QStringLiteral("T-Max, Março: ")) && status.contains(QStringLiteral(" ± ")) &&
                     status.contains(QStringLiteral("(PB, área 2)")),
                 qPrintable(status));
        // A screen reader reads the value too, not only the label's name.
        const QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control<QLabel>("pointerText"));
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), status);
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Valor sob o ponteiro"));
    }

    // Zoning off, none of its conditions can be changed; on, the second only with its switch.
    void theConditionsFollowTheirSwitches()
    {
        auto* zoning = control<QGroupBox>("zoningBox");
        auto* second = control<QCheckBox>("secondCheck");
        // The cases go on and off in both directions and repeat states, so each change of either
        // switch is checked from more than one earlier state.
        const struct
        {
            bool zoning, second;
        } cases[] = {{false, false}, {true, false}, {true, true}, {false, true}, {true, true}, {false, false}};
        for (const auto& c : cases) {
            // In the order a keyboard user goes: the switch of the second condition, then zoning.
            zoning->setChecked(true);
            second->setChecked(c.second);
            zoning->setChecked(c.zoning);
            const QString where = QStringLiteral("zoning %1, second %2").arg(c.zoning).arg(c.second);
            // The first condition's four controls follow the zoning switch alone.
            for (const char* name : {"condition1Kind", "condition1Period", "condition1Low", "condition1High"})
                QVERIFY2(control(name)->isEnabled() == c.zoning, qPrintable(where + QLatin1Char(' ') + QLatin1String(name)));
            // The second condition's controls need both zoning and its own switch.
            for (const char* name : {"condition2Kind", "condition2Period", "condition2Low", "condition2High"})
                QVERIFY2(control(name)->isEnabled() == (c.zoning && c.second),
                         qPrintable(where + QLatin1Char(' ') + QLatin1String(name)));
        }
    }

    // Every number of the window in one Portuguese form: a decimal comma, thousands by a point.
    void numbersInOneForm()
    {
        control<QGroupBox>("zoningBox")->setChecked(true);
        // The spin box shows its value with a comma and the " °C" suffix.
        control<QDoubleSpinBox>("condition1Low")->setValue(20.5);
        QCOMPARE(control<QDoubleSpinBox>("condition1Low")->text(), QStringLiteral("20,5 °C"));
        // The first condition's text uses the same comma form; 26 is the upper bound the condition
        // has before any change here.
        QCOMPARE(conditionText(m_window->scene().zoningConditions().front()),
                 QStringLiteral("T-Med, Ano (média) entre 20,5 e 26 °C"));
        auto* table = control<QTableWidget>("zoningTable");
        QVERIFY(table->rowCount() > 2);
        const QFontMetrics metrics(table->font());
        for (int r = 0; r < table->rowCount(); ++r) {
            // Areas as whole numbers with a point every three digits: "12.345" matches, while
            // "12345" and "12,345" do not.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*$")).match(table->item(r, 1)->text()).hasMatch(),
                     qPrintable(table->item(r, 1)->text()));
            // The third column needs digits, a comma and exactly one decimal, as in "3,7".
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d$")).match(table->item(r, 2)->text()).hasMatch(),
                     qPrintable(table->item(r, 2)->text()));
            // The state's name whole ("Rio Grande do Norte").
            QVERIFY2(table->columnWidth(0) >= metrics.horizontalAdvance(table->item(r, 0)->text()) + 6,
                     qPrintable(table->item(r, 0)->text()));
        }
        // The isotherms' labels at half degrees.
        control<QDoubleSpinBox>("isolineStep")->setValue(0.5);
        // At a half-degree step at least one label must show a comma, and none may use a point.
        bool half = false;
        for (const IsolineLabel& label : isolineLabels(canvas()->view(), m_window->scene())) {
            QVERIFY2(!label.text.contains(QLatin1Char('.')), qPrintable(label.text));
            half = half || label.text.contains(QLatin1Char(','));
        }
        QVERIFY(half);
    }

    // The labels of the isotherms read left to right, and stand apart where the lines crowd
    // (the Chapada Diamantina at every half degree).
    void isothermLabelsUprightAndApart()
    {
        // Each segment with the angle its label should take; a segment pointing left gives the
        // same angle as its mirror pointing right, so text never reads upside down, e.g. (−10, 1)
        // gives −5,71°, the arctangent of 1/10.
        const struct
        {
            QLineF segment;
            double angle;
        } turns[] = {{{0, 0, 10, 0}, 0},    {{0, 0, -10, 0}, 0},    {{0, 0, 0, 10}, 90},   {{0, 0, 0, -10}, 90},
                     {{0, 0, 10, 10}, 45},  {{0, 0, -10, -10}, 45}, {{0, 0, 10, -10}, -45}, {{0, 0, -10, 10}, -45},
                     {{0, 0, -10, 1}, -5.71}, {{0, 0, -10, -1}, 5.71}};
        for (const auto& t : turns) {
            const double angle = uprightAngle(t.segment);
            // For vertical segments either +90 or −90 is accepted, since both read the same.
            QVERIFY2(std::abs(angle - t.angle) < 0.01 || (std::abs(t.angle) == 90 && std::abs(std::abs(angle) - 90) < 0.01),
                     qPrintable(QStringLiteral("%1 for %2").arg(angle).arg(t.angle)));
        }
        control<QDoubleSpinBox>("isolineStep")->setValue(0.5);
        MapCanvas* map = canvas();
        // First the whole map, then three zoom steps around a point of the Chapada Diamantina,
        // where half-degree lines crowd.
        for (int zoom : {0, 3}) {
            if (zoom) {
                map->zoomBy(std::pow(MapCanvas::zoomStep, zoom), map->view().toPixel(-41.5, -12.5));
                map->panBy(QRectF(map->rect()).center() - map->view().toPixel(-41.5, -12.5));
            }
            const std::vector<IsolineLabel> labels = isolineLabels(map->view(), m_window->scene());
            // More than ten labels, so the spacing check below compares many pairs.
            QVERIFY(labels.size() > 10);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                // Upright means the angle stays within ±90°.
                QVERIFY(std::abs(labels[i].angle) <= 90);
                // Every pair of label positions at least minimumLabelGap apart; each label is
                // compared with all earlier ones.
                for (std::size_t j = 0; j < i; ++j)
                    QVERIFY2(QLineF(labels[i].at, labels[j].at).length() >= minimumLabelGap,
                             qPrintable(labels[i].text + QLatin1Char(' ') + labels[j].text));
            }
        }
    }

    // The legend lies over the sea, on the screen and in the picture, with or without a zoning
    // query; the scale bar and the legend leave the graticule's degrees in sight at every zoom.
    void theLegendCoversNoLand()
    {
        const std::vector<StateOutline> outlines = readStateOutlines(appDir() / "ne_states.txt");
        QVERIFY(!outlines.empty());
        // Samples the rectangle every 3 pixels, converts each sample to degrees and counts how
        // many state outlines contain it; a sample in two outlines counts twice, and 0 means no
        // sample lies on land.
        const auto land = [&](const MapView& view, const QRectF& pixels) {
            int count = 0;
            for (double y = pixels.top(); y <= pixels.bottom(); y += 3)
                for (double x = pixels.left(); x <= pixels.right(); x += 3) {
                    const QPointF at = view.toDegrees(QPointF(x, y));
                    for (const StateOutline& s : outlines) count += s.outline.contains(at);
                }
            return count;
        };
        MapCanvas* map = canvas();
        const ColourScale& scale = *m_window->scene().scale();
        // First without a query, then with zoning and its second condition on, which can change
        // the legend's size.
        for (bool query : {false, true}) {
            if (query) {
                control<QGroupBox>("zoningBox")->setChecked(true);
                control<QCheckBox>("secondCheck")->setChecked(true);
            }
            // The legend's size comes from the font and the scene, and legendPlace picks a
            // rectangle for it that avoids the outlines.
            const QSizeF size = legendSize(QFontMetricsF(map->font()), m_window->scene());
            const QRectF legend = legendPlace(map->view(), &outlines, size, map->font());
            QVERIFY2(land(map->view(), legend) == 0, query ? "with a query" : "without");
            // The legend also has to lie wholly inside the canvas.
            QVERIFY(map->rect().contains(legend.toRect()));
            // It is drawn there: the colours of the scale's ends lie inside it.
            const QImage shown = map->grab().toImage();
            QSet<QRgb> endColours;
            // The first and last eight entries of the scale, indices 0–7 and 248–255, are taken as
            // the colours of its ends.
            for (int i = 0; i < 8; ++i) endColours << scale.entry(i) << scale.entry(255 - i);
            int ends = 0;
            for (int y = int(legend.top()); y < int(legend.bottom()); ++y)
                for (int x = int(legend.left()); x < int(legend.right()); ++x)
                    ends += endColours.contains(shown.pixel(QPoint(x, y) * shown.devicePixelRatio()));
            // More than ten pixels of those colours inside the legend show the bar is drawn there.
            QVERIFY(ends > 10);

            // In the picture: the bar with the scale's ends and its ticks, over no land.
            m_prompts.fileName = m_dir->filePath(query ? QStringLiteral("legenda2.png") : QStringLiteral("legenda1.png"));
            control<QPushButton>("imageButton")->click();
            const QImage picture(m_prompts.fileName);
            QVERIFY(!picture.isNull());
            QRect bar;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (endColours.contains(picture.pixel(x, y))) bar |= QRect(x, y, 1, 1);
            // Taller than 100 pixels and wider than 10: a vertical colour bar, not a few stray
            // pixels.
            QVERIFY(bar.width() > 10 && bar.height() > 100);
            MapView inPicture = map->view();
            // The map is taken to start 44 units down in the picture, so the land test converts
            // positions as the picture lays them out.
            inPicture.viewport = QRectF(QPointF(0, 44), QSizeF(map->size()));
            // The picture is drawn at twice the view's scale, so the bar's box is halved; the
            // extra 60 pixels of width take in the ticks and their text to the right of the bar.
            const QRectF barOnMap(QPointF(bar.left(), bar.top()) / 2, QSizeF(bar.width() + 60, bar.height() + 0) / 2);
            QVERIFY2(land(inPicture, barOnMap) == 0, query ? "picture, with a query" : "picture");
        }
        // After each zoom showWholeMap resets the view, so each level is reached from the whole
        // map.
        for (int zoom : {0, 2, 6, 10}) {
            map->zoomBy(std::pow(MapCanvas::zoomStep, zoom), map->view().toPixel(-37.0, -9.0));
            const std::vector<QRectF> strips = graticuleLabelStrips(map->view(), map->font());
            const QRectF bar = scaleBarBox(map->view(), map->font());
            const QRectF legend = legendPlace(map->view(), &outlines,
                                              legendSize(QFontMetricsF(map->font()), m_window->scene()), map->font());
            for (const QRectF& strip : strips) {
                // At every zoom neither the scale bar nor the legend may cover a strip of the
                // graticule's degree labels.
                QVERIFY2(!strip.intersects(bar), qPrintable(QStringLiteral("zoom %1").arg(zoom)));
                QVERIFY2(!strip.intersects(legend), qPrintable(QStringLiteral("zoom %1").arg(zoom)));
            }
            map->showWholeMap();
        }
    }

    void theZoningsAreaIsItsCellsAreasOnTheEllipsoid()
    {
        auto* zoning = control<QGroupBox>("zoningBox");
        zoning->setChecked(true);
        // Index 0 with the yearly mean period: the first condition is on kind 1, the values the
        // recount below reads as place[1].
        control<QComboBox>("condition1Kind")->setCurrentIndex(0);
        control<QComboBox>("condition1Period")->setCurrentIndex(engine::year_mean_period - 1);
        control<QDoubleSpinBox>("condition1Low")->setValue(20);
        control<QDoubleSpinBox>("condition1High")->setValue(24);
        control<QCheckBox>("secondCheck")->setChecked(true);
        // Index 2 with the coldest month period: kind 3, which the recount reads as place[3].
        control<QComboBox>("condition2Kind")->setCurrentIndex(2);
        control<QComboBox>("condition2Period")->setCurrentIndex(engine::coldest_month_period - 1);
        control<QDoubleSpinBox>("condition2Low")->setValue(15);
        control<QDoubleSpinBox>("condition2High")->setValue(19);
        const engine::zoning_result* result = m_window->scene().zoning();
        QVERIFY(result);

        // Counted here: every cell whose two estimates lie in the ranges, times its area.
        const engine::grid_cells& cells = m_window->scene().cells();
        const engine::grid_geometry& g = cells.geometry;
        double km2 = 0;
        std::size_t count = 0;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c) {
                const std::size_t i = std::size_t(r) * std::size_t(g.columns) + std::size_t(c);
                // Cells with area code 0 have no model and are left out, as the window must leave
                // them out.
                if (cells.area[i] == 0) continue;
                const auto place = engine::estimate_place(m_models[cells.area[i]], g.lon(c), g.lat(r), cells.alt[i]);
                // The yearly mean is the average of the twelve monthly values of kind 1, and the
                // coldest month the lowest monthly value of kind 3.
                double mean = 0, coldest = 1e9;
                for (int m = 1; m <= 12; ++m) {
                    mean += place[1][std::size_t(m)] / 12;
                    coldest = std::min(coldest, place[3][std::size_t(m)]);
                }
                // Both ranges include their ends.
                if (mean < 20 || mean > 24 || coldest < 15 || coldest > 19) continue;
                ++count;
                // Rows count down from the grid's north edge, so row r spans from north − r ×
                // step_y to one step further south.
                const double north = g.north - r * g.step_y, south = north - g.step_y;
                // The cell's area on the ellipsoid, from its latitudes (WGS 84, by the authalic sphere).
                const double e2 = 0.00669437999014, a = 6378.137, rad = M_PI / 180;
                // The authalic latitude function; on a sphere (e → 0) it tends to 2 sin φ, and the
                // formula below becomes a² Δλ (sin north − sin south), the area of a spherical
                // cell.
                const auto q = [&](double lat) {
                    const double s = std::sin(lat * rad), e = std::sqrt(e2);
                    return (1 - e2) * (s / (1 - e2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
                };
                // The area of a cell between two latitudes and one column wide is a² Δλ (q(north)
                // − q(south)) / 2.
                km2 += a * a * g.step_x * rad * (q(north) - q(south)) / 2;
            }
        // More than 500 cells, so the query covers a real area and the 1% tolerances mean
        // something.
        QVERIFY(count > 500);
        // Cell count and area must both be within 1% of the recount.
        QVERIFY2(std::abs(double(result->cells) - double(count)) <= 0.01 * double(count),
                 qPrintable(QStringLiteral("%1 against %2").arg(result->cells).arg(count)));
        QVERIFY2(std::abs(result->total_km2 - km2) <= 0.01 * km2,
                 qPrintable(QStringLiteral("%1 against %2").arg(result->total_km2).arg(km2)));
        // The table lists the states where any cell meets the query and the total, last.
        auto* table = control<QTableWidget>("zoningTable");
        QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), QStringLiteral("Total"));
        const QString total = table->item(table->rowCount() - 1, 1)->text();
        // The total is shown in Brazilian Portuguese form with no decimals.
        QCOMPARE(total, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(result->total_km2, 'f', 0));
        // The note starts with the number of cells, in the window's own locale.
        QVERIFY(control<QLabel>("zoningNote")->text().startsWith(mapLocale().toString(qulonglong(result->cells))));

        // Turning zoning off drops the result and empties the table.
        zoning->setChecked(false);
        QVERIFY(!m_window->scene().zoning());
        QCOMPARE(table->rowCount(), 0);
    }

    void savesThePictureWithItsLegendAndTheGeoTiffOfTheLayer()
    {
        control<QGroupBox>("zoningBox")->setChecked(true);
        // Given with no extension, so the saved file must get ".png" added to the name.
        const QString png = m_dir->filePath(QStringLiteral("mapa"));
        m_prompts.fileName = png;
        control<QPushButton>("imageButton")->click();
        // The message text is read only when there is one, so an empty list never indexes past its
        // end.
        QVERIFY2(m_prompts.messages.isEmpty(), m_prompts.messages.isEmpty() ? "" : qPrintable(m_prompts.messages[0].text));
        QImage picture(png + QStringLiteral(".png"));
        QVERIFY(!picture.isNull());
        // The picture is the canvas with 90 more units of height, all at twice the size.
        QCOMPARE(picture.size(), (QSize(canvas()->width(), canvas()->height() + 90) * 2));
        QSet<QRgb> colours;
        // Sampling every 7th pixel, more than 200 distinct colours show the picture is not blank.
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7) colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 200, "not blank");
        // The legend's bar holds the ends of the scale, in the right half of the map (over the
        // Atlantic); the map itself only the colours of its estimates, none of them at the
        // scale's ends.
        const ColourScale& scale = *m_window->scene().scale();
        QSet<QRgb> low, high;
        for (int i = 0; i < 8; ++i) {
            low.insert(scale.entry(i));
            high.insert(scale.entry(255 - i));
        }
        int lowest = 0, highest = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < picture.width(); ++x) {
                lowest += low.contains(picture.pixel(x, y));
                highest += high.contains(picture.pixel(x, y));
            }
        // Both ends of the scale must appear in more than 20 pixels there.
        QVERIFY2(lowest > 20 && highest > 20, qPrintable(QStringLiteral("%1 %2").arg(lowest).arg(highest)));

        const QString tif = m_dir->filePath(QStringLiteral("mapa.tif"));
        m_prompts.fileName = tif;
        control<QPushButton>("geotiffButton")->click();
        QVERIFY(m_prompts.messages.isEmpty());
        // GDAL needs its drivers registered before Open can read the file.
        GDALAllRegister();
        GDALDatasetUniquePtr ds(GDALDataset::Open(tif.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        QVERIFY(ds);
        // Two bands because zoning is on: the layer and the zoning.
        QCOMPARE(ds->GetRasterCount(), 2);
        QCOMPARE(QString::fromUtf8(ds->GetRasterBand(1)->GetDescription()), QStringLiteral("tmed_ano"));
        QCOMPARE(QString::fromUtf8(ds->GetRasterBand(2)->GetDescription()), QStringLiteral("zoneamento"));
        // Degrees, and a flag of no unit.
        QCOMPARE(QString::fromUtf8(ds->GetRasterBand(1)->GetUnitType()), QStringLiteral("Celsius"));
        QCOMPARE(QString::fromUtf8(ds->GetRasterBand(2)->GetUnitType()), QString());
        // Each save dialog offered a name: the layer's, in the folder the dialog opens in.
        QCOMPARE(m_prompts.suggestedNames, (QStringList{QStringLiteral("mapa_tmed_ano.png"), QStringLiteral("mapa_tmed_ano.tif")}));
        const engine::grid_geometry& g = m_window->scene().cells().geometry;
        QCOMPARE(ds->GetRasterXSize(), g.columns);
        // g.cells() is rows × columns, one float per cell.
        std::vector<float> back(g.cells());
        // Reads the whole first band as 32-bit floats; spacing 0 means a packed buffer, one row
        // after another.
        QCOMPARE(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, g.columns, g.rows, back.data(), g.columns, g.rows,
                                                GDT_Float32, 0, 0),
                 CE_None);
        const std::vector<float>& values = m_window->scene().values();
        for (std::size_t i = 0; i < back.size(); ++i)
            QCOMPARE(back[i], std::isnan(values[i]) ? -9999.0f : values[i]);
    }

    // What is not a regular file is refused with the window's message, in Portuguese, and left as
    // it was: the picture once went through a writer of its own and the GeoTIFF through a
    // temporary file of GDAL's renamed over whatever stood there, a device or a pipe included.
    void exportsRefuseWhatIsNotARegularFile()
    {
        using special_files::standing;
        // Each kind of thing standing at the target path, with the start of the reason the message
        // must give.
        const struct
        {
            standing what;
            const char* reason;
        } targets[] = {
            {standing::pipe, "não é um arquivo comum (é um pipe)"},
            {standing::link_to_pipe, "não é um arquivo comum (é um pipe)"},
            {standing::device, "não é um arquivo comum (é um dispositivo)"},
            {standing::link_to_device, "não é um arquivo comum (é um dispositivo)"},
            {standing::read_only_folder, "não foi possível criar: "},
        };
        // Any question to replace the file is answered yes, so each export goes on to the point of
        // writing.
        m_prompts.answer = true; // "replace it?"
        // Counts the cases so each gets its own folder, alvo1 to alvo10.
        int row = 0;
        for (const char* button : {"imageButton", "geotiffButton"})
            for (const auto& t : targets) {
                const QString suffix = QLatin1String(button) == QLatin1String("imageButton") ? QStringLiteral(".png")
                                                                                             : QStringLiteral(".tif");
                const QString folder = m_dir->filePath(QStringLiteral("alvo%1").arg(++row));
                // Puts a thing of the case's kind named "velho" plus the suffix into a new folder.
                special_files::writer_target made(t.what, folder.toStdString(), ("velho" + suffix).toStdString(),
                                                  "velho");
                // When that thing could not be made here, the case is logged and skipped instead
                // of failing.
                if (!made.skipped().empty()) {
                    qInfo("skipped %s %d: %s", button, int(t.what), made.skipped().c_str());
                    continue;
                }
                const QString target = QString::fromStdString(made.path().string());
                // The identity of what stands there before the export, to prove it is untouched
                // afterwards.
                const special_files::file_id before = special_files::id_of(made.named());
                m_prompts.messages.clear();
                m_prompts.fileName = target;
                ::alarm(60); // a pipe opened by mistake would block for ever
                // The alarm of 60 seconds, set just before, ends the process if the click blocks;
                // alarm(0) after it cancels it.
                control<QPushButton>(button)->click();
                ::alarm(0);
                made.release();
                const QString where = QStringLiteral("%1 %2").arg(QLatin1String(button)).arg(int(t.what));
                QVERIFY2(m_prompts.messages.size() == 1, qPrintable(where));
                // The first three lines: the heading, the target path, and an empty line.
                QCOMPARE(m_prompts.messages.last().text.section(QLatin1Char('\n'), 0, 2),
                         QStringLiteral("Não foi possível gravar o arquivo\n") + target + QStringLiteral("\n"));
                // From the fourth line on, the text must begin with the case's reason.
                QVERIFY2(m_prompts.messages.last()
                             .text.section(QLatin1Char('\n'), 3)
                             .startsWith(QString::fromUtf8(t.reason)),
                         qPrintable(where + QLatin1Char(' ') + m_prompts.messages.last().text));
                // The same identity as before: nothing was renamed over it or replaced.
                QVERIFY2(special_files::id_of(made.named()) == before, qPrintable(where + ": left as it was"));
                // The folder holds only the original entry, hidden and system entries included, so
                // no temporary file is left behind.
                QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                         QStringList{QStringLiteral("velho") + suffix});
            }
    }

    // "Estimativa refinada": the shading, the ± of the status bar (the place's own standard error),
    // the zoning and the GeoTIFF follow the choice; the surface again on request.
    void theRefinedEstimateOnRequest()
    {
        auto* estimate = control<QComboBox>("estimateBox");
        // Two choices: the surface and the refined estimate.
        QCOMPARE(estimate->count(), 2);
        QCOMPARE(estimate->itemText(1), QStringLiteral("Estimativa refinada"));
        QCOMPARE(estimate->currentIndex(), 0); // the surface, as grade gives it by default
        QVERIFY(!m_window->scene().refined());
        control<QComboBox>("kindBox")->setCurrentIndex(1);   // T-Max
        control<QComboBox>("periodBox")->setCurrentIndex(6); // Julho
        // A copy of the surface values, kept to compare with after switching back.
        const std::vector<float> surface = m_window->scene().values();
        // The area's accuracy table, whose rmse bounds the refined error and is the surface's
        // error.
        const engine::accuracy_table accuracy = engine::read_accuracy(appDir() / engine::accuracy_file_name);
        auto* zoning = control<QGroupBox>("zoningBox");
        zoning->setChecked(true);
        control<QComboBox>("condition1Kind")->setCurrentIndex(1);
        control<QComboBox>("condition1Period")->setCurrentIndex(6);
        control<QDoubleSpinBox>("condition1Low")->setValue(28);
        control<QDoubleSpinBox>("condition1High")->setValue(30);
        // The surface's zone size, kept to show the refined zoning differs and that switching back
        // restores it.
        const std::size_t surfaceZone = m_window->scene().zoning()->cells;

        // Choosing the refined estimate recomputes values, probe errors and zoning.
        estimate->setCurrentIndex(1);
        QVERIFY(m_window->scene().refined());
        const auto models = engine::read_residual_models(appDir() / engine::residual_model_file_name);
        const engine::grid_cells& cells = m_window->scene().cells();
        const engine::grid_geometry& g = cells.geometry;
        const std::vector<float>& values = m_window->scene().values();
        // Fortaleza's shore, cooler than its surface; Campina Grande; the far west of Bahia.
        for (const auto& [lon, lat] : {std::pair{-38.52, -3.73}, std::pair{-35.9, -7.2}, std::pair{-45.5, -12.5}}) {
            const auto cell = g.cell_at(lon, lat);
            QVERIFY(cell);
            const std::size_t i = std::size_t(cell->second) * std::size_t(g.columns) + std::size_t(cell->first);
            const int area = cells.area[i];
            // The residual model of the cell's area, used with the area's model to estimate the
            // place.
            const engine::refined_area refined(models, area);
            const engine::refined_place place = engine::estimate_refined(
                m_models[std::size_t(area)], refined, g.lon(cell->first), g.lat(cell->second), cells.alt[i]);
            // [2][7] is kind 2 and period 7, one more than the boxes' indices 1 and 6: T-Max in
            // July.
            QVERIFY(std::abs(values[i] - place.value[2][7]) < 1e-4);
            const MapScene::Probe p = m_window->scene().probe(lon, lat);
            QVERIFY(p.errorKnown);
            QCOMPARE(p.error, place.error[2][7]);
            // The place's own error may not exceed its area's rmse for that kind and month.
            QVERIFY(p.error <= accuracy.at(area, 2, 7).rmse + 1e-12);
            const QPointF at = canvas()->view().toPixel(lon, lat);
            QMouseEvent move(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(canvas(), &move);
            const QString status = control<QLabel>("pointerText")->text();
            // The status bar shows that error with two decimals in the window's locale.
            QVERIFY2(status.contains(QStringLiteral(" ± ") + mapLocale().toString(place.error[2][7], 'f', 2) +
                                     QStringLiteral(" °C")),
                     qPrintable(status));
        }
        const auto fortaleza = *g.cell_at(-38.52, -3.73);
        const std::size_t shore = std::size_t(fortaleza.second) * std::size_t(g.columns) + std::size_t(fortaleza.first);
        // Near Fortaleza's shore the refined value must be at least 0,3 °C below the surface.
        QVERIFY2(values[shore] < surface[shore] - 0.3,
                 qPrintable(QStringLiteral("%1 against %2").arg(values[shore]).arg(surface[shore])));
        // The hottest month's error is that of the month the refined estimate finds hottest.
        control<QComboBox>("periodBox")->setCurrentIndex(engine::warmest_month_period - 1);
        // Area 2, the area the status bar named for Campina Grande.
        const engine::refined_area campinaArea(models, 2);
        const auto campina = *g.cell_at(-35.9, -7.2);
        const std::size_t ci = std::size_t(campina.second) * std::size_t(g.columns) + std::size_t(campina.first);
        const engine::period_estimate warmest =
            engine::refined_period(m_models[2], campinaArea, 2, engine::warmest_month_period, g.lon(campina.first),
                                   g.lat(campina.second), cells.alt[ci]);
        // For the warmest month the error reported is the one refined_period gives for the month
        // it finds warmest.
        QCOMPARE(m_window->scene().probe(-35.9, -7.2).error, warmest.error);
        QVERIFY(std::abs(m_window->scene().values()[ci] - warmest.value) < 1e-4);
        // Back to July, the month the zoning condition was set for.
        control<QComboBox>("periodBox")->setCurrentIndex(6);

        // The zoning of the refined estimate: the cells whose refined July maximum lies in 28..30.
        const engine::zoning_result* zone = m_window->scene().zoning();
        QVERIFY(zone);
        std::size_t count = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A cell meets the query only inside a state (state code not 0) and with a value from
            // 28 to 30 inclusive.
            const bool meets = cells.state[i] != 0 && values[i] >= 28 && values[i] <= 30;
            QCOMPARE(bool(zone->meets[i]), meets);
            count += meets;
        }
        QCOMPARE(zone->cells, count);
        // A count different from the surface's shows the zoning followed the refined values.
        QVERIFY(count != surfaceZone);

        // The GeoTIFF holds the refined estimate and says so.
        const QString tif = m_dir->filePath(QStringLiteral("refinada.tif"));
        m_prompts.fileName = tif;
        control<QPushButton>("geotiffButton")->click();
        QVERIFY(m_prompts.messages.isEmpty());
        GDALAllRegister();
        GDALDatasetUniquePtr ds(GDALDataset::Open(tif.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        QVERIFY(ds);
        // The file marks itself as holding the refined estimate.
        QCOMPARE(QString::fromUtf8(ds->GetMetadataItem("ESTIMATIVA")), QStringLiteral("refinada"));
        std::vector<float> back(g.cells());
        QCOMPARE(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, g.columns, g.rows, back.data(), g.columns, g.rows,
                                                GDT_Float32, 0, 0),
                 CE_None);
        for (std::size_t i = 0; i < back.size(); ++i) QCOMPARE(back[i], std::isnan(values[i]) ? -9999.0f : values[i]);

        // Back to the surface: its values, its zone and the area's error.
        estimate->setCurrentIndex(0);
        QVERIFY(!m_window->scene().refined());
        const std::vector<float>& again = m_window->scene().values();
        QCOMPARE(again.size(), surface.size());
        // Compared as bytes because NaN never equals NaN, so an element-wise comparison would fail
        // on every sea cell.
        QVERIFY(std::memcmp(again.data(), surface.data(), surface.size() * sizeof(float)) == 0); // NaN at sea
        QCOMPARE(m_window->scene().zoning()->cells, surfaceZone);
        // With the surface the error is again the area's rmse for T-Max in July.
        QCOMPARE(m_window->scene().probe(-35.9, -7.2).error, accuracy.at(2, 2, 7).rmse);
    }

    // Without its data file the map offers the surface alone and names the file once.
    void withoutTheResidualModelOnlyTheSurface()
    {
        // The old windows are closed first, then the residual model file is removed and a new main
        // window is built on the same folder.
        m_form.reset();
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("residual_model.txt"))));
        m_form = std::make_unique<Form1>(appDir());
        m_form->show();
        m_form->findChild<QAction*>(QStringLiteral("mapa"))->trigger();
        m_window = openedMapWindow();
        QVERIFY(m_window);
        // Exactly one message for the whole opening, and it names the missing file.
        QCOMPARE(m_prompts.messages.size(), 1);
        QVERIFY2(m_prompts.messages[0].text.contains(QStringLiteral("residual_model.txt")),
                 qPrintable(m_prompts.messages[0].text));
        // Only the surface is offered.
        QCOMPARE(control<QComboBox>("estimateBox")->count(), 1);
        QVERIFY(m_window->scene().hasGrid());
    }

    void aBadRasterIsRefusedAndTheMapStaysAsItWas()
    {
        const std::size_t before = m_window->scene().cells().geometry.cells();
        // A text file with a .tif name, which GDAL cannot read as a raster.
        QFile text(m_dir->filePath(QStringLiteral("notas.tif")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("isto não é um raster\n");
        text.close();
        m_prompts.fileName = text.fileName();
        control<QPushButton>("elevationButton")->click();
        // One message, with a heading and the reason.
        QCOMPARE(m_prompts.messages.size(), 1);
        QVERIFY(m_prompts.messages[0].text.startsWith(QStringLiteral("Não foi possível usar o raster de elevação")));
        QVERIFY(m_prompts.messages[0].text.contains(QStringLiteral("não é um raster de elevação")));
        // The grid keeps its size and the elevation text still names the shipped raster.
        QCOMPARE(m_window->scene().cells().geometry.cells(), before);
        QVERIFY(m_window->scene().elevationText().startsWith(QStringLiteral("ne_etopo5.bil")));
    }

    void keysAndNamesAsInTheOtherWindows()
    {
        // Every field has a label whose mnemonic leads to it, or a name of its own.
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            // The parts of a spin box, a combo box or a table are named by the whole.
            if (!w->isVisibleTo(m_window) || !(w->focusPolicy() & Qt::TabFocus) ||
                w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // A widget counts as labelled by an accessible name, a button's text, a buddy label
            // with a mnemonic, or a group box title with one.
            bool labelled = !w->accessibleName().isEmpty();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) labelled = labelled || !button->text().isEmpty();
            for (const QLabel* label : m_window->findChildren<QLabel*>())
                if (label->buddy() == w && label->text().contains(QLatin1Char('&'))) labelled = true;
            if (auto* box = qobject_cast<QGroupBox*>(w)) labelled = labelled || box->title().contains(QLatin1Char('&'));
            QVERIFY2(labelled, qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
        }
        MapCanvas* map = canvas();
        map->setFocus();
        // Plus zooms in by one step; Left pans; Home returns to the starting scale.
        const double scale = map->view().pixelsPerDegree;
        QTest::keyClick(map, Qt::Key_Plus);
        QCOMPARE(map->view().pixelsPerDegree, scale * MapCanvas::zoomStep);
        QTest::keyClick(map, Qt::Key_Left);
        QTest::keyClick(map, Qt::Key_Home);
        QCOMPARE(map->view().pixelsPerDegree, scale);
        // Enter picks the place under the cross in the middle.
        const QPointF centre = map->view().toDegrees(QRectF(map->rect()).center());
        QTest::keyClick(map, Qt::Key_Return);
        // QTRY waits, since the place window may open after the event loop runs.
        QTRY_VERIFY(openedPlaceWindow());
        PlaceWindow* place = openedPlaceWindow();
        // Within 0,002 degrees; value_or(0) makes unreadable text fail the check instead of
        // throwing.
        QVERIFY(std::abs(boxNumber(requiredChild<QLineEdit>(place, "longitudeBox")->text()).value_or(0) - centre.x()) < 0.002);
        QVERIFY(std::abs(boxNumber(requiredChild<QLineEdit>(place, "latitudeBox")->text()).value_or(0) - centre.y()) < 0.002);
        place->close();
        // A click does the same at the place clicked.
        const QPoint at = map->view().toPixel(-41.8, -11.3).toPoint(); // Irecê, Bahia
        // A click on Irecê must open the place window there, with a model of area 3.
        QTest::mouseClick(map, Qt::LeftButton, {}, at);
        QTRY_VERIFY(openedPlaceWindow());
        place = openedPlaceWindow();
        // Plus 41,8, because the longitude is negative; a click lands on a whole pixel, hence the
        // looser 0,05.
        QVERIFY(std::abs(boxNumber(requiredChild<QLineEdit>(place, "longitudeBox")->text()).value_or(0) + 41.8) < 0.05);
        QVERIFY(place->estimate());
        QCOMPARE(place->estimate()->area, 3);
        place->close();
        // Escape closes the map window.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!openedMapWindow());
    }

    // An Escape sent to the place window opened by a click closes that window alone, also while
    // the map is still the active window; the first Escape typed after the click closes it.
    void escapeClosesOnlyTheWindowItIsSentTo()
    {
        MapCanvas* map = canvas();
        // Once with the map made active again before the key, once with the place window active.
        for (bool mapStillActive : {true, false}) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
            // A click on the map opens a place window at that point.
            QTest::mouseClick(map, Qt::LeftButton, {}, map->view().toPixel(-38.5, -6.5).toPoint());
            QTRY_VERIFY(openedPlaceWindow());
            PlaceWindow* place = openedPlaceWindow();
            // QPointer becomes null if the window is deleted, so the check below holds whether it
            // is hidden or deleted.
            QPointer<PlaceWindow> watched(place);
            if (mapStillActive) {
                // The map takes the activation back before the key is sent to the place window.
                m_window->activateWindow(); // as before the window manager hands the keys over
                QTest::keyClick(place, Qt::Key_Escape);
            } else {
                QVERIFY(QTest::qWaitForWindowActive(place));
                // The widget with keyboard focus has to be inside the place window.
                QWidget* keys = QApplication::focusWidget();
                QVERIFY2(keys && keys->window() == place, "the place window has the keyboard");
                QTest::keyClick(keys, Qt::Key_Escape);
            }
            // The place window is gone or hidden.
            QTRY_VERIFY(!watched || !watched->isVisible());
            // The map window is still the one open and still visible.
            QVERIFY2(openedMapWindow() == m_window && m_window->isVisible(), mapStillActive ? "sent" : "typed");
        }
    }
};

// Builds the application object and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MapWindowTest)
#include "map_window_test.moc"
