// list_value.h: one item read from a data file, a number or a text.
#pragma once

#include <string>

namespace engine {

/// A general value as the list reader returns it: a number, or a text (the last item of a
/// record, such as a station name). Text is UTF-8.
struct list_value
{
    bool is_number = false;
    double number = 0;
    std::string text; ///< the item's characters as they stood in the file (numbers too)

    static list_value of_number(double value, std::string source);
    static list_value of_text(std::string value);

    /// The value as a number; a text converts when it holds a number alone.
    /// @throws data_error when it does not.
    double as_number() const;
};

} // namespace engine
