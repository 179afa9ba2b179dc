// map_export.cpp: what the map window writes: the map as a PNG picture with its title, legend,
// scale bar and credits, and the estimates of its cells as a GeoTIFF.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPainter>

#include "engine/files/output_file.h"
#include "raster/elevation.h"
#include "raster/geotiff.h"
#include "toolkit/prompts.h"
#include "toolkit/saved_file.h"
#include "windows/common/qt_text.h"
#include "windows/common/save_name.h"
#include "windows/map/map_canvas.h"
#include "windows/map/map_window.h"

namespace {

const QString messageTitle = QStringLiteral("Ruzerur");

// The picture is drawn at this many times the canvas's pixels. Its image is sized by the factor
// and given it as device pixel ratio, so every coordinate in picture() stays in screen pixels.
constexpr double pictureScale = 2; // picture pixels per screen pixel

// QFile::encodeName gives the name in the file system's local 8-bit encoding before it becomes a
// path for the GeoTIFF writer.
std::filesystem::path pathOf(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Each failed save, of either format, ends here: a warning box with the file's name and the reason
// under it.
void saveFailed(QWidget* parent, const QString& name, const QString& why)
{
    prompts().message(parent, PromptIcon::Exclamation, messageTitle,
                      QStringLiteral("Não foi possível gravar o arquivo\n") + name + QStringLiteral("\n\n") + why);
}

} // namespace

QString MapWindow::creditsText() const
{
    // The elevation is credited as the shipped raster only when the scene's path equals the
    // shipped one exactly. Any other raster is named by its file name alone and marked as the
    // user's.
    const bool shipped = m_scene.elevationPath() == m_data.shippedElevation();
    const QString elevation =
        shipped ? QStringLiteral("ETOPO5 (NOAA NGDC, 1988), 5'")
                : QString::fromStdString(m_scene.elevationPath().filename().string()) + QStringLiteral(" (do usuário)");
    // Only a scale named "cividis" gets its own credit. Any other scale, and no scale at all, is
    // credited as viridis.
    const QString scale = m_scene.scale() && m_scene.scale()->name() == QLatin1String("cividis")
                              ? QStringLiteral("cividis (Nuñez, Anderton e Renslow, 2018)")
                              : QStringLiteral("viridis (van der Walt e Smith, CC0)");
    // The refinement clause appears only for a refined scene, and the warming clause only when the
    // scenario is not today's, so a plain surface map gets the shortest text.
    return QStringLiteral("Estimativas: Ruzerur 2.0, superfícies de regressão ajustadas às normais do INMET "
                          "(1961-1990, 1991-2020)") +
           (m_scene.refined() ? QStringLiteral(", refinadas pela krigagem dos seus resíduos nos postos") : QString()) +
           (m_scene.warming().today()
                ? QString()
                : QStringLiteral(", mais ") + qs(engine::warming_label(m_scene.warming())) +
                      QStringLiteral(" em toda célula e mês (cenário de aquecimento uniforme, de sensibilidade, não "
                                     "uma projeção)")) +
           QStringLiteral(". Elevação: ") + elevation + QStringLiteral(". Contornos dos estados: IBGE. Cores: ") +
           scale + QStringLiteral(". Isotermas: gerador de contornos do GDAL.");
}

// "mapa_tmax_07.png", "mapa_tmed_ano_refinada.tif": the layer shown, as the GeoTIFF's band.
QString MapWindow::suggestedFileName(const QString& suffix) const
{
    // The band name carries the layer's kind and period, for example "tmed_ano"; "_refinada" is
    // added only while the refined estimate is shown.
    return QStringLiteral("mapa_") + QString::fromStdString(layerBandName(m_scene.layer())) +
           (m_scene.refined() ? QStringLiteral("_refinada") : QString()) + suffix;
}

QImage MapWindow::picture() const
{
    const QSize mapSize = m_canvas->size();
    const int titleHeight = 44, creditHeight = 46;
    // The canvas's size plus a title strip above and a credits strip below, times pictureScale: a
    // canvas of 800 by 600 gives 800 by 690 screen pixels, that is 1600 by 1380 image pixels.
    QImage image(QSize(mapSize.width(), mapSize.height() + titleHeight + creditHeight) * pictureScale,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pictureScale);
    // The strips and everything outside the map get a white background instead of transparent
    // pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setPixelSize(12);
    painter.setFont(font);

    QFont titleFont = font;
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    // The title keeps 10 pixels clear at each side and is centred vertically in its strip, in the
    // bold 17-pixel font set just above.
    painter.drawText(QRectF(10, 0, mapSize.width() - 20, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Temperatura do ar estimada: ") + layerTitle(m_scene.layer()) +
                         QStringLiteral(" (°C) — ") + m_estimateBox->currentText() + warmingTitle());
    painter.setFont(font);

    // A copy of the canvas's view with the same centre and pixels per degree, moved below the
    // title, so the picture shows exactly what the canvas shows.
    MapView view = m_canvas->view();
    view.viewport = QRectF(QPointF(0, titleHeight), mapSize);
    // Stations are passed only while the canvas shows them; drawMap draws no outlines or stations
    // whose pointer is null.
    drawMap(painter, view, m_scene, {m_data.outlines().get(), m_canvas->stationsShown() ? &m_data.fitStations() : nullptr});
    // The legend is measured in the 12-pixel font restored above and placed with that same font,
    // so its size and room agree with what drawLegend draws.
    const QSizeF legend = legendSize(QFontMetricsF(font), m_scene);
    drawLegend(painter, legendPlace(view, m_data.outlines().get(), legend, font), m_scene);
    drawScaleBar(painter, view);
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn last, over the edges of the map, legend and scale bar.
    painter.drawRect(view.viewport);

    QFont creditFont = font;
    creditFont.setPixelSize(10);
    painter.setFont(creditFont);
    painter.setPen(QColor(60, 60, 60));
    // The credits start 4 pixels below the map's frame and wrap within the strip's width.
    painter.drawText(QRectF(10, view.viewport.bottom() + 4, mapSize.width() - 20, creditHeight - 6),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, creditsText());
    return image;
}

void MapWindow::imageButton_Click()
{
    // Without a grid there is nothing to export, and the click does nothing.
    if (!m_scene.hasGrid()) return;
    const QString name = chooseSaveName(this, QStringLiteral("Imagens PNG (*.png)|*.png|Todos os arquivos (*.*)|*.*"),
                                        QStringLiteral("png"), suggestedFileName(QStringLiteral(".png")));
    // An empty name ends the click with nothing written.
    if (name.isEmpty()) return;
    // The picture is drawn before the file is opened, so the save callback only encodes it.
    const QImage image = picture();
    // Through the program's one way to write a file: whole or not at all, never in place of a
    // device or a pipe.
    const QString problem = saveChosenFile(name, [&](QIODevice& file) { return image.save(&file, "PNG"); });
    // A non-empty text from saveChosenFile is the reason the file was not written.
    if (!problem.isEmpty()) saveFailed(this, name, problem);
}

void MapWindow::geotiffButton_Click()
{
    if (!m_scene.hasGrid()) return;
    const QString name = chooseSaveName(this, QStringLiteral("GeoTIFF (*.tif)|*.tif|Todos os arquivos (*.*)|*.*"),
                                        QStringLiteral("tif"), suggestedFileName(QStringLiteral(".tif")));
    if (name.isEmpty()) return;
    const engine::grid_cells& cells = m_scene.cells();
    std::vector<std::string> bands{layerBandName(m_scene.layer())};
    // The values are copied because the zoning band is appended after the layer's values. The
    // writer receives the bands one after another in a single vector, in the order of bands.
    std::vector<float> values(m_scene.values());
    if (const engine::zoning_result* zoning = m_scene.zoning()) {
        // The zoning as a band of its own: 1 where the cell meets the conditions, 0 where it does not.
        bands.push_back("zoneamento");
        for (std::size_t i = 0; i < cells.state.size(); ++i)
            values.push_back(cells.state[i] == 0 ? raster::geotiff_no_data : float(zoning->meets[i]));
    }
    // The description must stay first: under a scenario it is extended through metadata[0] below.
    std::vector<std::pair<std::string, std::string>> metadata{
        {"TIFFTAG_IMAGEDESCRIPTION", "Ruzerur 2.0: " + layerTitle(m_scene.layer()).toStdString() + " (graus Celsius)"},
        {"TIFFTAG_SOFTWARE", "Ruzerur 2.0, Mapa de temperatura"},
        {"ESTIMATIVA", m_scene.refined() ? "refinada" : "superficie"},
        {"ELEVACAO", m_scene.elevationText().toStdString()}};
    if (!m_scene.warming().today()) {
        metadata[0].second += ", cenario de aquecimento uniforme " + engine::warming_number(m_scene.warming()) + " C";
        metadata.emplace_back("AQUECIMENTO", engine::warming_number(m_scene.warming()));
    }
    // The conditions are numbered from 1, as ZONEAMENTO_1, ZONEAMENTO_2 and so on, in the order of
    // the query.
    for (std::size_t k = 0; k < m_scene.zoningConditions().size(); ++k)
        metadata.emplace_back("ZONEAMENTO_" + std::to_string(k + 1),
                              conditionText(m_scene.zoningConditions()[k]).toStdString());
    try {
        raster::geotiff_writer out(pathOf(name), engine::output_rule::chosen_in_window, cells.geometry, bands,
                                   metadata);
        // Bands count from 1 here, so band 2 is the zoning band pushed above; its unit is cleared.
        if (m_scene.zoning()) out.set_unit(2, {}); // the zoning is a flag, 0 or 1, not degrees
        // The whole grid is written in one call from its first column and row, with every band's
        // values.
        out.write(0, 0, cells.geometry.columns, cells.geometry.rows, values);
        // Errors from opening, writing or committing are all caught below. output_error is caught
        // first and reports its own reason; other standard exceptions report what().
        out.commit();
    } catch (const engine::output_error& e) {
        saveFailed(this, name, QString::fromStdString(e.reason()));
    } catch (const std::exception& e) {
        saveFailed(this, name, QString::fromUtf8(e.what()));
    }
}
