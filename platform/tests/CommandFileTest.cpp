/*
 * Writes small command files into a scratch directory, loads them through UiCommandManager and
 * checks the records, their line numbers, the last error, the text on stderr and the load notes.
 * Single behaviours have tests of their own. The tables of BadFile, NotedFile and NearlyPlainFile
 * cases each run through one test body, and CaseName turns a case's name into one Google Test
 * accepts. Expected lines count the "\n" in the literal texts, so adding or removing a line in a
 * text moves the numbers checked against it. A manager carries state from load to load, and
 * several tests load twice on purpose to see that the later load replaces what the earlier one
 * left.
 */
#include <VelmoraAPI/UiCommandManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvo::API;

namespace {

const char* const GoodFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- the demo's commands -->\n"
    "<UiCommands>\n"
    "  <ToolBar Name=\"View\" Orientation=\"Vertical\" DockArea=\"LeftToolBarArea\"/>\n"
    "  <ToolBar Name=\"lower\" Orientation=\"vertical\" DockArea=\"lefttoolbararea\"/>\n"
    "  <Command Id=\"New\" UiName=\"&amp;New\" Tooltip=\"New document\" Icon=\":/res/new.png\"\n"
    "           ShortCut=\"Ctrl+N\" MenuBar=\"&amp;File\" ToolBar=\"File\"/>\n"
    "  <Command Id=\"-\" MenuBar=\"&amp;File\"/>\n"
    "  <Command Id=\"Grid\" UiName=\"Gitter \xC3\xB6" "ffnen \xE2\x80\xA6\" Checkable=\"true\" MenuBar=\" View \"/>\n"
    "  <Command Id=\"\" UiName=\"empty id\"/>\n"
    "  <Command Id=\"New\" UiName=\"second New\" Checkable=\"false\"/>\n"
    "  <Command Id=\"--\" Unknown=\"ignored\"/>\n"
    "</UiCommands>\n";

// Gives a test its own directory and a short way to put a file there. The parameterised fixtures
// NotedFileTest and NearlyPlainFileTest build on it; BadCommandFileTest does not and asks for its
// directory itself.
class CommandFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Dir = VelmoraTest::ScratchDirectory(); }
    // Returns the full path as a string, the form LoadFromFile takes and that GetFileName() and
    // the start of GetLastError() are compared with.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        return VelmoraTest::WriteFile(m_Dir / name, bytes);
    }

    std::filesystem::path m_Dir;
};

TEST_F(CommandFileTest, ReadsRecordsInFileOrderWithValuesVerbatim)
{
    UiCommandManager manager;
    std::string path = Write("good.xml", GoodFile);
    ASSERT_TRUE(manager.LoadFromFile(path)) << manager.GetLastError();
    EXPECT_EQ(manager.GetLastError(), "");
    EXPECT_EQ(manager.GetFileName(), path);
    // Both records with the id "New" count, as do the separators and the command with the empty
    // id: loading drops no duplicates, and the choice between them is left to FindUiCommand.
    ASSERT_EQ(manager.GetUiCommandCount(), 6);

    UiCommand first = manager.GetUiCommand(0);
    EXPECT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetId(), "New");
    EXPECT_EQ(first.GetUiName(), "&New");
    EXPECT_EQ(first.GetTooltip(), "New document");
    EXPECT_EQ(first.GetIcon(), ":/res/new.png");
    EXPECT_EQ(first.GetShortCut(), "Ctrl+N");
    EXPECT_EQ(first.GetMenuBar(), "&File");
    EXPECT_EQ(first.GetToolBar(), "File");
    EXPECT_FALSE(first.GetCheckable());
    EXPECT_EQ(first.GetLine(), 6);

    UiCommand separator = manager.GetUiCommand(1);
    EXPECT_EQ(separator.GetId(), "-");
    EXPECT_EQ(separator.GetMenuBar(), "&File");
    EXPECT_EQ(separator.GetUiName(), "");
    EXPECT_EQ(separator.GetLine(), 8);

    UiCommand grid = manager.GetUiCommand(2);
    EXPECT_EQ(grid.GetUiName(), "Gitter \xC3\xB6" "ffnen \xE2\x80\xA6");
    EXPECT_TRUE(grid.GetCheckable());
    EXPECT_EQ(grid.GetMenuBar(), " View ");  // no trimming

    EXPECT_EQ(manager.GetUiCommand(3).GetId(), "");
    EXPECT_EQ(manager.GetUiCommand(3).GetUiName(), "empty id");
    EXPECT_EQ(manager.GetUiCommand(5).GetId(), "--");
    // An index past the end or below zero gives an invalid record whose line is 0, so a caller can
    // ask without a range check. With six records, 5 is the last valid index.
    EXPECT_FALSE(manager.GetUiCommand(6).IsValid());
    EXPECT_FALSE(manager.GetUiCommand(-1).IsValid());
    EXPECT_EQ(manager.GetUiCommand(6).GetLine(), 0);

    // The first record of an id; separators are not commands.
    EXPECT_EQ(manager.FindUiCommand("New").GetUiName(), "&New");
    // An empty id is an ordinary id and is found, unlike the separator "-" in the next check,
    // although GetUiCommand(1) returns that record by index.
    EXPECT_EQ(manager.FindUiCommand("").GetUiName(), "empty id");
    EXPECT_FALSE(manager.FindUiCommand("-").IsValid());
    // Lookup by id is case-sensitive: "new" does not find "New". The toolbar lookup of "view"
    // further down holds to the same rule.
    EXPECT_FALSE(manager.FindUiCommand("new").IsValid());

    UiToolBar view = manager.FindUiToolBar("View");
    ASSERT_TRUE(view.IsValid());
    EXPECT_EQ(view.GetOrientation(), "Vertical");
    EXPECT_EQ(view.GetDockArea(), "LeftToolBarArea");
    EXPECT_EQ(view.GetLine(), 4);
    UiToolBar lower = manager.FindUiToolBar("lower");
    EXPECT_EQ(lower.GetOrientation(), "vertical");
    EXPECT_EQ(lower.GetDockArea(), "lefttoolbararea");
    // The first command names "File" in its ToolBar attribute, but that makes no toolbar record.
    // Toolbar records come from <ToolBar> elements, of which the text has two.
    EXPECT_FALSE(manager.FindUiToolBar("File").IsValid());
    EXPECT_FALSE(manager.FindUiToolBar("view").IsValid());
    EXPECT_EQ(manager.GetUiToolBars().size(), 2u);
}

