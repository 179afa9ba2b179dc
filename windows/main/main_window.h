// main_window.h: Form1, the main window: area, month and estimation option, "Marca" and
// "Finalizar". It owns the program's state, the background window and the report viewer.
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include <QMainWindow>

#include "engine/core/app_state.h"
#include "toolkit/main_window_link.h"
#include "viewer/report_viewer.h"

// Forward declarations are enough here, because the members hold only pointers.
class DisplayField;
class EmblemPicture;
class Form2;
class MapPicture;
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

class Form1 final : public QMainWindow, public MainWindowLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

public:
    /// appDir: where the coefficient, station, anomaly and outline files are (the program's data
    /// folder in the program, a fixture directory in tests); reportDir: where "dados.txt" is
    /// written and the viewer's working folder (appDir when empty).
    explicit Form1(const std::filesystem::path& appDir, const std::filesystem::path& reportDir = {},
                   QWidget* parent = nullptr);
    // The destructor is defined in the .cpp, where Form2 is a complete type, as
    // std::unique_ptr<Form2> requires.
    ~Form1() override;

    /// The program-wide state, for the windows this one opens.
    engine::app_state& state() { return m_state; }
    ReportViewer& viewer() { return m_viewer; }
    // Non-owning: the background window is owned by m_form2 and lives as long as this window.
    Form2* backgroundWindow() const { return m_form2.get(); }

    // These overrides make up the MainWindowLink interface that other windows use to reach the
    // main window.
    QWidget* mainWidget() override { return this; }
    void moveAside() override;
    void centerMainWindow() override;
    void setOptionText(const QString& text) override;
    bool loadCoefficients() override;
    void showReport() override;
    void closeViewerAndQuit() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createPictures();
    void createMenus();
    void connectSignals();
    void addPlaceEstimate();
    void addMapEstimate();
    void Form_Load(const std::filesystem::path& appDir, const std::filesystem::path& reportDir);

    void fillAreaText();
    void fillMonthText();
    void bringPictureToFront(int index);
    void endProgram();

    void selectArea(int area);
    void meses_Click(int month);
    void HScroll1_Change(int value);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command7_Click();
    void principal_Click();
    void endereco_Click();
    void sobre_ruzerur_Click();
    void ahuda_Click();
    void um_local_Click();
    void mapPicture_Click(double lon, double lat);

    // Declaration order matters. m_state must be built before m_viewer, which is constructed from
    // it. Destruction runs in reverse: m_form2 first, then the viewer, then the state.
    engine::app_state m_state;
    ReportViewer m_viewer;
    std::unique_ptr<Form2> m_form2;
    // Set by the first program-requested show. It keeps the background window from being shown
    // again.
    bool m_started = false;
    // Set as shutdown begins, so a close event arriving during it is ignored.
    bool m_ending = false;

    // The Qt parent chain owns these widgets. The pointers exist only to reach them.
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command7 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    EmblemPicture* Imagem0 = nullptr;
    MapPicture* Imagem1 = nullptr;
    MapPicture* Imagem2 = nullptr;
    MapPicture* Imagem3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    DisplayField* Text2 = nullptr;
    DisplayField* Text3 = nullptr;
    DisplayField* Text4 = nullptr;

    QMenu* meses = nullptr;
    // Index 0 of the "Meses" menu: all months.
    QAction* todos = nullptr;
    QAction* janeiro = nullptr;
    QAction* fevereiro = nullptr;
    QAction* marco = nullptr;
    QAction* abril = nullptr;
    QAction* maio = nullptr;
    QAction* junho = nullptr;
    QAction* julho = nullptr;
    QAction* agosto = nullptr;
    QAction* setembro = nullptr;
    QAction* outubro = nullptr;
    QAction* novembro = nullptr;
    QAction* dezembro = nullptr;
    QMenu* regiao = nullptr;
    QAction* area1 = nullptr;
    QAction* area2 = nullptr;
    QAction* area3 = nullptr;
    QMenu* estima = nullptr;
    QAction* convencional = nullptr;
    QAction* especifico = nullptr;
    QAction* est_serie = nullptr;
    // The last item of "Estimativas". mapa is inserted just before it.
    QAction* um_local = nullptr;
    QAction* mapa = nullptr;
    QMenu* informa = nullptr;
    QAction* principal = nullptr;
    QAction* endereco = nullptr;
    QAction* sobre_ruzerur = nullptr;
    QAction* ahuda = nullptr;
    QAction* finalizar = nullptr;
};
