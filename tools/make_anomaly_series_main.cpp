// make_anomaly_series_main.cpp: make_anomaly_series TSA_DATA OUTPUT, the anomaly file from a
// NOAA PSL index file such as a newer download of tsa.data.
#include <iostream>

#include "engine/core/app_state.h"
#include "tools/anomaly_series.h"
#include "tools/output_file.h"
#include "tools/tool_error.h"

// Exit status 2 means a wrong argument count, 1 means a tool_error while reading, recentring or
// writing, and 0 means success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_anomaly_series INDEX_FILE OUTPUT\n"
                     "Reads a NOAA PSL monthly index (such as tsa.data), re-centres it on its 1991-2020 monthly\n"
                     "means and writes the program's anomaly file, from January 1950 to the last month given.\n"
                     "OUTPUT is a file, or a folder that receives tsm_tropical.txt.\n";
        return 2;
    }
    try {
        std::filesystem::path output = argv[2];
        // Given a folder, the tool writes the program's own anomaly file name inside it, the same
        // file that rebuild_data writes.
        if (std::filesystem::is_directory(output)) output /= engine::anomaly_file_name;
        // Reads the index, recentres it on its monthly means and formats it. All three steps
        // report bad input as tool_error.
        const auto rows = data_tools::recentred_series(data_tools::read_psl_index(argv[1]));
        data_tools::write_output_file(output, data_tools::anomaly_file_text(rows));
        // The summary line gives the number of months written and the span from the first month to
        // the last.
        std::cout << output.string() << ": " << rows.size() << " months, " << rows.front().year << "-"
                  << rows.front().month << " to " << rows.back().year << "-" << rows.back().month << "\n";
    } catch (const data_tools::tool_error& e) {
        std::cerr << "make_anomaly_series: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
