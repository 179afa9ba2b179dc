// series_window_test.cpp: the series location window `serie`: its limits, its checks and its run.
#include <memory>

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "engine/core/app_state.h"
#include "fakes.h"
#include "tests/viewer/required_child.h"
#include "windows/main/secondary_windows.h"
#include "windows/series/series_window.h"

class SeriesWindowTest final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheAreaLimits_data();
    void opensWithTheAreaLimits();
    void failedCoefficientLoadOpensNothing();
    void reopeningBringsTheOpenWindowBack();
    void barsRewriteTheirBoxes();
    void calcularChecks_data();
    void calcularChecks();
    void calcularShowsTheSeriesReport();
    void emptyPlaceName();
    void failedRunKeepsTheWindowOpen();
    void aReportThatCannotBeWrittenIsNamedAsSuch();
    void tituloClickShowsTheMonth();
    void cancelarClosesAndCentresTheMainWindow_data();
    void cancelarClosesAndCentresTheMainWindow();

private:
    SeriesWindow* openWindow(int area);
    template <class T> T* child(const char* name) const;
    QStringList boxes() const;
    void clickCalcular() const;

    std::unique_ptr<ProgramFolder> m_folder;
    engine::app_state m_state;
    std::unique_ptr<FakeMainWindow> m_link;
    RecordingPrompts m_prompts;
    QPointer<SeriesWindow> m_window;
};

// Runs before each test slot, so every test gets a fresh program folder, a fresh app state and a
// fresh fake main window, and a file removed or a window left open by one test never reaches the
// next.
void SeriesWindowTest::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    // The state is reset to its defaults before init_app_state, so an area or month selected by
    // the previous test does not carry over.
    m_state = engine::app_state{};
    engine::init_app_state(m_state, m_folder->fsPath());
    m_link = std::make_unique<FakeMainWindow>(m_state);
    // m_prompts is a member that lives across tests, so its messages must be cleared here, or
    // texts() would also list the previous test's prompts.
    m_prompts.messages.clear();
    setPrompts(&m_prompts);
}

void SeriesWindowTest::cleanup()
{
    m_link.reset(); // its main widget takes the window with it
    setPrompts(nullptr);
    // The folder is removed only after the link and the window, which were set up over its files,
    // have gone.
    m_folder.reset();
}

SeriesWindow* SeriesWindowTest::openWindow(int area)
{
    // The area is selected before opening because the window reads its limits at open;
    // reopeningBringsTheOpenWindowBack shows that a later selection does not change an open
    // window.
    engine::select_area(m_state, area);
    openSeriesWindow(m_state, *m_link);
    // When opening fails, openedSeriesWindow gives null, so callers can check the return value, as
    // failedCoefficientLoadOpensNothing does.
    m_window = openedSeriesWindow();
    return m_window;
}

template <class T> T* SeriesWindowTest::child(const char* name) const
{
    // The lookup is by object name inside the current m_window, so openWindow must have run first.
    return requiredChild<T>(m_window, name);
}

QStringList SeriesWindowTest::boxes() const
{
    // The boxes are in the order longitude (texta), latitude (textb), altitude (textc), matching
    // the bars and frames.
    return {child<QLineEdit>("texta")->text(), child<QLineEdit>("textb")->text(), child<QLineEdit>("textc")->text()};
}

void SeriesWindowTest::clickCalcular() const
{
    // Command1 is the "Calcular" button; it runs the checks and, if they pass, the series report.
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
}

