// list_reader_fuzzer.cpp: the list reader over any file and any mix of reads.
//
// Input: the first line is a script of reads, one letter each: 'i' next_item, 'n' next_number,
// 'k' next_integer(-1000, 1000), 't' next_text, a digit d raw(d); other letters are skipped.
// The rest is the file. After the script, items are read until the reader fails at the end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/files/list_reader.h"
#include "engine/text/errors.h"
#include "engine/text/text.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

bool has_line_end(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}
bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

void check_item(const engine::list_value& item)
{
    require(engine::is_valid_utf8(item.text), "an item that is not UTF-8");
    require(!has_line_end(item.text), "an item holding a line end");
    require(!item.text.empty(), "an empty item");
    require(!is_blank(item.text.front()) && !is_blank(item.text.back()), "an item with blanks around it");
    if (item.is_number) {
        const auto parsed = engine::parse_number(item.text);
        require(std::isfinite(item.number), "a number that is not finite");
        require(parsed && *parsed == item.number, "a number that differs from its text");
        return;
    }
    try {
        require(std::isfinite(item.as_number()), "a text converted to a number that is not finite");
    } catch (const engine::data_error&) {
        // a text that holds no number: the caller's error
    }
}

void run_step(engine::list_reader& in, char step)
{
    switch (step) {
    case 'i':
        check_item(in.next_item());
        break;
    case 'n':
        require(std::isfinite(in.next_number()), "next_number gave a number that is not finite");
        break;
    case 'k': {
        const int value = in.next_integer(-1000, 1000);
        require(value >= -1000 && value <= 1000, "next_integer out of its range");
        break;
    }
    case 't': {
        const std::string text = in.next_text();
        require(engine::is_valid_utf8(text) && !has_line_end(text), "a bad name");
        require(text.empty() || (!is_blank(text.front()) && !is_blank(text.back())), "a name with blanks around it");
        break;
    }
    default:
        if (step >= '0' && step <= '9') {
            const auto n = static_cast<std::size_t>(step - '0');
            const std::string bytes = in.raw(n);
            require(engine::is_valid_utf8(bytes), "raw characters that are not UTF-8");
            require(engine::utf8_length(bytes) >= n, "raw gave fewer characters than asked");
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [script, content] = fuzz::split_first_line(input);
    const auto path = fuzz::write_scratch("list.txt", content);
    try {
        engine::list_reader in(path);
        for (const char step : script) run_step(in, step);
        for (;;) check_item(in.next_item()); // every read consumes input, so this ends at the end of the file
    } catch (const engine::data_error&) {
        // the caller's error; anything else escapes and counts as a crash
    }
    fuzz::require_no_open_files();
    return 0;
}
