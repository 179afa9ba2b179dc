// place_charts.h: the charts of the place window: the climograph of the twelve months (of one
// place, or of several side by side), the monthly series over the years of the anomaly file and
// Thornthwaite's potential evapotranspiration as bars. Built into the charts module
// (chart_module.cpp), not into the program.
#pragma once

#include <vector>

#include <QString>

#include "engine/model/fit_quality.h"
#include "engine/model/place_climate.h"
#include "windows/place/place_chart_views.h"
#include "windows/place/place_names.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

/// The climograph of one place: for the maximum, mean and minimum temperature (windowKindOrder)
/// a line over the twelve months (named kindName) on a band of ± errors of that kind and month
/// (the place's standard errors, or the area's cross-validated RMSE; no band when errors is
/// nullptr); months as categories, °C on the left; the annual means under the title. Numbers with a
/// decimal comma.
QChart* makeClimograph(const engine::monthly_climate& climate, const engine::place_estimates* errors,
                       const QString& title);

/// The climograph of several places on one temperature scale: each place in its colour, the
/// maximum dashed, the mean solid and the minimum dotted; the legend names each place once (its
/// mean's line, named by its label), the other lines are named "label – T-Max" and "label – T-Min".
QChart* makeComparisonClimograph(const std::vector<ChartPlace>& places, const QString& title);

/// The series chart: each kind's monthly values (thin, left out of the legend) and their 12-month
/// running mean (bold, named kindName, placed at the middle of its twelve months), years (as
/// decimal years) below, ticked on the decades, from the first month to the last; °C on the left.
QChart* makeSeriesChart(const std::vector<engine::series_month>& rows, const QString& title);

/// Thornthwaite's monthly potential evapotranspiration as bars, a set per place in its colour
/// (named by its label), months as categories, mm on the left from 0.
QChart* makeEtpChart(const std::vector<ChartPlace>& places, const QString& title);
