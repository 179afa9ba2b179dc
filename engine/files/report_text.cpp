// report_text.cpp: print statements laid out in memory.
#include "engine/files/report_text.h"

#include <cstring>

#include "engine/text/text.h"

namespace engine {

void append_statement(std::string& text, int& column, std::initializer_list<print_item> items)
{
    // The statement is written in place at the end of text: room for it is made once, not per
    // item, as a report of a million places has tens of millions of items.
    constexpr std::size_t fill_room = 16; // a zone's spaces are written 16 at a time
    static_assert(zone_width <= fill_room);
    std::size_t room = 0;
    for (const print_item& item : items) room += item.text.size() + fill_room;
    const std::size_t start = text.size();
    text.resize(start + room);
    char* const first = text.data() + start;
    char* at = first;
    for (const print_item& item : items) {
        const std::string_view t = item.text;
        // Copied byte by byte (items are short), noting on the way whether any is not ASCII.
        unsigned char high = 0;
        for (const char c : t) {
            *at++ = c;
            high |= static_cast<unsigned char>(c);
        }
        column += static_cast<int>(high < 0x80 ? t.size() : utf8_length(t));
        switch (item.after) {
        case sep::zone: {
            const int fill = zone_width - column % zone_width;
            std::memcpy(at, "                ", fill_room);
            at += fill;
            column += fill;
            break;
        }
        case sep::join:
            break;
        case sep::end:
            *at++ = '\r';
            *at++ = '\n';
            column = 0;
            break;
        }
    }
    text.resize(start + static_cast<std::size_t>(at - first));
}

} // namespace engine