void SeriesWindowTest::opensWithTheAreaLimits_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    // The bars count hundredths of a degree for longitude and latitude and tenths of a metre for
    // altitude, and each starts at mid-range: for area 1, (-4800 + -4100) / 2 = -4450 shows as
    // "-44.5", and 1000 shows as "100" m.
    QTest::addColumn<QList<int>>("bars"); // minimum, maximum and value of each bar
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("area 1") << 1 << "Área 1: Maranhão e Piauí"
                            << QStringList{"Longitude - (48º - 41º W)", "Latitude: (8º - 1º S)",
                                           "Altitude: (0 - 200 m)"}
                            << QList<int>{-4800, -4100, -4450, -800, -100, -450, 0, 2000, 1000}
                            << QStringList{"-44.5", "-4.5", "100"};
    QTest::newRow("area 2") << 2 << "Área 2: Ceará, R. G. do Norte, Paraíba e Pernambuco"
                            << QStringList{"Longitude - (42º - 33º W)", "Latitude: (10º - 2º S)",
                                           "Altitude: (0 - 1100 m)"}
                            << QList<int>{-4200, -3300, -3750, -1000, -200, -600, 0, 11000, 5500}
                            << QStringList{"-37.5", "-6", "550"};
    QTest::newRow("area 3") << 3 << "Área 3: Alagoas, Sergipe e Bahia"
                            << QStringList{"Longitude - (44º - 35º W)", "Latitude: (18º - 9º S)",
                                           "Altitude: (0 - 1300 m)"}
                            << QList<int>{-4400, -3500, -3950, -1800, -900, -1350, 0, 13000, 6500}
                            << QStringList{"-39.5", "-13.5", "650"};
}

void SeriesWindowTest::opensWithTheAreaLimits()
{
    QFETCH(int, area);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, bars);
    QFETCH(QStringList, texts);

    // Opening goes through the link in this order: the main window is moved aside, coefficients
    // are loaded, then the option text is set.
    QVERIFY(openWindow(area));
    QCOMPARE(m_link->calls,
             QStringList({"moveAside", "loadCoefficients", "setOptionText   Opção: Estima a série de temperatura"}));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Define coordenadas do local"));
    QCOMPARE(child<QLabel>("titulo")->text(), title);
    QCOMPARE(QStringList({child<QGroupBox>("Frame1")->title(), child<QGroupBox>("Frame2")->title(),
                          child<QGroupBox>("Frame3")->title()}),
             captions);
    QList<int> actual;
    for (const char* name : {"longitude", "latitude", "altitude"}) {
        const auto* bar = child<QScrollBar>(name);
        actual << bar->minimum() << bar->maximum() << bar->value();
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 10);
    }
    // actual holds nine numbers, the minimum, maximum and value of longitude, then latitude, then
    // altitude, in the same layout as the bars column.
    QCOMPARE(actual, bars);
    QCOMPARE(boxes(), texts);
}

void SeriesWindowTest::failedCoefficientLoadOpensNothing()
{
    // Without this file, loading coefficients for area 2 fails, so no window opens and the main
    // window is centred again instead of staying aside.
    m_folder->remove(QStringLiteral("cernpbpe.min"));
    QVERIFY(!openWindow(2));
    QCOMPARE(m_link->calls, QStringList({"moveAside", "loadCoefficients failed", "centerMainWindow"}));
}

void SeriesWindowTest::reopeningBringsTheOpenWindowBack()
{
    // "-45" is typed so the test can see whether a second open keeps what the user typed.
    SeriesWindow* first = openWindow(1);
    child<QLineEdit>("texta")->setText(QStringLiteral("-45"));
    m_link->calls.clear();

    // Asking again, even for area 3, returns the same window with area 1's title, limits and typed
    // text, though the link calls are repeated.
    QCOMPARE(openWindow(3), first);
    QCOMPARE(child<QLabel>("titulo")->text(), QStringLiteral("Área 1: Maranhão e Piauí"));
    QCOMPARE(child<QScrollBar>("longitude")->minimum(), -4800);
    QCOMPARE(boxes(), QStringList({"-45", "-4.5", "100"}));
    QCOMPARE(m_link->calls,
             QStringList({"moveAside", "loadCoefficients", "setOptionText   Opção: Estima a série de temperatura"}));
}

void SeriesWindowTest::barsRewriteTheirBoxes()
{
    openWindow(1);
    // A value of -4437 is shown as -4437 / 100 = "-44.37", and an altitude value of 1 as 1 / 10 =
    // "0.1".
    child<QScrollBar>("longitude")->setValue(-4437);
    child<QScrollBar>("altitude")->setValue(1);
    QCOMPARE(boxes(), QStringList({"-44.37", "-4.5", "0.1"}));

    // Typing does not move the bar.
    QTest::keyClicks(child<QLineEdit>("textb"), QStringLiteral("9"));
    // The latitude bar keeps its opening value of -450 although "9" was typed into its box.
    QCOMPARE(child<QScrollBar>("latitude")->value(), -450);

    // While the thumb is dragged the box keeps its text; it follows on release.
    auto* bar = child<QScrollBar>("longitude");
    bar->setSliderDown(true);
    bar->setSliderPosition(-4200);
    QCOMPARE(child<QLineEdit>("texta")->text(), QStringLiteral("-44.37"));
    bar->setSliderDown(false);
    QCOMPARE(child<QLineEdit>("texta")->text(), QStringLiteral("-42"));
}

