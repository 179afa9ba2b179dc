// qt_translation_test.cpp: Qt's own texts (standard buttons, file dialogs) come out in Brazilian
// Portuguese once the program has loaded Qt's translation.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/qt_translation.h"

class QtTranslationTest final : public QObject
{
    Q_OBJECT

private slots:
    void standardTextsArePortuguese()
    {
        QMessageBox english(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(english.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));

        QVERIFY(installQtTranslation());

        // The program's overwrite question: Yes and No.
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
        QCOMPARE(question.button(QMessageBox::No)->text(), QString::fromUtf8("&Não"));

        // The file dialogs of the viewer and the point chooser (Qt's own, not the system's).
        QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("*.txt"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
