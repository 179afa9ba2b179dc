// warming_windows_test.cpp: the "Cenário" box of the map and place windows on the shipped data: the
// warmer map, its zoning beside today's (the same cells as today's query with lowered limits), what
// the exports say, the box's typed values, and the place's months, series and indices under a
// scenario.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

#include <gdal_priv.h>

#include "engine/grid/grid_estimates.h"
#include "engine/model/agro_indices.h"
#include "tests/viewer/fake_prompts.h"
#include "tests/viewer/required_child.h"
#include "windows/common/warming_box.h"
#include "windows/main/main_window.h"
#include "windows/map/map_scene.h"
#include "windows/map/map_window.h"
#include "windows/map/warming_zoning_table.h"
#include "windows/place/place_indices.h"
#include "windows/place/place_window.h"

namespace {

// Builds the ZoningChange that percentText reads; percent stays empty where no area exists today
// to divide by, which shows as "nova" when the warmer area is positive and as "—" when both are 0.
ZoningChange changeRow(double today, double warmer, std::optional<double> percent)
{
    ZoningChange row;
    row.today = today;
    row.warmer = warmer;
    row.percent = percent;
    return row;
}

} // namespace

// Each test opens the main window on a fresh copy of the shipped data in a temporary folder, with
// every dialog answered by m_prompts, so exports and reads never touch the shipped files.
class WarmingWindowsTest final : public QObject
{
    Q_OBJECT

private:
    // The temporary copy of the shipped data, handed to Form1 as the folder it works in.
    std::filesystem::path appDir() const { return m_dir->path().toStdString(); }

    // Triggers the main window's "mapa" action and takes the map window it opened; null when none
    // opened, which each caller checks with QVERIFY.
    MapWindow* openMap()
    {
        m_form->findChild<QAction*>(QStringLiteral("mapa"))->trigger();
        MapWindow* window = openedMapWindow();
        if (window) window->resize(1200, 900);
        return window;
    }

