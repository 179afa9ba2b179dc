// state_outlines_test.cpp: the state outlines the area maps draw, read from the shipped file.
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "windows/common/state_outlines.h"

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
