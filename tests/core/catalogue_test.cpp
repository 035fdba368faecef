/*
 * Checks how .trcx catalogue files become a ComponentTable, and how discovery and type search work
 * on the results. Tests mostly write small XML into a TempDir, read it back and compare cells
 * addressed as (column, row). Row 0 holds the column titles, and the children of the root take
 * rows by position, so a header first in the root stands at row 0 and the first component after it
 * at row 1. Load failures are checked as an empty result together with a reason. The load helper
 * leaves its file in the directory, so a test can read the same file again by another route.
 */
#include "app/programstate.h"
#include "catalogue/catalogue.h"
#include "catalogue/datasheetboxes.h"
#include "catalogue/discovery.h"
#include "catalogue/typesearch.h"
#include "cataloguetesting.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavik;
using namespace tavik::testing;

namespace {

// Two parameter titles, which follow the three fixed columns: Vceo becomes column 3 and Ic column
// 4, so a table read with this header has five columns.
const std::string Header = "<header><dscr>Small NPN</dscr><prmt>Vceo [V]</prmt><prmt>Ic [mA]</prmt></header>\n";

// Writes the text as test.trcx in the given directory, replacing the file of an earlier call with
// the same directory. A refused file records a non-fatal failure with its reason and gives back an
// empty table, so the caller goes on; that is why tests assert the row or column count before they
// trust single cells.
ComponentTable load(const TempDir &dir, const std::string &xml, bool utf8 = false)
{
    writeFile(dir / "test.trcx", xml);
    std::string error;
    auto table = loadComponentTable(dir / "test.trcx", Titles, utf8, &error);
    EXPECT_TRUE(table) << error;
    return table ? *table : ComponentTable{};
}

TEST(CatalogueReading, FillsTitlesCellsAndPerRowTexts)
{
    TempDir dir;
    const ComponentTable table = load(dir, catalogue(Header + R"(
  <component>
    <cpnm>BC547</cpnm><cpds>NPN k`ozepes</cpds><cppc>TO-92</cppc>
    <cpld>General purpose
amplifier {45 V}</cpld>
    <cppn n="1">Collector</cppn><cppn n="2">Base</cppn><cppn n="3">Emitter</cppn>
    <prmt>45</prmt><prmt>100</prmt>
  </component>
)"));
    ASSERT_EQ(table.columnCount(), 5);
    // The header is row 0 and the one component row 1; the white space between them takes no row.
    ASSERT_EQ(table.rowCount(), 2);
    const std::vector<std::string> titles{"Type", "Function", "Package", "Vceo [V]", "Ic [mA]"};
    // The file spells the accented letter as a backtick before the o. With utf8 false the pair
    // becomes the single byte F3.
    const std::vector<std::string> cells{"BC547", "NPN k\xF3zepes", "TO-92", "45", "100"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(table.cell(c, 0), titles[c]);
        EXPECT_EQ(table.cell(c, 1), cells[c]);
    }
    // Each pin gives a space, its n attribute, a colon, a tab, the label and CR LF, while the
    // description below keeps the plain LF of the file.
    EXPECT_EQ(table.pinout(1), " 1:\tCollector\r\n 2:\tBase\r\n 3:\tEmitter\r\n");
    EXPECT_EQ(table.description(1), "General purpose\namplifier {45 V}");
    // The box lines drop the CR LF, and the one that ends the last pin leaves no empty fourth
    // line.
    EXPECT_EQ(pinoutBoxLines(table.pinout(1)),
              (std::vector<std::string>{" 1:\tCollector", " 2:\tBase", " 3:\tEmitter"}));
    // Braces turn into angle brackets only here, on the way to the box; the table's own
    // description still holds {45 V}.
    EXPECT_EQ(descriptionBoxLines(table.description(1)),
              (std::vector<std::string>{"General purpose", "amplifier <45 V>"}));
}

TEST(CatalogueReading, FunctionColumnFollowsUtf8Mode)
{
    TempDir dir;
    const ComponentTable table =
        load(dir, catalogue(Header + "<component><cpnm>X</cpnm><cpds>er\"os@</cpds></component>\n"), true);
    // The quote mark and the o join into the two bytes C5 91, the UTF-8 form of the letter, where
    // the other mode writes one byte per letter. The @ passes through unchanged.
    EXPECT_EQ(table.cell(1, 1), "er\xC5\x91s@");
}

TEST(CatalogueReading, ReadingModel)
{
    TempDir dir;
    // A comment between two components keeps its position and leaves an empty
    // row; entities join their text; CR LF in a description arrives as LF; an
    // element without children gives an empty text; a pin without attributes
    // an empty label; prmt values beyond the titles have no column; the last
    // child of the root still gets its row.
    const ComponentTable table =
        load(dir, catalogue(Header + "<component><cpnm>A &amp; B</cpnm><cpds/><cppc>SOT&lt;23&gt;</cppc>"
                                     "<cpld>one\r\ntwo\rthree</cpld><cppn>Gate</cppn>"
                                     "<prmt>1</prmt><prmt>2</prmt><prmt>3</prmt></component>\n"
                                     "<!-- between -->\n"
                                     "<component><cpnm>first</cpnm><cpnm>LAST</cpnm><prmt>7</prmt></component>"));
    // Header 0, component 1, comment 2, component 3. The checks below rely on these positions.
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.cell(0, 1), "A & B");
    EXPECT_EQ(table.cell(1, 1), "");
    EXPECT_EQ(table.cell(2, 1), "SOT<23>");
    EXPECT_EQ(table.description(1), "one\ntwo\nthree");
    EXPECT_EQ(table.pinout(1), " :\tGate\r\n");
    EXPECT_EQ(table.cell(3, 1), "1");
    // Only columns 3 and 4 have titles, so the third value of the component is dropped rather than
    // widening the table.
    EXPECT_EQ(table.cell(4, 1), "2");
    for (int c = 0; c < table.columnCount(); ++c)
        EXPECT_EQ(table.cell(c, 2), "") << "comment row, column " << c;
    EXPECT_EQ(table.pinout(2), "");
    EXPECT_EQ(table.cell(0, 3), "LAST"); // a repeated element: the last one counts
    EXPECT_EQ(table.cell(3, 3), "7");
    // This component has one parameter value for two titles, and the missing one reads as empty.
    EXPECT_EQ(table.cell(4, 3), "");
}

TEST(CatalogueReading, WithoutParametersThereAreThreeColumns)
{
    TempDir dir;
    const ComponentTable table =
        load(dir, catalogue("<header><dscr>T</dscr></header><component><cpnm>Q1</cpnm></component><!-- end -->"));
    // Type, function and package come from Titles and do not depend on the header, which here
    // brings no prmt.
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.rowCount(), 2); // a trailing comment adds no empty row
}

TEST(CatalogueReading, EveryComponentOfALargeFileIsRead)
{
    TempDir dir;
    std::string body = Header;
    for (int i = 1; i <= 300; ++i)
        body += "<component><cpnm>Q" + std::to_string(i) + "</cpnm></component>\n";
    const ComponentTable table = load(dir, catalogue(body));
    // The header takes row 0, so component i lands in row i and Q300 in the last row, 300.
    ASSERT_EQ(table.rowCount(), 301);
    EXPECT_EQ(table.cell(0, 300), "Q300");
}

// Many parameter titles and many comment positions: the table holds the
// cells the file gives, and everything else reads as empty.
TEST(CatalogueReading, WideCatalogueWithManyCommentsStoresOnlyItsValues)
{
    TempDir dir;
    std::string body = "<header><dscr>Wide</dscr>";
    // Only the last of the 20000 titles has a text, so it must land in column 3 + 19999 = 20002
    // although all the titles before it are empty.
    for (int i = 0; i < 20000; ++i)
        body += i == 19999 ? "<prmt>Last</prmt>" : "<prmt/>";
    body += "</header>";
    // Each empty comment still holds a position. The 50000 of them fill rows 1 to 50000, which
    // puts FIRST at 50001, the comment between at 50002 and LAST at 50003.
    for (int i = 0; i < 50000; ++i)
        body += "<!---->";
    body += "<component><cpnm>FIRST</cpnm></component><!-- between -->"
            "<component><cpnm>LAST</cpnm><cppc>TO-92</cppc><prmt>7</prmt><prmt/></component>";
    const ComponentTable table = load(dir, catalogue(body));
    ASSERT_EQ(table.columnCount(), 20003);
    ASSERT_EQ(table.rowCount(), 50004);
    EXPECT_EQ(table.cell(20002, 0), "Last");
    // The title row is stored in full width, empty titles included.
    EXPECT_EQ(table.rowCells(0).size(), 20003u);
    // The first, a middle and the last row of the long comment run, then the comment between the
    // two components.
    for (int row : {1, 25000, 50000, 50002})
        EXPECT_TRUE(table.rowCells(row).empty()) << row;
    EXPECT_EQ(table.cell(0, 50001), "FIRST");
    // A row is stored only as far as its last value that is not empty: FIRST has just its name, so
    // one cell.
    EXPECT_EQ(table.rowCells(50001).size(), 1u);
    EXPECT_EQ(table.cell(0, 50003), "LAST");
    EXPECT_EQ(table.cell(3, 50003), "7");
    EXPECT_EQ(table.cell(4, 50003), "");
    EXPECT_EQ(table.cell(20002, 50003), "");
    // Name, function, package and "7" make four cells; the missing function inside that range
    // still takes its place.
    EXPECT_EQ(table.rowCells(50003).size(), 4u); // the empty value after "7" is not stored
}

// A catalogue larger than the memory the process may still take is a file
// that cannot be read: a reason, not an abort. The limit is set in a child
// process; the sanitizers' own reservations do not live with such a limit.
TEST(CatalogueReading, FileLargerThanTheMemoryLeftCannotBeRead)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not work under AddressSanitizer";
#else
    TempDir dir;
    {
        // The inner block closes the stream, which flushes it, so the file is complete before the
        // child process reads it.
        std::ofstream out(dir / "large.trcx", std::ios::binary);
        out << "<catalogue><header><dscr>Large</dscr><prmt>A</prmt></header>";
        for (int i = 0; i < 100000; ++i)
            out << "<component><cpnm>Q" << i << "</cpnm><prmt>" << i << "</prmt></component>";
        out << "</catalogue>";
    }
    // An address space limit holds for the whole process. In a child it cannot starve the test
    // runner, and a crash there ends only the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // VmSize is the address space the child already uses. It is read before any limit is set,
        // as the limits are counted from it.
        std::ifstream status("/proc/self/status");
        std::string line;
        long long sizeKiB = 0;
        while (std::getline(status, line)) {
            // substr(7) cuts off "VmSize:"; stoll then skips the blanks and stops before the unit,
            // so "VmSize:   123456 kB" gives 123456.
            if (line.rfind("VmSize:", 0) == 0)
                sizeKiB = std::stoll(line.substr(7));
        }
        // Limits from far too small to enough, so that the memory runs out
        // in the parse and in the table's filling.
        bool anyRefused = false;
        for (int extraMiB = 8; extraMiB <= 64; extraMiB += 8) {
            const rlim_t limit = static_cast<rlim_t>(sizeKiB) * 1024 + (static_cast<rlim_t>(extraMiB) << 20);
            // Only the soft limit is lowered. A process may raise that again up to its hard limit,
            // and each round of the loop needs a limit 8 MiB higher than the last.
            const rlimit bound{limit, RLIM_INFINITY};
            setrlimit(RLIMIT_AS, &bound);
            std::string error;
            const bool loaded = loadComponentTable(dir / "large.trcx", Titles, false, &error).has_value();
            // The exit status carries the verdict to the parent: 1 for a refusal without a reason,
            // 2 when no limit led to a refusal, 0 otherwise. _exit ends the child without running
            // destructors or exit handlers, so its copies of the parent's objects do nothing.
            if (!loaded && error.empty())
                _exit(1);
            anyRefused = anyRefused || !loaded;
        }
        _exit(anyRefused ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exception that nobody catches, such as std::bad_alloc, ends in abort and so in a signal,
    // which this tells apart from an orderly refusal.
    ASSERT_TRUE(WIFEXITED(status)) << "the reading ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file was read or refused without a reason";
#endif
}

TEST(CatalogueReading, DamagedFilesAreReported)
{
    TempDir dir;
    for (const std::string &content :
         {std::string("<catalogue><header>"), std::string(""), std::string("not xml"), std::string("<a></b>")}) {
        writeFile(dir / "bad.trcx", content);
        // A fresh string for each file, so a reason left from the one before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(loadComponentTable(dir / "bad.trcx", Titles, false, &error)) << content;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(readCatalogueTitles(dir / "bad.trcx"));
    }
    EXPECT_FALSE(loadComponentTable(dir / "missing.trcx", Titles, false));
    // A folder can carry the extension of a catalogue; reading it must fail like a missing file.
    std::filesystem::create_directory(dir / "folder.trcx");
    EXPECT_FALSE(readCatalogueTitles(dir / "folder.trcx"));
}

TEST(CatalogueReading, DamagedFileReasonNamesTheLine)
{
    TempDir dir;
    writeFile(dir / "bad.trcx", "<catalogue>\n<header>\n<dscr>x</dscr>\n</catalogue>\n");
    std::string error;
    EXPECT_FALSE(loadComponentTable(dir / "bad.trcx", Titles, false, &error));
    EXPECT_EQ(error, "Start-end tags mismatch, line 4");
    // Emptied so that the next check sees only what readCatalogueTitles writes.
    error.clear();
    EXPECT_FALSE(readCatalogueTitles(dir / "bad.trcx", &error));
    EXPECT_EQ(error, "Start-end tags mismatch, line 4");

    // The program's message names the file, then gives the reason.
    MessageTable messages;
    EXPECT_EQ(unreadableCatalogueMessage(messages, "bad.trcx", error),
              "The catalogue file bad.trcx is damaged and is skipped: Start-end tags mismatch, line 4");
}

TEST(CatalogueReading, AComponentBeforeTheHeaderKeepsTheTitles)
{
    TempDir dir;
    const std::string xml =
        catalogue("<component><cpnm>FIRST</cpnm><cpds>f</cpds><cppc>TO-3</cppc><prmt>9</prmt>"
                  "<cpld>gone</cpld></component>" +
                  Header + "<component><cpnm>Q1</cpnm><cppc>TO-92</cppc><prmt>1</prmt></component>");
    const ComponentTable table = load(dir, xml);
    // FIRST stands at position 0, which belongs to the titles, and is dropped. The header follows
    // at position 1 and leaves that row empty, and Q1 gets row 2.
    ASSERT_EQ(table.rowCount(), 3);
    const std::vector<std::string> titles{"Type", "Function", "Package", "Vceo [V]", "Ic [mA]"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(table.cell(c, 0), titles[static_cast<std::size_t>(c)]);
    EXPECT_EQ(table.description(0), "");
    EXPECT_EQ(table.cell(0, 1), ""); // the header's position
    EXPECT_EQ(table.cell(0, 2), "Q1");

    bool named = false;
    // The loss is not silent: the structure check of the same file, still there from load, names
    // the component that is not shown.
    for (const CatalogueFinding &finding : checkCatalogueStructure(dir / "test.trcx"))
        named = named || (finding.component == "FIRST" && finding.what.find("not shown") != std::string::npos);
    EXPECT_TRUE(named);
}

TEST(CatalogueReading, TitlesOfEveryDscr)
{
    TempDir dir;
    writeFile(dir / "a.trcx", catalogue("<header><dscr>One</dscr><prmt>x</prmt><dscr>Two</dscr></header>"));
    EXPECT_EQ(readCatalogueTitles(dir / "a.trcx"), (std::vector<std::string>{"One", "Two"}));
    writeFile(dir / "b.trcx", catalogue("<component><cpnm>x</cpnm></component>"));
    // A file that can be read but has no title gives an empty list. An unreadable file gives no
    // list at all, and the two must stay distinct.
    EXPECT_EQ(readCatalogueTitles(dir / "b.trcx"), std::vector<std::string>{});
}

TEST(CatalogueDiscovery, ListsSortsAndSkipsUnreadableFiles)
{
    TempDir dir;
    writeFile(dir / "npn.trcx", catalogue("<header><dscr>small NPN</dscr></header>"));
    writeFile(dir / "pnp.trcx", catalogue("<header><dscr>Power `Atmenet</dscr></header>"));
    writeFile(dir / "fet.trcx", catalogue("<header><dscr>FET</dscr></header>"));
    writeFile(dir / "same.trcx", catalogue("<header><dscr>FET</dscr></header>"));
    writeFile(dir / "broken.trcx", "<catalogue>");
    writeFile(dir / "notes.txt", "not a catalogue");
    const CatalogueDiscovery found = discoverCatalogues(dir.path(), false);
    EXPECT_TRUE(found.anyFileFound);
    // Four of the five .trcx files: broken.trcx goes to the unreadable list, and notes.txt appears
    // in neither.
    EXPECT_EQ(found.databaseFiles.size(), 4u);
    ASSERT_EQ(found.unreadable.size(), 1u);
    EXPECT_EQ(found.unreadable[0].fileName, "broken.trcx");
    EXPECT_EQ(found.typeList, (std::vector<std::string>{"FET", "FET", "Power \xC1tmenet", "small NPN"}));

    // Two files with one title: the one later in the table is chosen.
    const auto chosen = findCatalogueForItem(found.databaseFiles, "FET", false);
    ASSERT_TRUE(chosen);
    // The index is worked out from databaseFiles itself, so the check holds in whatever order the
    // two FET files stand there.
    std::size_t lastFet = 0;
    for (std::size_t i = 0; i < found.databaseFiles.size(); ++i)
        if (found.databaseFiles[i].Title == "FET")
            lastFet = i;
    EXPECT_EQ(*chosen, lastFet);
    EXPECT_TRUE(findCatalogueForItem(found.databaseFiles, "Power \xC1tmenet", false));
    // Titles are compared after conversion. The same item matches with utf8 false, but in the
    // other mode the accented letter has different bytes and nothing is found.
    EXPECT_FALSE(findCatalogueForItem(found.databaseFiles, "Power \xC1tmenet", true));

    TempDir empty;
    EXPECT_FALSE(discoverCatalogues(empty.path(), false).anyFileFound);
}

TEST(CatalogueReading, FirstLineOfVersionFile)
{
    TempDir dir;
    writeFile(dir / "lf.txt", "261215-en\nsecond\n");
    writeFile(dir / "crlf.txt", "261215-hu\r\nsecond\r\n");
    writeFile(dir / "empty.txt", "");
    EXPECT_EQ(readFirstLine(dir / "lf.txt"), "261215-en");
    EXPECT_EQ(readFirstLine(dir / "crlf.txt"), "261215-hu");
    // An empty file gives an empty line, a missing one no value; both kinds of line end are cut
    // off.
    EXPECT_EQ(readFirstLine(dir / "empty.txt"), "");
    EXPECT_EQ(readFirstLine(dir / "missing.txt"), std::nullopt);
}

TEST(TypeSearch, WholeNamesWithoutRegardToCase)
{
    ComponentTable table(3, 5);
    // The first entry only fills the place of the title row, since the loop starts at row 1.
    const char *names[] = {"", "Bc547", "BC547", "BC548 ", ""};
    for (int r = 1; r < 5; ++r)
        table.setCell(0, r, names[r]);
    struct Case
    {
        std::string search;
        // No value means that the search must find nothing.
        std::optional<int> row;
    };
    // "BC547" gives row 1, because "Bc547" already matches without regard to case. "BC54" shows
    // that a beginning is not enough, and "BC548" fails because the blank in "BC548 " counts. The
    // empty search finds row 4 and not the title row, although cell (0, 0) is empty too.
    for (const Case &c : {Case{"bc547", 1}, Case{"BC547", 1}, Case{"BC54", std::nullopt}, Case{"BC548", std::nullopt},
                          Case{"bc548 ", 3}, Case{"", 4}}) {
        EXPECT_EQ(findTypeRow(table, c.search), c.row) << "'" << c.search << "'";
    }
    // With case counted, "Bc547" in row 1 no longer matches and the search goes on to row 2.
    EXPECT_EQ(findExactTypeRow(table, "BC547"), 2);
}

} // namespace
