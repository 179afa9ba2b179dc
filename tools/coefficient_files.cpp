// coefficient_files.cpp: writing the coefficient files the program reads.
#include "tools/coefficient_files.h"

#include "tools/number_text.h"

namespace data_tools {

std::string coefficient_file_text(const area_kind_fit& fit)
{
    std::string text;
    for (int month = 1; month <= months; ++month) {
        const month_fit& m = fit.month[static_cast<std::size_t>(month)];
        text += month_tags[static_cast<std::size_t>(month - 1)];
        // Writes c1..c10 (element 0 is never written), then the R², separated by spaces. Month 1
        // uses month_tags[0].
        for (int k = 1; k <= model_terms; ++k) text += ' ' + shortest_text(m.coefficients[static_cast<std::size_t>(k)]);
        text += ' ' + shortest_text(m.r_squared);
        text += "\r\n";
    }
    return text;
}

} // namespace data_tools