void SeriesWindowTest::calcularChecks_data()
{
    QTest::addColumn<int>("areaAtClick"); // the window is loaded for area 1
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("boxesAfter");

    // These are area 1's opening texts; a box that fails its range check returns to its opening
    // text, while a box holding a bad character keeps what was typed.
    const QStringList opening{"-44.5", "-4.5", "100"};
    // The range ends are inclusive: -41, -1 and 200 are each exactly at a limit of area 1.
    QTest::newRow("the range's end is accepted")
        << 1 << QStringList{"-41", "-1", "200"} << QStringList() << QStringList{"-41", "-1", "200"};
    QTest::newRow("longitude just past the end")
        << 1 << QStringList{"-40.99", "-4.5", "100"} << QStringList{"Longitude fora da faixa! "} << opening;
    QTest::newRow("latitude below the range")
        << 1 << QStringList{"-44.5", "-8.01", "100"} << QStringList{"Latitude fora da faixa! "} << opening;
    QTest::newRow("altitude above the range")
        << 1 << QStringList{"-44.5", "-4.5", "200.5"} << QStringList{"Altitude fora da faixa! "} << opening;
    QTest::newRow("letters in the altitude")
        << 1 << QStringList{"-44.5", "-4.5", "cem"} << QStringList{"Caractere inválido! "}
        << QStringList{"-44.5", "-4.5", "cem"};
    // Only a decimal point is accepted, so "-44,5" is rejected as a bad character rather than read
    // as -44.5.
    QTest::newRow("a decimal comma") << 1 << QStringList{"-44,5", "-4.5", "100"} << QStringList{"Caractere inválido! "}
                                     << QStringList{"-44,5", "-4.5", "100"};
    // The checks stop at the first failure and go longitude, latitude, altitude, so the latitude
    // of 0 is never checked and keeps its text.
    QTest::newRow("longitude before latitude")
        << 1 << QStringList{"-50", "0", "100"} << QStringList{"Longitude fora da faixa! "}
        << QStringList{"-44.5", "0", "100"};
    QTest::newRow("range before a later conversion")
        << 1 << QStringList{"-50", "sul", "100"} << QStringList{"Longitude fora da faixa! "}
        << QStringList{"-44.5", "sul", "100"};
    QTest::newRow("conversion before a later range")
        << 1 << QStringList{"oeste", "0", "100"} << QStringList{"Caractere inválido! "}
        << QStringList{"oeste", "0", "100"};
    // The checks use the area selected at the time of the click: -44.5 is outside area 2's
    // longitude range of -42 to -33, although the title still names area 1.
    QTest::newRow("area changed to 2 while open")
        << 2 << opening << QStringList{"Longitude fora da faixa! "} << opening;
}

void SeriesWindowTest::calcularChecks()
{
    QFETCH(int, areaAtClick);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, boxesAfter);

    openWindow(1);
    engine::select_area(m_state, areaAtClick);
    child<QLineEdit>("texta")->setText(typed[0]);
    child<QLineEdit>("textb")->setText(typed[1]);
    child<QLineEdit>("textc")->setText(typed[2]);
    // Clearing the calls leaves only what the click itself does.
    m_link->calls.clear();
    clickCalcular();

    QCOMPARE(m_prompts.texts(), messages);
    for (const RecordedMessage& m : m_prompts.messages) {
        QCOMPARE(m.title, QStringLiteral("Ruzerur"));
        QCOMPARE(m.icon, PromptIcon::Exclamation);
    }
    QCOMPARE(boxes(), boxesAfter);
    const bool accepted = messages.isEmpty();
    // An accepted click makes exactly one call, showReport, and hides the window; a rejected click
    // calls nothing and the window stays visible.
    QCOMPARE(m_link->calls, accepted ? QStringList{"showReport"} : QStringList());
    QCOMPARE(m_window->isVisible(), !accepted);
    QCOMPARE(child<QLabel>("titulo")->text(), QStringLiteral("Área 1: Maranhão e Piauí"));
}

