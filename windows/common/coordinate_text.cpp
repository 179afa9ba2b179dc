// coordinate_text.cpp: a coordinate as the windows' boxes show it.
#include "windows/common/coordinate_text.h"

#include <charconv>

QString coordinateText(double value)
{
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return QString::fromLatin1(buf, result.ptr - buf);
}

QString coordinateTextWithComma(double value)
{
    return coordinateText(value).replace(QLatin1Char('.'), QLatin1Char(','));
}
