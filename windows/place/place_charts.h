// place_charts.h: the charts of the place window: the climograph of the twelve months and the
// monthly series over the years of the anomaly file. Built into the charts module (chart_module.cpp),
// not into the program.
#pragma once

#include <vector>

#include <QString>

#include "engine/fit_quality.h"
#include "engine/place_climate.h"
#include "windows/place/place_names.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

/// The climograph: for the maximum, mean and minimum temperature a line over the twelve months
/// (named kindName) on a band of ± errors of that kind and month (no band when errors is nullptr);
/// months as categories, °C on the left; the annual means under the title.
QChart* makeClimograph(const engine::monthly_climate& climate, const engine::place_estimates* errors,
                       const QString& title);

/// The series chart: each kind's monthly values (thin, left out of the legend) and their 12-month
/// running mean (bold, named kindName, placed at the middle of its twelve months), years below on
/// the decades, °C on the left.
QChart* makeSeriesChart(const std::vector<engine::series_month>& rows, const QString& title);
