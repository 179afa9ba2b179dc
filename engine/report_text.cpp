// report_text.cpp: print statements laid out in memory.
#include "engine/report_text.h"

#include "engine/text.h"

namespace engine {

// text and column carry over from call to call; column counts UTF-8 characters, not bytes, so
// accented text keeps the zones aligned.
void append_statement(std::string& text, int& column, std::initializer_list<print_item> items)
{
    for (const print_item& item : items) {
        text += item.text;
        column += static_cast<int>(utf8_length(item.text));
        switch (item.after) {
        case sep::zone: {
            // Pads to the next multiple of zone_width and always adds at least one space: with a
            // width of 14, column 14 gets 14 spaces.
            const int fill = zone_width - column % zone_width;
            text.append(static_cast<std::size_t>(fill), ' ');
            column += fill;
            break;
        }
        case sep::join:
            break;
        case sep::end:
            text += "\r\n";
            column = 0;
            break;
        }
    }
}

} // namespace engine
