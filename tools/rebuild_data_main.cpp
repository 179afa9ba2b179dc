// rebuild_data_main.cpp: rebuild_data SOURCES OUTPUT, every shipped data file from its sources.
#include <iostream>

#include "tools/rebuild_data.h"
#include "tools/tool_error.h"

int main(int argc, char** argv)
{
    // Exactly two arguments, the sources folder and then the output folder, are required; any
    // other count prints the usage and exits with status 2.
    if (argc != 3) {
        std::cerr << "usage: rebuild_data SOURCES_FOLDER OUTPUT_FOLDER\n"
                     "Writes the coefficient, station and anomaly files and ACCURACY.md made from the sources\n"
                     "(normally data/sources) into the output folder (normally data).\n";
        return 2;
    }
    // A tool_error is reported on stderr with exit status 1; other exceptions are not caught here.
    try {
        data_tools::rebuild_data(argv[1], argv[2], std::cout);
    } catch (const data_tools::tool_error& e) {
        std::cerr << "rebuild_data: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
