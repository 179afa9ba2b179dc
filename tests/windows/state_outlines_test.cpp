// state_outlines_test.cpp: the state outlines the area maps draw, read from the shipped file, and
// the labels the map puts on them.
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "windows/common/map_drawing.h"
#include "windows/common/state_outlines.h"

namespace {

QImage drawnMap(int area, const std::vector<StateOutline>& states)
{
    QImage image(360, 440, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFont font = mapLabelFont(QFont(), 10);
    drawNortheastMap(painter, MapFrame(image.rect(), font), font, area, &states);
    return image;
}

// The same states, those that pass keep without their abbreviation.
template <class Keep> std::vector<StateOutline> unlabelled(std::vector<StateOutline> states, Keep keep)
{
    for (StateOutline& state : states)
        if (!keep(state)) state.abbreviation.clear();
    return states;
}

} // namespace

class StateOutlinesTest final : public QObject
{
    Q_OBJECT

private slots:
    void readsTheShippedStates()
    {
        const std::vector<StateOutline> states = readStateOutlines(std::filesystem::path(DATA_DIR) / "ne_states.txt");
        QCOMPARE(states.size(), std::size_t(15));
        std::map<QString, int> areaOf;
        for (const StateOutline& state : states) {
            areaOf[state.abbreviation] = state.area;
            // Each of the program's states gets its abbreviation inside its own outline.
            if (state.area > 0) QVERIFY2(state.outline.contains(state.labelPoint), qPrintable(state.abbreviation));
        }
        const std::map<QString, int> expected{
            {QStringLiteral("MA"), 1}, {QStringLiteral("PI"), 1}, {QStringLiteral("CE"), 2}, {QStringLiteral("RN"), 2},
            {QStringLiteral("PB"), 2}, {QStringLiteral("PE"), 2}, {QStringLiteral("AL"), 3}, {QStringLiteral("SE"), 3},
            {QStringLiteral("BA"), 3}, {QStringLiteral("PA"), 0}};
        for (const auto& [abbreviation, area] : expected) QCOMPARE(areaOf[abbreviation], area);
    }

    // With no area chosen (the place window before its first estimate) the nine states of the
    // areas are labelled and never their neighbours, whose labels fell on the frame's edge and on
    // its degree labels; with an area, only its states.
    void mapLabelsTheAreasStatesOnly()
    {
        const std::vector<StateOutline> states = readStateOutlines(std::filesystem::path(DATA_DIR) / "ne_states.txt");
        QVERIFY(!states.empty());
        const QImage none = drawnMap(0, states);
        QCOMPARE(none, drawnMap(0, unlabelled(states, [](const StateOutline& s) { return s.area > 0; })));
        QVERIFY(none != drawnMap(0, unlabelled(states, [](const StateOutline&) { return false; })));
        for (int area = 1; area <= 3; ++area)
            QCOMPARE(drawnMap(area, states),
                     drawnMap(area, unlabelled(states, [area](const StateOutline& s) { return s.area == area; })));
    }

    void unusableFileGivesNoStates_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ends early") << QByteArray("2\r\nAA 1 1 0 0 1 Um\r\n3\r\n0 0\r\n1 0\r\n1 1\r\n");
        QTest::newRow("a text for a number") << QByteArray("1\r\nAA 1 1 0 0 1 Um\r\n1\r\n0 x\r\n");
    }

    void unusableFileGivesNoStates()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("ne_states.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(readStateOutlines(file.fileName().toStdString()).empty());
        QVERIFY(readStateOutlines(dir.filePath(QStringLiteral("missing.txt")).toStdString()).empty());
    }
};

QTEST_MAIN(StateOutlinesTest)
#include "state_outlines_test.moc"