TEST_F(CommandFileTest, EmptyRootAndByteOrderMarkAndCrLf)
{
    UiCommandManager manager;
    EXPECT_TRUE(manager.LoadFromFile(Write("empty-root.xml", "<UiCommands/>")));
    EXPECT_EQ(manager.GetUiCommandCount(), 0);

    std::string crlf = "\xEF\xBB\xBF<UiCommands>\r\n\r\n  <Command Id=\"A\"/>\r\n</UiCommands>\r\n";
    ASSERT_TRUE(manager.LoadFromFile(Write("bom-crlf.xml", crlf))) << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 1);
    EXPECT_EQ(manager.GetUiCommand(0).GetLine(), 3);
}

TEST_F(CommandFileTest, ReloadReplacesRecordsAndCopiesShareThem)
{
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("a.xml", GoodFile)));
    // The copy is taken while the manager holds six records. It shares the manager's state rather
    // than keeping a snapshot, so after the next load on the manager the copy also reports one
    // command.
    UiCommandManager copy(manager);
    ASSERT_TRUE(manager.LoadFromFile(Write("b.xml", "<UiCommands><Command Id=\"Only\"/></UiCommands>")));
    EXPECT_EQ(manager.GetUiCommandCount(), 1);
    EXPECT_EQ(manager.GetUiCommand(0).GetId(), "Only");
    EXPECT_FALSE(manager.FindUiCommand("New").IsValid());
    EXPECT_FALSE(manager.FindUiToolBar("View").IsValid());
    EXPECT_EQ(copy.GetUiCommandCount(), 1);

    // A record handed out before the reload stays readable.
    ASSERT_TRUE(manager.LoadFromFile(Write("c.xml", GoodFile)));
    UiCommand held = manager.GetUiCommand(0);
    // This load fails because the record has no Id. The manager gives up its records, yet the one
    // held here still reads "New", so a record has to keep its texts alive independently of the
    // manager's current load.
    ASSERT_FALSE(manager.LoadFromFile(Write("d.xml", "<UiCommands><Command/></UiCommands>")));
    EXPECT_EQ(held.GetId(), "New");
}

// The records keep their texts in the buffer the file was read into, moved
// forward over the markup. Values in any attribute order, shortened by
// references, empty, or beside attributes that are not kept, all come out
// whole; and a long value right at the start of the file, where little markup
// lies before it, does not overwrite the attribute names the record's own
// checks still read.
TEST_F(CommandFileTest, TextsInAnyOrderAndLengthComeOutWhole)
{
    UiCommandManager manager;
    // 5000 bytes is far more than the markup that stands before the value, and still below the
    // limit of 65536 bytes for one attribute, so the load is not refused for length.
    const std::string longText(5000, 'x');
    // The first record gives its attributes in the reverse of the order used elsewhere, with the
    // unkept "Other" between them and an empty MenuBar. The last one has its long UiName before
    // its Id, so the id is read after a large text has already been stored.
    ASSERT_TRUE(manager.LoadFromFile(Write(
        "order.xml", "<UiCommands><Command ToolBar=\"&lt;T&gt;\" MenuBar=\"\" Other=\"zz\" ShortCut=\"Ctrl+&amp;\""
                     " Icon=\"" + longText + "\" Tooltip=\"&#x4E2D;&#20013;\" UiName=\"&amp;&amp;\" Id=\"x\"/>"
                     "<Command Id=\"y\" UiName=\"&quot;second&quot;\"/><Command Id=\"-\"/>"
                     "<Command UiName=\"" + longText + "\" Id=\"z\" Checkable=\"1\"/></UiCommands>")))
        << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 4);
    const UiCommand first = manager.GetUiCommand(0);
    EXPECT_EQ(first.GetId(), "x");
    EXPECT_EQ(first.GetUiName(), "&&");
    // Both spellings name the same character: hexadecimal 4E2D is 20013 in decimal, and in UTF-8
    // it becomes the three bytes E4 B8 AD. The stored text is shorter than the references it came
    // from.
    EXPECT_EQ(first.GetTooltip(), "\xE4\xB8\xAD\xE4\xB8\xAD");
    EXPECT_EQ(first.GetIcon(), longText);
    EXPECT_EQ(first.GetShortCut(), "Ctrl+&");
    EXPECT_EQ(first.GetMenuBar(), "");
    EXPECT_EQ(first.GetToolBar(), "<T>");
    const UiCommand second = manager.GetUiCommand(1);
    EXPECT_EQ(second.GetId(), "y");
    EXPECT_EQ(second.GetUiName(), "\"second\"");
    EXPECT_EQ(second.GetTooltip(), "");
    EXPECT_EQ(second.GetIcon(), "");
    EXPECT_EQ(manager.GetUiCommand(2).GetId(), "-");
    EXPECT_EQ(manager.GetUiCommand(3).GetUiName(), longText);
    EXPECT_TRUE(manager.GetUiCommand(3).GetCheckable());
    EXPECT_EQ(manager.FindUiCommand("z").GetLine(), 1);

    // The two "Foo" attributes stand on either side of a 5000-byte Id. The duplicate check can
    // name Foo only if storing the Id has left the first name's bytes intact.
    ASSERT_FALSE(manager.LoadFromFile(Write(
        "twice.xml", "<UiCommands><Command Foo=\"\" Id=\"" + longText + "\" Foo=\"\"/></UiCommands>")));
    EXPECT_EQ(manager.GetLastError(), m_Dir.string() + "/twice.xml:1: attribute Foo is given twice");
}

