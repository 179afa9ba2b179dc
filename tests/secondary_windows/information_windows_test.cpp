// information_windows_test.cpp: the about window `Sobre` and the text window `frmAbout` with its
// address, its help and its close rule.
#include <functional>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "engine/core/app_state.h"
#include "fakes.h"
#include "windows/information/about_window.h"
#include "windows/information/text_window.h"
#include "windows/main/secondary_windows.h"

namespace {

// What a modal text window showed while it was open.
struct Shown
{
    QString objectName;
    QString text;
    Qt::Alignment alignment;
    // True only when the window's modality is ApplicationModal. A window-modal window would leave
    // this false.
    bool mainWindowBlocked = false;
};

} // namespace

class InformationWindowsTest final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpThenSairThenAddress();
    void textWindowClose_data();
    void textWindowClose();
    void aboutWindowIsModelessAndSingle();
    void aboutWindowCloses_data();
    void aboutWindowCloses();

private:
    // Opens a modal text window through show, records what it shows, then closes it by close.
    Shown runTextWindow(void (*show)(MainWindowLink&), const std::function<void(QWidget*)>& close);

    // Replaced by a default-constructed state in init(), so nothing carries over from one test
    // function to the next.
    engine::app_state m_state;
    std::unique_ptr<FakeMainWindow> m_link;
};

void InformationWindowsTest::init()
{
    m_state = engine::app_state{};
    m_link = std::make_unique<FakeMainWindow>(m_state);
    // Shown so that windows parented to it have a real, visible main window behind them.
    m_link->mainWidget()->show();
}

void InformationWindowsTest::cleanup()
{
    // Destroying the fake deletes its main widget and with it every window parented to it.
    m_link.reset();
}

Shown InformationWindowsTest::runTextWindow(void (*show)(MainWindowLink&), const std::function<void(QWidget*)>& close)
{
    Shown shown;
    // The zero timer is queued before show runs. This relies on show blocking in the modal
    // window's own event loop: the timer fires inside that loop, so the lambda finds the window
    // while it is still open.
    QTimer::singleShot(0, this, [&] {
        QWidget* window = QApplication::activeModalWidget();
        // With no modal window up, every field keeps its default and the caller's comparisons
        // fail.
        if (!window) return;
        shown.objectName = window->objectName();
        const auto* label = window->findChild<QLabel*>(QStringLiteral("lblAbout"));
        // A missing label leaves an empty text and an empty alignment rather than dereferencing
        // null.
        shown.text = label ? label->text() : QString();
        shown.alignment = label ? label->alignment() : Qt::Alignment();
        // Application-modal: no other window of the program takes input meanwhile.
        shown.mainWindowBlocked = window->windowModality() == Qt::ApplicationModal;
        // The close has to end the modal loop; otherwise show below never returns.
        close(window);
    });
    // The lambda captures shown by reference, and shown is still alive because show returns only
    // after the timer has run.
    show(*m_link);
    return shown;
}

