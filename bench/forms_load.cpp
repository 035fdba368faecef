// Loading a generated catalogue into the main window through ComboBox1Change:
// reading the file, filling the grid's table, sizing the columns to their
// texts and showing the first row in the datasheet panel.
//
//   bench_forms_load --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// The counter RSS_MiB is the process's resident memory after the last load,
// PeakRSS_MiB its high-water mark (run one size alone to read it for that size).

#include "app/programstate.h"
#include "forms/frmmain.h"
#include "forms/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace tavik;

namespace {

class SilentPrompts final : public Prompts
{
public:
    void showMessage(QWidget *, const QString &) override {}
    bool askYesNo(QWidget *, const QString &) override { return false; }
    std::optional<QString> inputText(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<SaveChoice> saveFile(QWidget *, const QString &, const QString &, const QString &, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

constexpr int ParameterCount = 12;

// A catalogue of realistic shape: type names, a few functions and packages
// that repeat, pin-outs of three pins, descriptions of four lines with an
// accent escape, twelve whole-number parameters.
void writeCatalogue(const fs::path &file, int components)
{
    static const char *functions[] = {"NPN general purpose", "PNP general purpose", "NPN switching",
                                      "N-channel MOSFET",    "P-channel MOSFET",    "NPN power Darlington"};
    static const char *packages[] = {"TO-92", "SOT-23", "TO-220", "TO-247", "SOT-89", "TO-3"};
    std::mt19937 random(42);
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<catalogue>\n  <header>\n    <dscr>Generated</dscr>\n";
    for (int p = 0; p < ParameterCount; ++p)
        out << "    <prmt>P" << p << " [mA]</prmt>\n";
    out << "  </header>\n";
    for (int c = 0; c < components; ++c) {
        out << "  <component>\n    <cpnm>T" << (100000 + c) << "</cpnm>\n    <cpds>" << functions[random() % 6]
            << "</cpds>\n    <cppc>" << packages[random() % 6] << "</cppc>\n    <cpld>Generated part number " << c
            << ".\nLimits: Vceo = " << random() % 400 << " V, Ic = " << random() % 5000
            << " mA.\nK`esz`ul`ek {test}.\nDatasheet: https://example.org/" << c << ".pdf</cpld>\n";
        out << "    <cppn n=\"1\">Emitter</cppn>\n    <cppn n=\"2\">Base</cppn>\n    <cppn n=\"3\">Collector</cppn>\n";
        for (int p = 0; p < ParameterCount; ++p)
            out << "    <prmt>" << random() % 2000 << "</prmt>\n";
        out << "  </component>\n";
    }
    out << "</catalogue>\n";
}

double statusMiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0;
}

void BM_LoadCatalogue(benchmark::State &state)
{
    const int components = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const fs::path program = fs::path(dir.path().toStdString()) / "program";
    const fs::path library = program / "library" / "library_en";
    fs::create_directories(library);
    fs::create_directories(fs::path(dir.path().toStdString()) / "home");
    writeCatalogue(library / "generated.trcx", components);
    std::ofstream(library / "version.txt") << "261215-en\r\n";

    StartupEnvironment environment;
    environment.programDir = program;
    environment.profileDir = fs::path(dir.path().toStdString()) / "home";
    environment.lang = "en_US";
    environment.firstArgument = "-o";
    SilentPrompts prompts;
    TForm1 form(environment, prompts);
    form.show();
    QApplication::processEvents();

    for (auto _ : state) {
        form.ComboBox1Change();
        QApplication::processEvents(); // the view lays itself out
    }
    state.counters["rows"] = form.state().table.rowCount() - 1;
    state.counters["RSS_MiB"] = statusMiB("VmRSS");
    state.counters["PeakRSS_MiB"] = statusMiB("VmHWM");
}
BENCHMARK(BM_LoadCatalogue)->Arg(255)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