// FindUiCommand answers from the records of the last load, also when it was
// asked before the reload, and for copies made before it.
TEST_F(CommandFileTest, LookupsFollowEveryLoad)
{
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("a.xml", GoodFile)));
    EXPECT_EQ(manager.FindUiCommand("New").GetUiName(), "&New");
    UiCommandManager copy(manager);
    // Asking the copy before the reload matters: if lookups keep an index of ids, it has been
    // built by now and must not answer for the records of the next load.
    EXPECT_EQ(copy.FindUiCommand("Grid").GetLine(), 9);
    ASSERT_TRUE(manager.LoadFromFile(
        Write("b.xml", "<UiCommands><Command Id=\"Grid\" UiName=\"new grid\"/><Command Id=\"New\"/></UiCommands>")));
    EXPECT_EQ(manager.FindUiCommand("Grid").GetUiName(), "new grid");
    // The copy now answers from b.xml, where "New" has no UiName. The text "&New" here would mean
    // that it still saw the first file.
    EXPECT_EQ(copy.FindUiCommand("New").GetUiName(), "");
    EXPECT_FALSE(copy.FindUiCommand("--").IsValid());
    // The searched id is four characters long, "New" followed by a NUL. It must not match the
    // three-character "New", so ids are compared by their full length and not as C strings.
    EXPECT_FALSE(manager.FindUiCommand(std::string("New\0", 4)).IsValid());
    // The root is never closed, so the load fails. The shared records are gone for the copy as
    // well, though the load was made through the manager.
    ASSERT_FALSE(manager.LoadFromFile(Write("c.xml", "<UiCommands>")));
    EXPECT_FALSE(copy.FindUiCommand("Grid").IsValid());
}

// A parameterised case's name as Google Test takes it: the case's own name
// with every character that is not a letter or a digit made '_'.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // For example, "raw lt in a value" becomes "raw_lt_in_a_value". Google Test requires the names
    // within one suite to be unique, so two cases must not differ in punctuation or blanks alone.
    std::string name = info.param.name;
    for (char& c : name) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// One file that must be refused, with the place and the reason the error has to give. Add a case
// to the table below to cover another refusal; the test body needs no change unless the case is
// not an ordinary file.
struct BadFile
{
    // Also chooses the set-up: the test compares it with "directory" and "missing", so these two
    // names cannot be changed on their own. Under another name the missing case would be written
    // as an empty file and would fail with "the file is empty".
    const char* name;
    std::string bytes;  // written to the file; unused for "missing"
    // Counted from 1; 0 stands for a failure of the file as a whole, such as one that cannot be
    // opened or holds nothing but blanks.
    int line;
    // A part of the message, looked for anywhere in the error, so the rest of the wording may
    // change without breaking the case.
    const char* reason;
};

// Google Test prints a parameter through this operator, so a failing case shows up under its name
// and not as a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const BadFile& bad)
{
    return out << bad.name;
}

class BadCommandFileTest : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadCommandFileTest, FailsWithFileLineAndReasonAndKeepsNoRecords)
{
    const BadFile& bad = GetParam();
    std::filesystem::path dir = VelmoraTest::ScratchDirectory();
    std::string path = (dir / "bad.xml").string();
    if (std::string(bad.name) == "directory")
        std::filesystem::create_directory(path);
    else if (std::string(bad.name) != "missing")
        VelmoraTest::WriteFile(path, bad.bytes);

    UiCommandManager manager;
    // A good load comes first so that the checks at the end mean something: the records of "New"
    // and "View" exist now and must be gone after the refused load. A manager that had loaded
    // nothing would pass them without clearing anything.
    ASSERT_TRUE(manager.LoadFromFile(VelmoraTest::WriteFile(dir / "good.xml", GoodFile)));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.LoadFromFile(path));
    std::string stderrText = ::testing::internal::GetCapturedStderr();

    // The error has the form "path:line: reason", and the path and line must match in full from
    // its first character. For the case "missing id" it starts with the path followed by ":4: ".
    std::string expectedStart = path + ":" + std::to_string(bad.line) + ": ";
    std::string error = manager.GetLastError();
    EXPECT_EQ(error.substr(0, expectedStart.size()), expectedStart) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    // The refusal is printed once, in the same words as GetLastError() and with one line end;
    // extra output on stderr fails the case too.
    EXPECT_EQ(stderrText, error + "\n");
    // The manager names the file it tried last, even though that load failed, and not the good
    // file before it.
    EXPECT_EQ(manager.GetFileName(), path);
    EXPECT_EQ(manager.GetUiCommandCount(), 0);
    EXPECT_FALSE(manager.GetUiCommand(0).IsValid());
    EXPECT_FALSE(manager.FindUiCommand("New").IsValid());
    EXPECT_FALSE(manager.FindUiToolBar("View").IsValid());
    EXPECT_TRUE(manager.GetUiToolBars().empty());
}

