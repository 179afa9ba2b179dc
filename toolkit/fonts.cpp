// fonts.cpp: the program's fonts, and text fitted to a width.
#include "toolkit/fonts.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>

QFont classicFont(double points, bool bold)
{
    // A font of a missing family makes the font system search for a stand-in, again for every new
    // size; the system's own sans-serif is that stand-in, so it is named at once.
    static const QString family = [] {
        const QString designed = QStringLiteral("MS Sans Serif");
        // The face the general font resolves to ("DejaVu Sans"), not its alias ("Sans Serif").
        return QFontDatabase::hasFamily(designed)
                   ? designed
                   : QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont sized(QFont font, double size, FontUnit unit)
{
    if (unit == FontUnit::Pixels)
        font.setPixelSize(static_cast<int>(size));
    else
        font.setPointSizeF(size);
    return font;
}

double fittingSize(QFont font, const QString& text, double width, double start, double smallest, double step,
                   FontUnit unit)
{
    const auto widthAt = [&](double size) { return QFontMetricsF(sized(font, size, unit)).horizontalAdvance(text); };
    const auto fits = [&](double size) { return widthAt(size) <= width; };
    const double full = widthAt(start);
    if (full <= width || start <= smallest) return start;
    // The proportional guess, on the grid of sizes below start.
    double size = start - std::ceil((start - start * width / full) / step) * step;
    if (size < smallest) size = smallest;
    while (size > smallest && !fits(size)) size -= step;
    while (size + step < start && fits(size + step)) size += step;
    return size < smallest ? smallest : size;
}