void SeriesWindowTest::calcularShowsTheSeriesReport()
{
    openWindow(1);
    child<QLineEdit>("nome")->setText(QStringLiteral("Fazenda São João"));
    m_link->calls.clear();
    clickCalcular();

    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(m_link->calls, QStringList{"showReport"}); // the main window stays aside
    // The report text must match the stored fixture series.txt exactly.
    QCOMPARE(m_link->reports, QStringList{expectedReport(QStringLiteral("series.txt"))});
    // QTRY_VERIFY runs the event loop until the QPointer clears, so the window may be deleted
    // after the click has returned.
    QTRY_VERIFY(m_window.isNull());
}

void SeriesWindowTest::emptyPlaceName()
{
    openWindow(1);
    clickCalcular();
    QCOMPARE(m_link->reports.size(), 1);
    // The report lines end in CRLF; its second line is the place line, and with an empty name it
    // holds only the label and padding spaces, and value(1) returns an empty string rather than
    // failing if that line is missing.
    QCOMPARE(m_link->reports.first().split(QStringLiteral("\r\n")).value(1), QStringLiteral("Localidade:   "));
}

void SeriesWindowTest::failedRunKeepsTheWindowOpen()
{
    // Without this file the run fails, and the user sees the same "Caractere inválido!" message
    // that a bad character would give.
    m_folder->remove(QStringLiteral("tsm_tropical.txt"));
    openWindow(1);
    clickCalcular();
    QCOMPARE(m_prompts.texts(), QStringList{"Caractere inválido! "});
    QVERIFY(m_window->isVisible());

    // Nothing was left open: with the file back, the next "Calcular" succeeds.
    m_folder->write(QStringLiteral("tsm_tropical.txt"), fixture(QStringLiteral("app/tsm_tropical.txt")));
    clickCalcular();
    // The count is still one: the second run raised no new prompt and wrote one report.
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_link->reports.size(), 1);
}

void SeriesWindowTest::aReportThatCannotBeWrittenIsNamedAsSuch()
{
    // The typed place is good; a folder stands where the report goes.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("dados.txt")));
    openWindow(1);
    clickCalcular();
    QCOMPARE(m_prompts.texts(),
             QStringList{QStringLiteral("Não foi possível gravar o relatório:\n") +
                         m_folder->filePath(QStringLiteral("dados.txt")) + QStringLiteral("\n\né uma pasta")});
    QVERIFY(m_window->isVisible());
}

void SeriesWindowTest::tituloClickShowsTheMonth()
{
    openWindow(2);
    // A click on the title shows the selected month's number, and 0 is shown as well.
    engine::select_month(m_state, 3);
    auto* titulo = child<QLabel>("titulo");
    QTest::mouseClick(titulo, Qt::LeftButton);
    QCOMPARE(titulo->text(), QStringLiteral("3"));
    engine::select_month(m_state, 0);
    QTest::mouseClick(titulo, Qt::LeftButton);
    QCOMPARE(titulo->text(), QStringLiteral("0"));
}

void SeriesWindowTest::cancelarClosesAndCentresTheMainWindow_data()
{
    QTest::addColumn<bool>("byWindowSystem");
    QTest::newRow("Cancelar") << false;
    // The window shows no close box, but a window manager may offer one or a close key.
    QTest::newRow("a close through the window system") << true;
}

void SeriesWindowTest::cancelarClosesAndCentresTheMainWindow()
{
    QFETCH(bool, byWindowSystem);
    openWindow(2);
    m_link->calls.clear();
    if (byWindowSystem) {
        QCloseEvent close;
        // The close event goes to the native window handle, as a window manager would send it, not
        // through the button.
        QCoreApplication::sendEvent(m_window->windowHandle(), &close);
    } else {
        QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    }
    // Both ways of closing make exactly one link call, centerMainWindow, and then the window is
    // deleted.
    QCOMPARE(m_link->calls, QStringList{"centerMainWindow"});
    QTRY_VERIFY(m_window.isNull());
}

QTEST_MAIN(SeriesWindowTest)
#include "series_window_test.moc"