// Gives little-endian UTF-16: the low byte of each character first, then a zero byte, which is
// right for ASCII input alone. "<" becomes 3C 00. With the mark in front the reader can name the
// encoding; without it the first sign of trouble is the NUL byte in second place, which is why the
// two cases expect different reasons.
std::string Utf16(const std::string& ascii, bool bom)
{
    std::string bytes = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// count attributes A0="0" A1="1" ..., each with a leading blank.
std::string NumberedAttributes(int count)
{
    // The names differ from one another, so a record built from them has no duplicate until a case
    // adds one. NumberedAttributes(20) ends at A19, and a further A18 is then the one name given
    // twice.
    std::string text;
    for (int index = 0; index < count; ++index)
        text += " A" + std::to_string(index) + "=\"" + std::to_string(index) + "\"";
    return text;
}

std::string Huge(std::size_t size)
{
    return "<UiCommands>\n<Command Id=\"A\"/>\n<Command Id=\"B\" Tooltip=\"" + std::string(size, 'x') +
           "\"/>\n</UiCommands>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadCommandFileTest,
    ::testing::Values(
        BadFile{"missing", "", 0, "cannot open the file"},
        BadFile{"directory", "", 0, "directory"},
        BadFile{"empty", "", 0, "the file is empty"},
        BadFile{"blank", "  \n\t\n", 0, "the file is empty"},
        BadFile{"unclosed", "<UiCommands>\n  <Command Id=\"A\"/>\n  <Command Id=\"B\"\n", 3, "malformed XML"},
        BadFile{"mismatched", "<UiCommands>\n<Command Id=\"A\">\n</UiCommands>\n", 3, "malformed XML"},
        BadFile{"not xml", "just some text\n", 1, "malformed XML"},
        BadFile{"missing id", "<UiCommands>\n<Command Id=\"A\"/>\n\n<Command UiName=\"no id\"/>\n</UiCommands>", 4,
                "no Id attribute"},
        BadFile{"utf16 bom", Utf16("<UiCommands/>", true), 1, "UTF-16"},
        BadFile{"utf16 no bom", Utf16("<UiCommands/>", false), 1, "NUL byte"},
        BadFile{"declared latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<UiCommands/>", 1,
                "declares the encoding \"ISO-8859-1\""},
        BadFile{"latin1 byte", "<UiCommands>\n<Command Id=\"A\"/>\n<Command Id=\"\xD6" "ffnen\"/>\n</UiCommands>", 3,
                "invalid UTF-8 byte 0xD6"},
        BadFile{"overlong", "<UiCommands>\n<Command Id=\"\xC0\xAF\"/>\n</UiCommands>", 2, "invalid UTF-8"},
        BadFile{"surrogate", "<UiCommands>\n\n<Command Id=\"\xED\xA0\x80\"/>\n</UiCommands>", 3, "invalid UTF-8"},
        BadFile{"truncated sequence", "<UiCommands>\n<Command Id=\"A\"/></UiCommands>\n\xE2\x82", 3, "invalid UTF-8"},
        BadFile{"surrogate reference", "<UiCommands>\n<Command Id=\"&#xD800;\"/>\n</UiCommands>", 2,
                "character reference"},
        BadFile{"huge attribute", Huge(1024 * 1024), 3, "attribute Tooltip is 1048576 bytes long (at most 65536)"},
        BadFile{"one byte too long", Huge(65537), 3, "at most 65536"},
        BadFile{"second root", "<UiCommands></UiCommands>\n<UiCommands><Command Id=\"X\"/></UiCommands>\n", 2,
                "a second root element"},
        BadFile{"text after the root", "<UiCommands>\n<Command Id=\"A\"/>\n</UiCommands>\ntrailing\n", 4,
                "text outside the root element"},
        BadFile{"late declaration", "\n\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiCommands/>\n", 3,
                "must stand at the very start"},
        BadFile{"zero reference", "<UiCommands>\n<Command Id=\"A\" UiName=\"&#0;\"/>\n</UiCommands>", 2,
                "code point 0"},
        BadFile{"zero hex reference", "<UiCommands>\n\n<Command Id=\"&#x000;B\"/>\n</UiCommands>", 3,
                "code point 0"},
        BadFile{"zero reference after a comment", "<!-- &#0; -->\n<UiCommands>\n<Command Id='&#x0;'/>\n</UiCommands>", 3,
                "code point 0"},
        BadFile{"zero reference in text", "<UiCommands>\n<Command Id=\"A\"/>\n&#00;\n</UiCommands>", 3, "code point 0"},
        // The raw "<!--" opens no comment for pugixml: a scan that took it for
        // one would miss the reference to code point 0 behind it.
        BadFile{"raw comment opener in a value hides no zero reference",
                "<UiCommands>\n<Command Id=\"A\" UiName='a<!--'/>\n<Command Id=\"Save\" UiName=\"Save&#0;Evil\"/>\n"
                "<!-- -->\n</UiCommands>",
                3, "code point 0"},
        BadFile{"raw comment opener in the same value",
                "<UiCommands>\n<Command Id=\"A\" UiName=\"a<!--&#0;-->\"/>\n</UiCommands>", 2, "code point 0"},
        BadFile{"entity declared before a zero reference",
                "<!DOCTYPE UiCommands [\n<!ENTITY e \"<!--\">\n]>\n<UiCommands>\n<Command Id=\"&#0;\"/>\n</UiCommands>", 5,
                "code point 0"},
        BadFile{"wrong root", "<Commands>\n<Command Id=\"A\"/>\n</Commands>", 1, "expected <UiCommands>"},
        BadFile{"unknown element", "<UiCommands>\n<Command Id=\"A\"/>\n<Comand Id=\"B\"/>\n</UiCommands>", 3,
                "unknown element <Comand>"},
        BadFile{"nested element", "<UiCommands>\n<Command Id=\"A\">\n<Command Id=\"B\"/>\n</Command>\n</UiCommands>", 3,
                "has no content"},
        BadFile{"text", "<UiCommands>\n<Command Id=\"A\"/>\nstray\n</UiCommands>", 3, "unexpected text"},
        BadFile{"duplicate attribute", "<UiCommands>\n<Command Id=\"A\" Id=\"B\"/>\n</UiCommands>", 2,
                "attribute Id is given twice"},
        BadFile{"duplicate unknown attribute",
                "<UiCommands>\n<Command Id=\"A\"/>\n<Command Extra=\"1\" Id=\"B\" Extra=\"2\"/>\n</UiCommands>", 3,
                "attribute Extra is given twice"},
        BadFile{"duplicate among many unknown attributes", "<UiCommands>\n<Command Id=\"A\"" + NumberedAttributes(20) +
                                                              " A18=\"again\"/>\n</UiCommands>",
                2, "attribute A18 is given twice"},
        BadFile{"duplicate of the first of many unknown attributes",
                "<UiCommands>\n\n<Command" + NumberedAttributes(17) + " Id=\"A\" A0=\"again\"/>\n</UiCommands>", 3,
                "attribute A0 is given twice"},
        BadFile{"duplicate known attribute after many unknown ones",
                "<UiCommands>\n<Command Id=\"A\"" + NumberedAttributes(30) + " Id=\"B\"/>\n</UiCommands>", 2,
                "attribute Id is given twice"},
        BadFile{"surrogate reference after other references",
                "<UiCommands>\n<Command Id=\"A\" UiName=\"&amp;A\"/>\n<Command Id=\"B&amp;\" Tooltip=\"&#xDFFF;\"/>\n"
                "</UiCommands>",
                3, "attribute Tooltip holds a character reference that is not valid text"},
        BadFile{"bad checkable", "<UiCommands>\n<Command Id=\"A\" Checkable=\"True\"/>\n</UiCommands>", 2,
                "Checkable is \"True\""},
        BadFile{"toolbar without name", "<UiCommands>\n<ToolBar Orientation=\"Vertical\"/>\n</UiCommands>", 2,
                "no Name attribute"},
        // The common form of file is read in one pass that checks the text as
        // it goes: a comment is text as much as a value is, and a refused
        // record does not hide a byte further on that is not text.
        BadFile{"NUL byte in a comment",
                std::string("<!-- a\0b -->\n<UiCommands>\n<Command Id=\"A\"/>\n</UiCommands>", 57), 1, "NUL byte"},
        BadFile{"invalid byte in a comment", "<UiCommands>\n<!--\n\xFF -->\n<Command Id=\"A\"/>\n</UiCommands>", 3,
                "invalid UTF-8 byte 0xFF"},
        BadFile{"invalid byte after a refused record",
                "<UiCommands>\n<Command UiName=\"x\"/>\n<Command Id=\"\xC3\"/>\n</UiCommands>", 3,
                "invalid UTF-8 byte 0xC3"},
        BadFile{"record after a comment of several lines",
                "<UiCommands>\n<!-- one\ntwo\nthree -->\n<Command\n  UiName=\"x\"/>\n</UiCommands>", 5,
                "no Id attribute"}),
    CaseName<BadFile>);

// Attribute names are compared exactly: other spellings of the known ones are
// attributes of their own, and a record may carry many of those.
TEST_F(CommandFileTest, ManyUnknownAttributesAndOtherSpellingsLoad)
{
    UiCommandManager manager;
    // None of the odd spellings may be taken for a field. "id" and "ID" do not make Id a
    // duplicate, and "checkable" with the value "maybe" is not refused, although Checkable itself
    // refuses a value such as "True".
    ASSERT_TRUE(manager.LoadFromFile(Write(
        "many.xml", "<UiCommands>\n<Command id=\"lower\" Id=\"A\" ID=\"upper\"" + NumberedAttributes(40) +
                        " UiName=\"Text\" uiname=\"other\" Tooltip=\"&#x10FFFF;\" checkable=\"maybe\"/>\n"
                        "<ToolBar Name=\"T\" name=\"t\" Id=\"ignored\" DockArea=\"LeftToolBarArea\"/>\n</UiCommands>")))
        << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 1);
    const UiCommand command = manager.GetUiCommand(0);
    EXPECT_EQ(command.GetId(), "A");
    EXPECT_EQ(command.GetUiName(), "Text");
    // 10FFFF is the highest code point Unicode has, and F4 8F BF BF is its UTF-8 form. The
    // surrogates in the refused cases lie below it, so a plain upper bound cannot tell the two
    // apart.
    EXPECT_EQ(command.GetTooltip(), "\xF4\x8F\xBF\xBF");
    EXPECT_FALSE(command.GetCheckable());
    EXPECT_EQ(command.GetLine(), 2);
    const UiToolBar toolBar = manager.FindUiToolBar("T");
    ASSERT_TRUE(toolBar.IsValid());
    EXPECT_EQ(toolBar.GetDockArea(), "LeftToolBarArea");
    EXPECT_EQ(toolBar.GetOrientation(), "");
    EXPECT_EQ(toolBar.GetLine(), 3);
}