void InformationWindowsTest::helpThenSairThenAddress()
{
    // "Sair" is the button named cmdAbout, so the test closes the window the way a user click
    // would.
    const auto sair = [](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAbout")), Qt::LeftButton);
    };
    const Shown help = runTextWindow(showHelpWindow, sair);
    QCOMPARE(help.objectName, QStringLiteral("frmAbout"));
    QVERIFY(help.mainWindowBlocked);
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    QCOMPARE(help.alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Splitting on blank lines gives the five paragraphs. Each one starts with four spaces, and
    // the text must match exactly, including its spelling.
    QCOMPARE(
        help.text.split(QStringLiteral("\n\n")),
        QStringList(
            {"    O Ruzerur faz a estimativa das temperaturas média, máxima e mínima para três áreas: "
             "Área1-Maranhão e Piauí; Área2-Ceará, Rio Grande do Norte, Paraíba e Pernambuco e a "
             "Área3-Alagoas, Sergipe e Bahia.",
             "    Selecione a área desejada e um mês especíco ou todos os meses se assim desejar.",
             "    A opção <Postos convencionais> permite obter as temperaturas para uma rede de postos "
             "pluviométricos já cadastrados no sistema.",
             "    A opção <Postos específicos> permite ao usuário criar um cadastro de suas localidades. Para isso "
             "crie um arquivo texto, tipo *.dat, onde na primeira linha deve conter o número de linhas do arquivo "
             "e nas linhas seguites a longitude, latitude, altitude e nome do posto. Observe os limites "
             "estabelecidos na janela: Estima série.",
             "    A opção <Estima série> permite obter a série temporal de temperatura da localidade escolhida, "
             "apartir de 1950. Essa estimativa usa as anomalias de TSM (Temperatura da Superfície do Mar) do "
             "Oceano Tropical. Esse cadastro (tsm_tropical.txt) pode ser atualizado."}));

    // The alignment "Ajuda" set does not carry over: the window is built afresh.
    const Shown address = runTextWindow(showAddressWindow, sair);
    QCOMPARE(address.objectName, QStringLiteral("frmAbout"));
    QCOMPARE(address.alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QStringList lines = address.text.split(QLatin1Char('\n'));
    // The address text starts with a newline, so its first line is empty.
    QCOMPARE(lines.first(), QString());
    QVERIFY(lines.contains(QStringLiteral("Ruzerur - versão 2.0")));
    QVERIFY(lines.contains(QStringLiteral("Distribuição Gratuita")));
    QVERIFY(lines.contains(QStringLiteral("* * * * *")));
    // Neither text window, when closed by "Sair", calls the main window.
    QVERIFY(m_link->calls.isEmpty());
}

void InformationWindowsTest::textWindowClose_data()
{
    // Each row gives a way to close the window and the main-window calls that close must cause.
    QTest::addColumn<std::function<void(QWidget*)>>("close");
    QTest::addColumn<QStringList>("calls");
    // Of the four rows, only the window-system close asks the main window to quit; Sair, Esc and
    // Enter just close the text window.
    QTest::newRow("Sair") << std::function<void(QWidget*)>([](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdAbout")), Qt::LeftButton);
    }) << QStringList();
    QTest::newRow("Esc") << std::function<void(QWidget*)>([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); })
                         << QStringList();
    QTest::newRow("Enter") << std::function<void(QWidget*)>([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); })
                           << QStringList();
    // A close that reaches the window from the window system (its window handle).
    QTest::newRow("window system") << std::function<void(QWidget*)>([](QWidget* w) {
        QCloseEvent close;
        // The event goes to the QWindow rather than the widget, which follows the path a close
        // from the platform takes.
        QCoreApplication::sendEvent(w->windowHandle(), &close);
    }) << QStringList{"closeViewerAndQuit"};
}

void InformationWindowsTest::textWindowClose()
{
    QFETCH(std::function<void(QWidget*)>, close);
    QFETCH(QStringList, calls);
    const Shown shown = runTextWindow(showAddressWindow, close);
    QCOMPARE(shown.objectName, QStringLiteral("frmAbout"));
    QCOMPARE(m_link->calls, calls);
    // Whichever way it was closed, no modal window is left behind to block the next test.
    QVERIFY(!QApplication::activeModalWidget());
}

void InformationWindowsTest::aboutWindowIsModelessAndSingle()
{
    showAboutWindow(*m_link);
    // The QPointer becomes null once the window is deleted, so later checks can tell whether it
    // still exists.
    QPointer<AboutWindow> about = openedAboutWindow();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // No modal widget while the about window is visible shows that it is modeless.
    QVERIFY(!QApplication::activeModalWidget()); // the main window stays usable
    QCOMPARE(about->windowTitle(), QStringLiteral("Ruzerur - 2.0"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Rotulo1"))->text(), QStringLiteral("Ruzerur"));
    QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Distribuição Gratuita"));
    QVERIFY(!about->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());

    showAboutWindow(*m_link);
    // A second request returns the same window instead of opening another.
    QCOMPARE(openedAboutWindow(), about.data());
}

void InformationWindowsTest::aboutWindowCloses_data()
{
    // Zero stands for a mouse click on "Sair", because no key has the value 0.
    QTest::addColumn<int>("key"); // 0: a click on "Sair"
    QTest::newRow("Sair") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void InformationWindowsTest::aboutWindowCloses()
{
    QFETCH(int, key);
    showAboutWindow(*m_link);
    QPointer<AboutWindow> about = openedAboutWindow();
    if (key)
        QTest::keyClick(about, Qt::Key(key));
    else
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("Comando1")), Qt::LeftButton);
    // The window stops being reported as open at once, but its deletion may be deferred, so
    // QTRY_VERIFY polls until the pointer clears.
    QVERIFY(!openedAboutWindow());
    QTRY_VERIFY(about.isNull());
    // Closing the about window never reaches the main window.
    QVERIFY(m_link->calls.isEmpty());
}

QTEST_MAIN(InformationWindowsTest)
#include "information_windows_test.moc"
