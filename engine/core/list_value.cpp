// list_value.cpp: one item read from a data file.
#include "engine/core/list_value.h"

#include "engine/text/errors.h"
#include "engine/text/text.h"

namespace engine {

list_value list_value::of_number(double value, std::string source)
{
    return list_value{true, value, std::move(source)};
}

list_value list_value::of_text(std::string value)
{
    return list_value{false, 0, std::move(value)};
}

// A stored number is returned as it is; a text is parsed (text "12.5" gives 12.5), and anything
// parse_number rejects throws a malformed data_error quoting the text.
double list_value::as_number() const
{
    if (is_number) return number;
    if (const auto value = parse_number(text)) return *value;
    throw data_error(data_problem::malformed, "não é um número: " + quoted_for_message(text));
}

} // namespace engine
