// place_indices.h: the place window's tab "Índices": for the place in view and each place beside
// it, the annual mean and amplitude, Thornthwaite's potential evapotranspiration (a table and
// bars), degree-days above a base the user sets, and the months that pass the user's thresholds.
#pragma once

#include <array>
#include <vector>

#include <QWidget>

#include "engine/model/agro_indices.h"
#include "windows/place/place_entry.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QTableWidget;
QT_END_NAMESPACE

class PlaceIndicesPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceIndicesPage)

public:
    explicit PlaceIndicesPage(QWidget* parent = nullptr);

    /// Shows the indices of places (none: says there is no place).
    void showPlaces(const std::vector<PlaceEntry>& places);

    /// The base and the thresholds the user has set (only those switched on).
    engine::agro_settings settings() const;

    /// The indices of each place shown, with settings(), in the order of the places.
    const std::vector<engine::agro_indices>& indices() const { return m_indices; }

    /// The chart of the evapotranspiration (a chart view of the charts module, or a note).
    QWidget* chart() const { return m_chart; }

private:
    struct Threshold
    {
        int kind = 0;
        QCheckBox* on = nullptr;
        QComboBox* side = nullptr;
        QDoubleSpinBox* value = nullptr;
    };

    QWidget* createSettings();
    void refresh();
    void showSummary();
    void showMonths();
    void showChart();

    std::vector<PlaceEntry> m_places;
    std::vector<engine::agro_indices> m_indices;
    QDoubleSpinBox* m_base = nullptr;
    std::array<Threshold, engine::kind_count> m_thresholds;
    QLabel* m_note = nullptr;
    QTableWidget* m_summary = nullptr;
    QWidget* m_chart = nullptr;
    QTableWidget* m_months = nullptr;
};