TEST_F(CommandFileTest, CharacterReferencesOtherThanZeroAndCommentsLoad)
{
    UiCommandManager manager;
    const std::string text = "<?xml version=\"1.0\"?>\n<!-- &#0; in a comment is no reference -->\n"
                             "<UiCommands>\n<Command Id=\"&#65;&#x42;&#10;\"/>\n<!-- &#x0; -->\n</UiCommands>\n";
    ASSERT_TRUE(manager.LoadFromFile(Write("references.xml", text))) << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 1);
    // The reference &#10; stays a real line break in the value. A raw line break in the same place
    // would become a blank, as the table of NearlyPlainFile cases shows.
    EXPECT_EQ(manager.GetUiCommand(0).GetId(), "AB\n");
}

// What is no reference (in a processing instruction, a CDATA section, the
// document type) or no markup (an escaped "<", a raw ">") does not refuse a
// file.
TEST_F(CommandFileTest, LexicalStructureIsFollowed)
{
    UiCommandManager manager;
    // Every odd piece here looks like something that would be refused or noted: a reference to
    // code point 0 inside a processing instruction, and "<!ENTITY" inside a comment, a processing
    // instruction and a quoted default. A scan has to know which construct it is in and where that
    // ends. In the second record the escaped "&lt;!--" must not open a comment that swallows the
    // records after it.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?velmora note=\"&#0;\"?>\n"
        "<!DOCTYPE UiCommands [\n  <!ELEMENT UiCommands ANY>\n  <!-- <!ENTITY no \"comment\"> -->\n"
        "  <?pi <!ENTITY no?>\n  <!ATTLIST Command UiName CDATA \"<!ENTITY\">\n]>\n"
        "<UiCommands>\n"
        "<Command Id=\"A\" UiName=\"a&lt;!--\" Tooltip='x > y'/>\n"
        "<![CDATA[ ]]>\n"
        "<Command Id=\"B\" UiName=\"&#66;\"/>\n"
        "</UiCommands>\n";
    ASSERT_TRUE(manager.LoadFromFile(Write("lexical.xml", text))) << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 2);
    EXPECT_EQ(manager.GetUiCommand(0).GetUiName(), "a<!--");
    EXPECT_EQ(manager.GetUiCommand(0).GetTooltip(), "x > y");
    EXPECT_EQ(manager.GetUiCommand(1).GetUiName(), "B");
}

