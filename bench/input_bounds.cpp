// One reading of one input file, in a process of its own, so that the peak
// memory (VmHWM) belongs to that reading alone. bench/input_bounds.py runs it
// for every file and every way of reading it and prints the ratios.
//
//   bench_input_bounds pugixml|table|titles|mo FILE
//
// Prints one line: "<mode> <CPU seconds> <peak MiB> <result>".

#include "catalogue/catalogue.h"
#include "text/mofile.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_input_bounds pugixml|table|titles|mo FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path file = argv[2];
    const std::clock_t start = std::clock();
    std::string result;
    if (mode == "pugixml") {
        // The bare parse that the catalogue reader builds on, with the same
        // options as a catalogue: comments kept as nodes.
        pugi::xml_document document;
        const auto parsed = document.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments);
        result = parsed ? "parsed" : parsed.description();
    } else if (mode == "table") {
        std::string error;
        const auto table = tavik::loadComponentTable(file, {"Type", "Function", "Package"}, true, &error);
        result = table ? std::to_string(table->rowCount()) + "x" + std::to_string(table->columnCount())
                       : "refused: " + error;
    } else if (mode == "titles") {
        std::string error;
        const auto titles = tavik::readCatalogueTitles(file, &error);
        result = titles ? std::to_string(titles->size()) + " titles" : "refused: " + error;
    } else if (mode == "mo") {
        const auto catalogue = tavik::MoCatalogue::load(file);
        int found = 0;
        if (catalogue) {
            // As many lookups as the program makes at start, with texts that
            // are not in the file.
            for (int i = 0; i < 81; ++i)
                found += catalogue->translate("message text number " + std::to_string(i)).has_value();
        }
        result = catalogue ? std::to_string(found) + " found" : "refused";
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("%s %.4f %.1f %s\n", mode.c_str(), seconds, peakMiB(), result.c_str());
    return 0;
}