    // Types text into the box's line and presses Enter.
    static void type(WarmingBox* box, const QString& text)
    {
        // Selecting first makes insert replace the whole line instead of adding to the text
        // already there.
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(text);
        // Enter is what makes the box take the typed text, so without it scenario() would not
        // change.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    FakePrompts m_prompts;
    std::unique_ptr<Form1> m_form;

private slots:
    // The fake prompts are put in place before Form1 is built, so any dialog the form raises from
    // its start is already answered by the fake.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QDir shipped(QStringLiteral(SHIPPED_DATA_DIR));
        for (const QString& name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), m_dir->filePath(name)));
        // A fresh fake, so a file name or messages left by an earlier test cannot answer or pass
        // this one.
        m_prompts = FakePrompts{};
        setPrompts(&m_prompts);
        m_form = std::make_unique<Form1>(appDir());
        m_form->show();
    }

    // The form goes first, while the prompts and the folder it was made with still exist; then the
    // real prompts come back and the folder is removed last.
    void cleanup()
    {
        m_form.reset();
        setPrompts(nullptr);
        m_dir.reset();
    }

    void theBoxTakesItsChoicesAndTypedDegreesInEitherForm()
    {
        MapWindow* window = openMap();
        QVERIFY(window);
        auto* box = requiredChild<WarmingBox>(window, "warmingBox");
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        QCOMPARE(items, (QStringList{QStringLiteral("hoje"), QStringLiteral("+1 °C"), QStringLiteral("+2 °C"),
                                     QStringLiteral("+3 °C"), QStringLiteral("+4 °C")}));
        // Counts scenarioChanged: "2,5", "-1.5", item 3 and "hoje" each emit once, the refused
        // "11" does not, so 4 is expected.
        int changed = 0;
        connect(box, &WarmingBox::scenarioChanged, this, [&changed] { ++changed; });
        type(box, QStringLiteral("2,5"));
        QCOMPARE(box->scenario().celsius, 2.5);
        QCOMPARE(box->currentText(), QStringLiteral("+2,5 °C"));
        QCOMPARE(window->scene().warming().celsius, 2.5);
        type(box, QStringLiteral("11"));
        QCOMPARE(box->scenario().celsius, 2.5); // kept
        QCOMPARE(box->problem(), QStringLiteral("\"11\" fica fora de -5 a +10 °C"));
        type(box, QStringLiteral("-1.5"));
        QCOMPARE(box->scenario().celsius, -1.5);
        QVERIFY(box->problem().isEmpty());
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the test emits it as a click would.
        box->setCurrentIndex(3);
        emit box->activated(3);
        QCOMPARE(box->scenario().celsius, 3.0);
        type(box, QStringLiteral("hoje"));
        QVERIFY(box->scenario().today());
        QCOMPARE(changed, 4);
    }

    // The warmer map is today's + C cell by cell; its zone is today's query with both limits lowered
    // by C (the same km², state by state), and the table sets today's beside it with the change.
    void theMapShadesAndZonesTheWarmerClimate()
    {
        MapWindow* window = openMap();
        QVERIFY(window);
        const MapScene& scene = window->scene();
        requiredChild<QGroupBox>(window, "zoningBox")->setChecked(true);
        // Records today's map and zone at 18–23 °C, then the zone at 15–20 °C, which is that query
        // with both limits lowered by 3, before putting 18–23 back.
        requiredChild<QDoubleSpinBox>(window, "condition1Low")->setValue(18);
        requiredChild<QDoubleSpinBox>(window, "condition1High")->setValue(23);
        const std::vector<float> today = scene.values();
        const engine::zoning_result todayZone = *scene.zoning();
        requiredChild<QDoubleSpinBox>(window, "condition1Low")->setValue(15);
        requiredChild<QDoubleSpinBox>(window, "condition1High")->setValue(20);
        const engine::zoning_result lowered = *scene.zoning();
        requiredChild<QDoubleSpinBox>(window, "condition1Low")->setValue(18);
        requiredChild<QDoubleSpinBox>(window, "condition1High")->setValue(23);
        // Taken after the limits are restored, so these are today's scale at 18–23 °C.
        const double todayLow = scene.low(), todayHigh = scene.high();

        requiredChild<WarmingBox>(window, "warmingBox")->setScenario({3});
        QCOMPARE(scene.warming().celsius, 3.0);
        // Counts the cells with a value; a NaN cell today must stay NaN under the scenario.
        std::size_t land = 0;
        for (std::size_t i = 0; i < today.size(); ++i) {
            if (std::isnan(today[i])) {
                QVERIFY(std::isnan(scene.values()[i]));
                continue;
            }
            ++land;
            // Adding 3 to a float value can round, so equality is checked within 4e-6.
            QVERIFY(std::abs(scene.values()[i] - (today[i] + 3)) <= 4e-6);
        }
        QVERIFY(land > 100000);
        // One scale for both maps.
        QCOMPARE(scene.low(), todayLow);
        // The low end stays and the high end rises by 3, one scale wide enough for both maps.
        QCOMPARE(scene.high(), todayHigh + 3);
        QVERIFY(legendTitle(scene).endsWith(QStringLiteral(", cenário +3 °C")));

        // zoningToday exists only while a scenario is set, to fill today's column beside the
        // warmer one.
        QVERIFY(scene.zoning() && scene.zoningToday());
        QCOMPARE(scene.zoningToday()->km2, todayZone.km2);
        QCOMPARE(scene.zoning()->km2, lowered.km2); // the same cells: identical, not near
        QCOMPARE(scene.zoning()->meets, lowered.meets);
        // Makes sure lowering the limits moved the total, so matching the lowered zone proves
        // something.
        QVERIFY(lowered.total_km2 != todayZone.total_km2);

        auto* table = requiredChild<WarmingZoningTable>(window, "warmingZoningTable");
        QVERIFY(table->isVisible());
        QVERIFY(!requiredChild<QTableWidget>(window, "zoningTable")->isVisible());
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("km²\n+3 °C"));
        // A row for each state in the zone today or at +3 °C, then the total.
        int states = 0;
        // A state counts when it has km² either today or at +3 °C; index 0 is not counted.
        for (std::size_t s = 1; s < todayZone.km2.size(); ++s) states += todayZone.km2[s] > 0 || lowered.km2[s] > 0;
        QCOMPARE(table->rowCount(), states + 1);
        const int last = table->rowCount() - 1;
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        QCOMPARE(table->item(last, 0)->text(), QStringLiteral("Total"));
        QCOMPARE(table->item(last, 1)->text(), brazil.toString(todayZone.total_km2, 'f', 0));
        QCOMPARE(table->item(last, 2)->text(), brazil.toString(lowered.total_km2, 'f', 0));
        const double change = lowered.total_km2 - todayZone.total_km2;
        QCOMPARE(table->item(last, 3)->text(), changeText(change));
        // The percent is the change over today's total: e.g. 200 km² today and 50 at +3 °C give
        // −75.
        QCOMPARE(table->item(last, 4)->text(),
                 percentText(changeRow(todayZone.total_km2, lowered.total_km2, change / todayZone.total_km2 * 100)));
        QVERIFY(table->item(last, 4)->text().endsWith(QStringLiteral(" %")));

        // The GeoTIFF carries the scenario and the warmer values.
        const QString tif = m_dir->filePath(QStringLiteral("mais3.tif"));
        // The fake save dialog answers with this path; no message afterwards means the export
        // reported no error.
        m_prompts.fileName = tif;
        requiredChild<QPushButton>(window, "geotiffButton")->click();
        QVERIFY(m_prompts.messages.isEmpty());
        // GDAL drivers must be registered before GDALDataset::Open can read the file.
        GDALAllRegister();
        GDALDatasetUniquePtr ds(GDALDataset::Open(tif.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        QVERIFY(ds);
        QCOMPARE(QString::fromUtf8(ds->GetMetadataItem("AQUECIMENTO")), QStringLiteral("3"));

        // Today again: the table of one column of km² comes back.
        requiredChild<WarmingBox>(window, "warmingBox")->setScenario({});
        QVERIFY(!table->isVisible());
        QCOMPARE(scene.zoning()->km2, todayZone.km2);
        QCOMPARE(scene.high(), todayHigh);
    }

    // Changes are rounded to whole km², with Brazilian thousand dots and a true minus sign; −0.2
    // rounds to "0" with no sign.
    void changesInWordsAndNumbers()
    {
        QCOMPARE(changeText(-1234.4), QStringLiteral("−1.234"));
        QCOMPARE(changeText(56.6), QStringLiteral("+57"));
        QCOMPARE(changeText(-0.2), QStringLiteral("0"));
        QCOMPARE(percentText(changeRow(200, 50, -75.0)), QStringLiteral("−75,0 %"));
        QCOMPARE(percentText(changeRow(0, 50, std::nullopt)), QStringLiteral("nova"));
        QCOMPARE(percentText(changeRow(0, 0, std::nullopt)), QStringLiteral("—"));
    }

    // The place window: the months shown, the series and the indices are today's + C; the
    // climograph shows today beside the scenario; estimate() stays today's.
    void thePlaceWindowShowsTheWarmerMonths()
    {
        // Opens the single-place window through the main window's "um_local" action.
        m_form->findChild<QAction*>(QStringLiteral("um_local"))->trigger();
        PlaceWindow* window = openedPlaceWindow();
        QVERIFY(window);
        // Longitude first, then latitude.
        window->pickPlace(-35.9, -7.2); // Campina Grande
        QVERIFY(window->estimate());
        const engine::monthly_climate today = window->shownPlaces().front().climate;
        const std::vector<engine::series_month> todaySeries = window->estimate()->series;
        const engine::agro_indices todayIndices =
            requiredChild<PlaceIndicesPage>(window, "indicesPage")->indices().front();
        auto* box = requiredChild<WarmingBox>(window, "warmingBox");
        // The check for showing today beside the scenario is enabled only once a scenario is set.
        QVERIFY(!requiredChild<QCheckBox>(window, "todayCheck")->isEnabled());
        box->setScenario({2});
        QVERIFY(requiredChild<QCheckBox>(window, "todayCheck")->isEnabled());
        const PlaceEntry shown = window->shownPlaces().front();
        QVERIFY(shown.today);
        // Kinds and months are indexed from 1 up to their counts inclusive; every shown value is
        // today's plus 2, and today's copy is unchanged.
        for (std::size_t k = 1; k <= engine::kind_count; ++k)
            for (std::size_t m = 1; m <= engine::month_count; ++m) {
                QCOMPARE(shown.climate.value[k][m], today.value[k][m] + 2);
                QCOMPARE(shown.today->value[k][m], today.value[k][m]);
            }
        QCOMPARE(window->estimate()->series.size(), todaySeries.size());
        QVERIFY(!todaySeries.empty());
        // Samples every 97th month of the series instead of all of them, checking value[3] shifted
        // by 2.
        for (std::size_t i = 0; i < todaySeries.size(); i += 97)
            QCOMPARE(window->estimate()->series[i].value[3], todaySeries[i].value[3] + 2);
        const engine::agro_indices warmer = requiredChild<PlaceIndicesPage>(window, "indicesPage")->indices().front();
        // The annual mean moves by exactly the 2 °C; ETP and degree days are only checked to grow,
        // as they do not follow the shift in proportion.
        QVERIFY(std::abs(warmer.annual_mean - (todayIndices.annual_mean + 2)) < 1e-9);
        QVERIFY(warmer.etp.annual > todayIndices.etp.annual);
        QVERIFY(warmer.annual_degree_days > todayIndices.annual_degree_days);
        // The warnings line names the active scenario.
        QVERIFY(requiredChild<QLabel>(window, "warnings")->text().contains(QStringLiteral("Cenário +2 °C")));
        window->close();
    }
};

QTEST_MAIN(WarmingWindowsTest)
#include "warming_windows_test.moc"