// XML forbids a raw "<" in an attribute value and pugixml reads it as text;
// declared entities are not expanded. Both load as they always did, and the
// manager notes them with their lines for tools that check command files.
struct NotedFile
{
    std::string name;
    std::string text;
    std::string uiName;  // of the first record
    // In the order the manager gives them: the line of the note, and a part of its text. An empty
    // list means that the file must load without a note.
    std::vector<std::pair<int, std::string>> notes;
};

// Takes WithParamInterface and not TestWithParam, because CommandFileTest already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class NotedFileTest : public CommandFileTest, public ::testing::WithParamInterface<NotedFile>
{
};

TEST_P(NotedFileTest, LoadsAndIsNoted)
{
    const NotedFile& file = GetParam();
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("noted.xml", file.text))) << manager.GetLastError();
    ASSERT_GE(manager.GetUiCommandCount(), 1);
    EXPECT_EQ(manager.GetUiCommand(0).GetUiName(), file.uiName);
    const std::vector<std::pair<int, std::string>> notes = manager.GetLoadNotes();
    // Stops the test when the counts differ, since the loop below indexes both lists with the same
    // i and would otherwise run past the shorter one.
    ASSERT_EQ(notes.size(), file.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].first, file.notes[i].first) << notes[i].second;
        EXPECT_NE(notes[i].second.find(file.notes[i].second), std::string::npos) << notes[i].second;
    }
}

const char* const RawLessNote = "a raw \"<\" in an attribute value: it loads";

INSTANTIATE_TEST_SUITE_P(
    CommandFile, NotedFileTest,
    ::testing::Values(
        NotedFile{"raw lt in a value", "<UiCommands>\n<Command Id=\"A\" UiName=\"a < b\"/>\n</UiCommands>", "a < b",
                  {{2, RawLessNote}}},
        NotedFile{"one note per value",
                  "<UiCommands>\n<Command Id=\"A\" UiName='<<a<' Tooltip=\"x\"/>\n<Command Id=\"B\" Tooltip=\"<\"/>\n"
                  "</UiCommands>",
                  "<<a<", {{2, RawLessNote}, {3, RawLessNote}}},
        NotedFile{"raw comment opener in a value", "<UiCommands>\n\n<Command Id=\"A\" UiName=\"a<!--\"/>\n<!-- -->\n</UiCommands>",
                  "a<!--", {{3, RawLessNote}}},
        NotedFile{"entity declaration",
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE UiCommands [\n  <!-- menus -->\n  <!ENTITY save \"Save\">\n]>\n"
                  "<UiCommands><Command Id=\"Save\" UiName=\"&save;\"/></UiCommands>\n",
                  "&save;", {{4, "the document type declares the entity \"save\", which is not expanded"}}},
        NotedFile{"parameter entity declaration and a later one",
                  "<!DOCTYPE UiCommands SYSTEM \"ui.dtd\" [\n<!ATTLIST Command Id CDATA \"]>\">\n<!ENTITY % p \"x\">\n"
                  "<!ENTITY q '<!-- > ]>'>\n]>\n<UiCommands><Command Id=\"A\" UiName=\"&q;\"/></UiCommands>\n",
                  "&q;", {{3, "declares the entity \"p\""}, {4, "declares the entity \"q\""}}},
        NotedFile{"clean file", "<UiCommands>\n<Command Id=\"A\" UiName=\"a &lt; b\"/>\n</UiCommands>", "a < b", {}}),
    CaseName<NotedFile>);

// The bound on notes keeps a file of many raw "<" as cheap as another; a new
// load starts with none.
TEST_F(CommandFileTest, NotesAreBoundedAndReplacedByTheNextLoad)
{
    std::string text = "<UiCommands>\n";
    for (int i = 0; i < 1000; ++i)
        text += "<Command Id=\"A\" UiName=\"<\"/>\n";
    text += "</UiCommands>\n";
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("many.xml", text))) << manager.GetLastError();
    EXPECT_EQ(manager.GetUiCommandCount(), 1000);
    const std::vector<std::pair<int, std::string>> notes = manager.GetLoadNotes();
    ASSERT_EQ(notes.size(), 100u);
    EXPECT_EQ(notes.front().first, 2);
    EXPECT_EQ(notes.back().first, 101);
    ASSERT_TRUE(manager.LoadFromFile(Write("clean.xml", "<UiCommands><Command Id=\"A\"/></UiCommands>")));
    EXPECT_TRUE(manager.GetLoadNotes().empty());
}

