// map_window.h: the window "Mapa de temperatura": the nine states shaded by the estimate of a kind
// and a month (or a figure of the year) over an elevation raster, with isotherms, the zoning query
// "entre X e Y °C" and its area by state, and the map saved as a picture or a GeoTIFF.
#pragma once

#include <memory>
#include <optional>

#include <QPointF>
#include <QWidget>

#include "windows/map/map_data.h"
#include "windows/map/map_scene.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
QT_END_NAMESPACE

namespace engine {
struct app_state;
}
class MainWindowLink;
class MapCanvas;
class WarmingBox;
class WarmingZoningTable;

class MapWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapWindow)

public:
    /// Reads its data files from the state's app_dir and shows the elevation grid shipped with
    /// the program. It deletes itself when it closes.
    MapWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent = nullptr);
    ~MapWindow() override;

    /// Shows one message naming the data files that could not be read, if any.
    void reportProblems();

    /// Puts the elevation raster at path under the map; on failure says why and keeps the map as
    /// it was. True when it was taken.
    bool openElevation(const std::filesystem::path& path);

    const MapScene& scene() const { return m_scene; }
    MapCanvas* canvas() const { return m_canvas; }

    /// The picture "Salvar imagem..." writes: the map as shown, with its title, legend, scale bar
    /// and the credits of the data, at twice the screen's pixels.
    QImage picture() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    QWidget* createPanel();
    QGroupBox* createZoningBox(QWidget* parent);
    void connectSignals();

    void showLayer();
    void showZoning();
    void showPointer(std::optional<QPointF> place);
    void elevationButton_Click();
    void shippedButton_Click();
    void imageButton_Click();
    void geotiffButton_Click();
    void placePicked(double lon, double lat);
    QString creditsText() const;
    QString suggestedFileName(const QString& suffix) const;
    void showWarmingZoning();
    QString warmingTitle() const;

    engine::app_state& m_state;
    MainWindowLink& m_link;
    MapData m_data;
    MapScene m_scene;

    QLabel* m_elevationLabel = nullptr;
    QPushButton* m_elevationButton = nullptr;
    QPushButton* m_shippedButton = nullptr;
    QComboBox* m_kindBox = nullptr;
    QComboBox* m_periodBox = nullptr;
    QComboBox* m_estimateBox = nullptr;
    QComboBox* m_scaleBox = nullptr;
    QCheckBox* m_isolinesCheck = nullptr;
    QDoubleSpinBox* m_isolineStep = nullptr;
    QCheckBox* m_stationsCheck = nullptr;
    QGroupBox* m_zoningBox = nullptr;
    struct ConditionControls
    {
        QComboBox* kind = nullptr;
        QComboBox* period = nullptr;
        QDoubleSpinBox* low = nullptr;
        QDoubleSpinBox* high = nullptr;
    };
    ConditionControls m_first, m_second;
    QCheckBox* m_secondCheck = nullptr;
    QTableWidget* m_zoningTable = nullptr;
    QLabel* m_zoningNote = nullptr;
    MapCanvas* m_canvas = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_pointerText = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPushButton* m_geotiffButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    WarmingBox* m_warmingBox = nullptr;
    WarmingZoningTable* m_warmingTable = nullptr; ///< in place of m_zoningTable under a scenario
};

/// "Mapa (zoneamento)": shows the map window, modeless (or brings the open one to the front).
MapWindow* openMapWindow(engine::app_state& state, MainWindowLink& link);

/// The open map window, or nullptr.
MapWindow* openedMapWindow();