// 200,000 character references and comments between them: every one is
// looked at once (a scan that looked back for comments took 37 s here).
TEST_F(CommandFileTest, ManyReferencesAndCommentsLoad)
{
    std::string text = "<UiCommands>\n";
    for (int record = 0; record < 20; ++record) {
        text += "<Command Id=\"A\" UiName=\"";
        // One value is 50,000 bytes in the file and 10,000 once its references are resolved, so it
        // stays below the 65536-byte limit by either measure.
        for (int i = 0; i < 10000; ++i)
            text += "&#65;";
        text += "\"/>\n";
    }
    // Each comment holds a reference to code point 0, which would refuse the file anywhere but in
    // a comment, and a valid reference follows directly. The scan therefore has to change its
    // state 20,000 times and get it right each time.
    for (int i = 0; i < 20000; ++i)
        text += "<!-- &#0; --><Command Id=\"&#66;\"/>\n";
    text += "</UiCommands>\n";
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("references.xml", text))) << manager.GetLastError();
    // The long records come first, so index 19 is the last of them; the 20,000 short ones bring
    // the count to 20020.
    EXPECT_EQ(manager.GetUiCommand(19).GetUiName(), std::string(10000, 'A'));
    EXPECT_EQ(manager.GetUiCommandCount(), 20020);
}

// A named pipe, a device and a directory are refused before they are opened.
// The reads run on a thread of their own, so that a regression fails instead
// of blocking the suite on the pipe.
TEST_F(CommandFileTest, AnythingButARegularFileIsRefusedAtOnce)
{
    const std::string fifo = (m_Dir / "pipe.xml").string();
    // No process opens the pipe for writing. A reader that opened it in the ordinary blocking way
    // would wait there, which is the failure this test has to survive.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "a named pipe"}, {"/dev/zero", "a character device"}, {m_Dir.string(), "a directory"}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        // The lambda takes its own copy of path: C++17 does not let a structured binding be
        // captured by name. The task is finished before the next case starts, which the stderr
        // capture inside it needs, since Google Test allows one such capture at a time.
        auto read = std::async(std::launch::async, [path = path] {
            UiCommandManager manager;
            ::testing::internal::CaptureStderr();
            bool loaded = manager.LoadFromFile(path);
            ::testing::internal::GetCapturedStderr();
            return std::make_pair(loaded, manager.GetLastError());
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Frees a reader stuck on the pipe: opening the write end lets its open return, and
            // closing it gives end of file. Without this the test would hang after all, because
            // the destructor of a future from std::async waits for its task. O_NONBLOCK makes the
            // open fail at once when there is no reader, so fd may be negative.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            FAIL() << "the read did not return";
        }
        auto [loaded, error] = read.get();
        EXPECT_FALSE(loaded);
        // The line is 0 because nothing has been read. The whole message is compared, so the kind
        // of file has to be named as well.
        EXPECT_EQ(error, path + ":0: not a regular file: it is " + kind);
    }
}

TEST_F(CommandFileTest, AttributeOfExactlyTheLimitLoads)
{
    UiCommandManager manager;
    // The limit itself is allowed: this is the largest value that loads, and the case "one byte
    // too long" in the refused files has 65537.
    ASSERT_TRUE(manager.LoadFromFile(Write("limit.xml", Huge(65536)))) << manager.GetLastError();
    EXPECT_EQ(manager.GetUiCommand(1).GetTooltip().size(), 65536u);
}

TEST_F(CommandFileTest, TenMegabyteFileLoadsWithRightLines)
{
    std::string text = "<UiCommands>\n";
    int records = 0;
    // The loop ends with the first record that brings the text to 10 MiB, so the number of records
    // follows from the texts and is counted along the way.
    while (text.size() < 10u * 1024u * 1024u) {
        text += "  <Command Id=\"Cmd" + std::to_string(records) +
                "\" UiName=\"Command number " + std::to_string(records) +
                "\" Tooltip=\"A tooltip that is long enough to make the file grow quickly\" MenuBar=\"Menu" +
                std::to_string(records % 20) + "\"/>\n";
        ++records;
    }
    text += "</UiCommands>\n";
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("big.xml", text))) << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), records);
    EXPECT_EQ(manager.GetUiCommand(records - 1).GetLine(), records + 1);
    UiCommand last = manager.FindUiCommand("Cmd" + std::to_string(records - 1));
    EXPECT_EQ(last.GetUiName(), "Command number " + std::to_string(records - 1));
}

TEST_F(CommandFileTest, FileLargerThanTheLimitIsRefused)
{
    std::string path = (m_Dir / "too-big.xml").string();
    {
        // The stream lives in a block of its own, so it is closed and its bytes are written out
        // before the manager looks at the file.
        std::ofstream out(path, std::ios::binary);
        out << "<UiCommands>";
        // Seeking past the end and writing there leaves a gap that reads as zero bytes, so the
        // file gets its size without 64 MiB being written. The expected reason is the size and not
        // a NUL byte, so the size has to be judged before the content.
        out.seekp(64 * 1024 * 1024 + 10);
        out << "</UiCommands>";
    }
    UiCommandManager manager;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.LoadFromFile(path));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.GetLastError(), path + ":0: the file is larger than 64 MiB");
}

} // namespace

namespace {

// Files next to the plain form most command files have, each read by the
// reader that takes it; all give the same records as ever. A value's tab or
// line break becomes a blank (XML's normalisation of attribute values), a
// line break and carriage return one blank.
struct NearlyPlainFile
{
    std::string name;
    std::string text;
    std::string uiName;  // of the first record
    // The line the tag opens on, even when its attributes run on to later lines.
    int line;            // of the first record
};

class NearlyPlainFileTest : public CommandFileTest, public ::testing::WithParamInterface<NearlyPlainFile>
{
};

TEST_P(NearlyPlainFileTest, LoadsAsEver)
{
    const NearlyPlainFile& file = GetParam();
    UiCommandManager manager;
    ASSERT_TRUE(manager.LoadFromFile(Write("nearly.xml", file.text))) << manager.GetLastError();
    ASSERT_GE(manager.GetUiCommandCount(), 1);
    EXPECT_EQ(manager.GetUiCommand(0).GetUiName(), file.uiName);
    EXPECT_EQ(manager.GetUiCommand(0).GetLine(), file.line);
    // These forms are all regular XML, so unlike the NotedFile cases they must load without a
    // note.
    EXPECT_TRUE(manager.GetLoadNotes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandFile, NearlyPlainFileTest,
    ::testing::Values(
        NearlyPlainFile{"plain", "<UiCommands>\n<Command Id=\"A\" UiName=\"a &amp; b &apos;c&quot;\"/>\n</UiCommands>",
                        "a & b 'c\"", 2},
        NearlyPlainFile{"single quotes and blanks before the end",
                        "<?xml version='1.0' encoding='utf-8'?>\n<UiCommands >\n\n<Command Id='A' UiName='\"q\"' />\n"
                        "</UiCommands>\n<!-- end -->\n",
                        "\"q\"", 4},
        NearlyPlainFile{"tab and line breaks in a value",
                        "<UiCommands>\n<Command Id=\"A\" UiName=\"a\tb\nc\r\nd\"/>\n</UiCommands>", "a b c d", 2},
        NearlyPlainFile{"character reference", "<UiCommands>\n<Command Id=\"A\" UiName=\"&#65;&#x42;\"/>\n</UiCommands>",
                        "AB", 2},
        NearlyPlainFile{"blanks around the equals sign",
                        "<UiCommands>\n<Command Id = \"A\" UiName =\n'x'/>\n</UiCommands>", "x", 2},
        NearlyPlainFile{"record with an end tag", "<UiCommands><Command Id=\"A\" UiName=\"x\"></Command></UiCommands>", "x", 1},
        NearlyPlainFile{"processing instruction and text-free CDATA",
                        "<?xml version=\"1.0\"?>\n<?app x?>\n<UiCommands>\n<Command Id=\"A\" UiName=\"x\"/>\n"
                        "<![CDATA[  ]]>\n</UiCommands>",
                        "x", 4},
        NearlyPlainFile{"non-ASCII value", "<UiCommands>\n<Command Id=\"A\" UiName=\"\xC3\x96" "ffnen\"/>\n</UiCommands>",
                        "\xC3\x96" "ffnen", 2}),
    CaseName<NearlyPlainFile>);

// Names that begin as a field's name does, or that a field's name begins,
// are other attributes: they are neither kept as the field nor counted as
// giving it twice, and a field's name is case-sensitive.
TEST_F(CommandFileTest, NamesLikeFieldNamesAreOtherAttributes)
{
    UiCommandManager manager;
    // The near names stand before and after the real ones, so neither the first nor the last match
    // by prefix would give the right value. "Checkables" holds "maybe", which would refuse the
    // file if it were taken for Checkable.
    ASSERT_TRUE(manager.LoadFromFile(Write(
        "near-names.xml",
        "<UiCommands>\n<ToolBar Names=\"n\" Name=\"T\" DockAreas=\"x\" Dock=\"y\" DockArea=\"Top\"/>\n"
        "<Command Ids=\"x\" I=\"y\" Id=\"A\" Icons=\"z\" icon=\"w\" UiName=\"u\" UiNam=\"v\" Checkables=\"maybe\"/>\n"
        "</UiCommands>\n")))
        << manager.GetLastError();
    ASSERT_EQ(manager.GetUiCommandCount(), 1);
    const UiCommand command = manager.GetUiCommand(0);
    EXPECT_EQ(command.GetId(), "A");
    EXPECT_EQ(command.GetUiName(), "u");
    EXPECT_EQ(command.GetIcon(), "");
    EXPECT_FALSE(command.GetCheckable());
    EXPECT_EQ(command.GetLine(), 3);
    const UiToolBar toolBar = manager.FindUiToolBar("T");
    EXPECT_EQ(toolBar.GetDockArea(), "Top");
    EXPECT_EQ(toolBar.GetOrientation(), "");

    ::testing::internal::CaptureStderr();
    // "Ids" stands between the two Id attributes: it must not count as the duplicate, and it must
    // not hide the real one.
    const std::string twice = Write("twice.xml", "<UiCommands>\n<Command Id=\"A\" Ids=\"B\" Id=\"C\"/>\n</UiCommands>\n");
    EXPECT_FALSE(manager.LoadFromFile(twice));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.GetLastError(), twice + ":2: attribute Id is given twice");
}

// A record refused in a file that is otherwise plain is reported only if no
// XML error follows it: the XML error comes first, as it always did.
TEST_F(CommandFileTest, XmlErrorAfterARefusedRecordComesFirst)
{
    UiCommandManager manager;
    ::testing::internal::CaptureStderr();
    const std::string refused = Write("refused.xml", "<UiCommands>\n<Command UiName=\"x\"/>\n<Command Id=\"A\"/>\n</UiCommands>");
    EXPECT_FALSE(manager.LoadFromFile(refused));
    EXPECT_EQ(manager.GetLastError(), refused + ":2: a <Command> record has no Id attribute");
    const std::string malformed =
        Write("malformed.xml", "<UiCommands>\n<Command UiName=\"x\"/>\n<Command Id=\"A\"/>\n</UiCommand>");
    EXPECT_FALSE(manager.LoadFromFile(malformed));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.GetLastError(), malformed + ":4: malformed XML: Start-end tags mismatch");
}

} // namespace
