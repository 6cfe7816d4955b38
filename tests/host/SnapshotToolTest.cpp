// The snapshot tool as a user runs it: a child process with a command line, and no display.
#include "PluginHost.h"
#include "support/BuiltArtefacts.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
// Applies to the wait in runSnapshot, which starts after the child's output has been read to its
// end.
constexpr int toolTimeoutMs = 90000;   // beyond the tool's own watchdog

// The exit code stays -1 with empty output if the process could not be started. The tests expect
// 0, 1 or 2, so a failed launch cannot pass for a result.
struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

// Runs the tool once, to its end, and returns its exit code with standard output and standard
// error merged, so a test can look for a size report or an error message in the same string.
RunResult runSnapshot (const juce::StringArray& extraArgs)
{
    juce::StringArray args;
   #if JUCE_LINUX || JUCE_BSD
    // The suite may run inside a virtual display; the tool must need none. A display that
    // does not exist, because without DISPLAY the framework tries ":0".
    args.addArray ({ "env", "DISPLAY=:65535" });
   #endif
    // On Linux and BSD the tool's path has to follow the "env" words: env sets the variable and
    // then runs the rest of the list as the command.
    args.add (builtSnapshotTool().getFullPathName());
    args.addArray (extraArgs);

    juce::ChildProcess process;
    RunResult r;

    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return r;

    // Reading comes before waiting. A child that fills the output pipe blocks until someone reads
    // it, so waiting first could stall on a long message.
    r.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (toolTimeoutMs);
    r.exitCode = static_cast<int> (process.getExitCode());
    return r;
}

struct ReportedSize
{
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
};

// "W x H units, PW x PH pixels at S %"
ReportedSize reportedSize (const juce::StringArray& extraArgs)
{
    // No --out is passed: with --size the tool is expected to print its measurements and exit with
    // 0.
    juce::StringArray args { "--size" };
    args.addArray (extraArgs);
    const auto r = runSnapshot (args);
    // EXPECT and not ASSERT, because the fatal googletest macros return without a value and so
    // need a void function. The same holds for the other helpers that return something.
    EXPECT_EQ (r.exitCode, 0) << r.output;

    // Splitting "560 x 601 units, 560 x 601 pixels at 100 %" at spaces, commas and line ends
    // leaves an empty token after "units,". Once that is removed, the numbers stand at 0, 2, 4 and
    // 6, and the words that confirm the format at 3 and 7.
    auto words = juce::StringArray::fromTokens (r.output, " ,\n", "");
    words.removeEmptyStrings();
    ReportedSize s;

    // A report in another form is recorded as a failure and all four sizes stay 0, so the caller's
    // comparisons fail as well.
    if (words.size() >= 8 && words[3] == "units" && words[7] == "pixels")
        s = { words[0].getIntValue(), words[2].getIntValue(), words[4].getIntValue(), words[6].getIntValue() };
    else
        ADD_FAILURE() << "unexpected size report: " << r.output;

    return s;
}

// The layout values from here on are in editor units and copied by hand from the look of the
// editor. A change of layout has to be followed here, or the tests will look at the wrong pixels.
constexpr int editorWidth = 560;
constexpr int editorHeight = 601;       // the EQ open, the drawer closed
constexpr int drawerHeight = 200;
// 160 units less than with the EQ open.
constexpr int collapsedEqHeight = 441;
// Spans x 212 to 347 and y 12 to 113. The press at 280,55 in the pointer test must fall inside it.
const juce::Rectangle<int> centerKnobArea { 212, 12, 136, 102 };
const juce::Point<int> backgroundBelowThePanels { 2, 599 };
// Works out as x 544 to 559 and y 585 to 600. It holds both the pointer position 550,590 and the
// inner line pixel that is compared.
const juce::Rectangle<int> sizeGripArea { editorWidth - 16, editorHeight - 16, 16, 16 };
const juce::Point<int> onTheGripsInnerLine { 556, 597 };   // idle in one colour, hovered or held in another
// Covers y 160 to 339. Comparisons that include it need pictures whose display is in the same
// state; the others leave it out or subtract it.
const juce::Rectangle<int> eqDisplayArea { 0, 160, editorWidth, 180 };   // its curve and splash move with the clock

// How many pixels of `area` (in units) differ between two pictures taken at the same scale.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;

    // The coordinates index pixels directly, so for pictures at a scale other than 100 the caller
    // converts the area first, as inPixels does further down. Points outside an image read as
    // transparent black, so an area beyond both pictures counts as equal.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return n;
}

// The component state a VST3 host would store for the bundle after `setUp` has acted on it.
template <typename SetUp>
juce::MemoryBlock hostedComponentState (SetUp&& setUp)
{
    // The instance lives just for this call; what the caller keeps is the returned block. If
    // loading fails the block is empty, which the caller must check before reading from it.
    auto loaded = host::loadVst3 (builtVst3(), 48000.0, 512);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;

    if (loaded.instance == nullptr)
        return {};

    setUp (*loaded.instance);
    return host::componentState (*loaded.instance);
}

// Gives each test its own temporary folder, so file names such as "plain.png" can be reused
// between tests and the number of files in the folder means something.
class SnapshotTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (builtSnapshotTool().existsAsFile()) << "ORVANE_TEST_ARTEFACTS must name the folder of the snapshot tool";
        folder = uniqueTemporaryFolder ("orvane-snapshot-test");
        ASSERT_TRUE (folder.isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File inFolder (const char* name) const { return folder.getChildFile (name); }

    // Takes the arguments by value because it appends --out to them. A failed run is recorded but
    // does not stop the test, and a file that cannot be decoded gives a null image, so callers
    // assert isValid() before they compare pixels.
    juce::Image picture (const char* name, juce::StringArray args)
    {
        const auto out = inFolder (name);
        args.addArray ({ "--out", out.getFullPathName() });
        const auto r = runSnapshot (args);
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return juce::ImageFileFormat::loadFrom (out);
    }

    juce::File folder;
};
} // namespace

TEST_F (SnapshotTool, PictureIsTheEditorAtItsSizeAndScale)
{
    const auto atFull = reportedSize ({});
    EXPECT_EQ (atFull.width, editorWidth);
    EXPECT_EQ (atFull.height, editorHeight);

    // At 200 the editor stays 560 x 601 units while the picture becomes 1120 x 1202 pixels. The
    // reported size and the written file are checked against each other too.
    for (const int scale : { 100, 200 })
    {
        SCOPED_TRACE (scale);
        const auto reported = reportedSize ({ "--scale", juce::String (scale) });
        EXPECT_EQ (reported.width, atFull.width);
        EXPECT_EQ (reported.height, atFull.height);
        EXPECT_EQ (reported.pixelWidth, atFull.width * scale / 100);
        EXPECT_EQ (reported.pixelHeight, atFull.height * scale / 100);

        const auto out = inFolder ("editor.png");
        const auto r = runSnapshot ({ "--out", out.getFullPathName(), "--scale", juce::String (scale), "--ticks", "3",
                                      "--signal", "noise" });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (r.output.contains (out.getFullPathName())) << r.output;

        const auto image = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), reported.pixelWidth);
        EXPECT_EQ (image.getHeight(), reported.pixelHeight);

        // written under a temporary name and renamed: nothing else is left behind
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
        // Without this the second round could load the picture left by the first.
        out.deleteFile();
    }

    // 601 + 200 = 801 units with the drawer open.
    EXPECT_EQ (reportedSize ({ "--drawer" }).height, editorHeight + drawerHeight);
    EXPECT_EQ (reportedSize ({ "--eq-collapsed" }).height, collapsedEqHeight);
}

TEST_F (SnapshotTool, ThemeAndParametersShowInThePicture)
{
    // The four pictures run the same number of ticks, so the moving display is alike in them and a
    // difference comes from the option under test.
    const auto plain = picture ("plain.png", { "--ticks", "0" });
    const auto themed = picture ("themed.png", { "--ticks", "0", "--theme", "5" });
    const auto moved = picture ("moved.png", { "--ticks", "0", "--param", "center=18500" });
    const auto doubled = picture ("doubled.png", { "--ticks", "0", "--scale", "200" });
    ASSERT_TRUE (plain.isValid() && themed.isValid() && moved.isValid() && doubled.isValid());

    const auto at = backgroundBelowThePanels;
    EXPECT_NE (plain.getPixelAt (at.x, at.y), themed.getPixelAt (at.x, at.y));
    // The same spot at double scale: unit 2,599 is pixel 4,1198.
    EXPECT_EQ (plain.getPixelAt (at.x, at.y), doubled.getPixelAt (2 * at.x, 2 * at.y));

    // the centre knob shows the value given, and nothing else moved
    EXPECT_GT (differingPixels (plain, moved, centerKnobArea), 100);
    // Compares the rows from 114 + 60 = 174 down to the bottom edge. That takes in most of the
    // moving display, which is why the tick counts must match. The rows just below the knob, 114
    // to 173, are not compared.
    EXPECT_EQ (differingPixels (plain, moved, plain.getBounds().withTop (centerKnobArea.getBottom() + 60)), 0);
}

TEST_F (SnapshotTool, HoverAndPressShowTheControlUnderThePointer)
{
    // a few ticks run after the pointer acts; silence keeps the display the same in every run
    const juce::StringArray quiet { "--ticks", "12", "--signal", "silence" };
    // The parameter is a copy, so each call adds the quiet options to its own list and leaves the
    // shared one as it is.
    const auto withQuiet = [&quiet] (juce::StringArray args) { args.addArray (quiet); return args; };
    const auto grip = onTheGripsInnerLine;

    const auto plain = picture ("plain.png", quiet);
    const auto hovered = picture ("hovered.png", withQuiet ({ "--hover", "550,590" }));
    const auto held = picture ("held.png", withQuiet ({ "--press", "550,590" }));
    // The drag is an offset from the press point. Negative y is upwards, so the pointer goes from
    // 280,55 to 280,15.
    const auto dragged = picture ("dragged.png", withQuiet ({ "--press", "280,55:0,-40" }));
    ASSERT_TRUE (plain.isValid() && hovered.isValid() && held.isValid() && dragged.isValid());

    EXPECT_NE (plain.getPixelAt (grip.x, grip.y), hovered.getPixelAt (grip.x, grip.y));
    EXPECT_NE (plain.getPixelAt (grip.x, grip.y), held.getPixelAt (grip.x, grip.y));
    // All differences, less those in the display and in the grip, must come to zero: hovering
    // changed nothing else. The subtraction works because the two areas do not overlap, the
    // display ending at y 340 and the grip starting at 585; a shared pixel would be taken off
    // twice.
    EXPECT_EQ (differingPixels (plain, hovered, plain.getBounds()) - differingPixels (plain, hovered, eqDisplayArea)
                   - differingPixels (plain, hovered, sizeGripArea),
               0);

    // the dragged knob's value arc grows; the grip is left as it was
    EXPECT_GT (differingPixels (plain, dragged, centerKnobArea), 100);
    EXPECT_EQ (differingPixels (plain, dragged, sizeGripArea), 0);

    // the point is in editor units at any scale, and inside the editor as built, drawer and all
    const auto doubled = picture ("doubled.png", withQuiet ({ "--scale", "200" }));
    // The hover point is the same 550,590 as at normal scale, while the pixel looked at doubles to
    // 1112,1194.
    const auto doubledHovered = picture ("doubled-hovered.png", withQuiet ({ "--scale", "200", "--hover", "550,590" }));
    ASSERT_TRUE (doubled.isValid() && doubledHovered.isValid());
    EXPECT_NE (doubled.getPixelAt (2 * grip.x, 2 * grip.y), doubledHovered.getPixelAt (2 * grip.x, 2 * grip.y));

    // y 790 lies below the 601 units of the plain editor but within the 801 with the drawer. The
    // exit code check inside picture() is what shows that the point was accepted.
    const auto withDrawer = picture ("drawer.png", withQuiet ({ "--drawer", "--hover", "550,790" }));
    EXPECT_EQ (withDrawer.getHeight(), editorHeight + drawerHeight);
}

// Exit code 2 stands for arguments that are refused, including a pointer position outside the
// editor. Exit code 1 stands for requests that fail on what a file holds or on what the editor
// currently shows, such as a closed drawer or a slot that is not listed.
TEST_F (SnapshotTool, BadCommandLinesAndInputsFailWithTheReason)
{
    // Both files exist and can be read, so the refusal has to come from their contents. The
    // missing file has a case of its own.
    const auto notAPreset = inFolder ("wrong.orvane");
    ASSERT_TRUE (notAPreset.replaceWithText ("<NotParameters/>"));
    const auto notAState = inFolder ("wrong.bin");
    ASSERT_TRUE (notAState.replaceWithText ("not a component state"));
    const auto out = inFolder ("never.png").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        // A part of the expected message, so the wording around it may change without breaking the
        // test.
        const char* says;
    };

    // From the --scale case on, each entry gives a usable --out, so a missing output cannot be the
    // reason for the refusal. Slot 21 is beyond the range, while slot 5 is within it but has
    // nothing set and so is not in the list.
    for (const auto& c : { Case { { "--frobnicate" }, 2, "unknown option '--frobnicate'" },
                           Case { {}, 2, "no output" },
                           Case { { "--out" }, 2, "--out needs a value" },
                           Case { { "--out", "picture.jpg" }, 2, ".png" },
                           Case { { "--out", out, "--scale", "0" }, 2, "--scale must lie between" },
                           Case { { "--out", out, "--ticks", "many" }, 2, "--ticks needs a whole number" },
                           Case { { "--out", out, "--theme", "10" }, 2, "--theme must lie between 0 and 9" },
                           Case { { "--out", out, "--signal", "pink" }, 2, "unknown signal 'pink'" },
                           Case { { "--out", out, "--open", "nowhere" }, 2, "unknown --open target 'nowhere' (known: " },
                           Case { { "--out", out, "--open", "matrix-dst" }, 2, "needs an index, as in matrix-dst:1" },
                           Case { { "--out", out, "--open", "matrix-dst:2" }, 1, "needs the drawer open (--drawer)" },
                           Case { { "--out", out, "--drawer", "--open", "matrix-dst:21" }, 1, "takes a slot from 1 to 20" },
                           Case { { "--out", out, "--drawer", "--open", "matrix-dst:5" }, 1, "matrix slot 5 is not listed" },
                           Case { { "--out", out, "--hover", "9999,1" }, 2, "--hover 9999,1 lies outside the editor" },
                           Case { { "--out", out, "--hover", "1,800" }, 2, "--hover 1,800 lies outside the editor" },
                           Case { { "--out", out, "--hover", "a,b" }, 2, "--hover needs X,Y in whole editor units, got 'a,b'" },
                           Case { { "--out", out, "--hover", "1,2", "--hover", "3,4" }, 2, "--hover may be given once" },
                           Case { { "--out", out, "--press", "1,2:x" }, 2, "--press needs X,Y or X,Y:DX,DY" },
                           Case { { "--out", out, "--press", "-1,2" }, 2, "--press -1,2 lies outside the editor" },
                           Case { { "--out", out, "--param", "center" }, 2, "--param needs ID=VALUE" },
                           Case { { "--out", out, "--param", "nonsense=1" }, 2, "unknown parameter ID 'nonsense'" },
                           Case { { "--out", out, "--param", "center=20" }, 2, "out of range" },
                           Case { { "--out", out, "--param", "center=1kHz" }, 2, "is not a number" },
                           Case { { "--out", out, "--param", "chainMode=x3" }, 2, "neither a choice of chainMode" },
                           Case { { "--out", out, "--param", "lfoOn=0.5" }, 2, "takes 0 or 1" },
                           Case { { "--out", out, "--state", inFolder ("missing.bin").getFullPathName() }, 1, "cannot read state file" },
                           Case { { "--out", out, "--state", notAState.getFullPathName() }, 1, "is not an Orvane component state" },
                           Case { { "--out", out, "--preset", notAPreset.getFullPathName() }, 1, "as an Orvane preset" } })
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto r = runSnapshot (c.args);
        EXPECT_EQ (r.exitCode, c.exitCode) << r.output;
        EXPECT_TRUE (r.output.contains (c.says)) << r.output;
    }

    // The cases share this output path, so one check after the loop shows that none of them left a
    // picture there.
    EXPECT_FALSE (inFolder ("never.png").exists());
}

TEST_F (SnapshotTool, OpensAMatrixSlotsDestinationListAboveItsRow)
{
    // Slots 1 to 3 get a destination so that slot 2 is listed and can be opened; an unset slot is
    // refused, as the table of bad command lines shows. With no ticks run, the display behind the
    // list is the same in both pictures.
    const juce::StringArray threeSlots { "--drawer", "--ticks", "0", "--param", "mxS1Dst=DELAY", "--param", "mxS2Dst=Spread",
                                         "--param", "mxS3Dst=Center" };
    // slot 2's box sits at the drawer's right; its list of 21 destinations rises above it
    // over the controls and the EQ
    const juce::Rectangle<int> listArea { 350, 200, 150, 470 };
    // Ends at x 340, ten units short of the list area, and covers the full 801 units of height.
    const juce::Rectangle<int> leftOfTheList { 0, 0, 340, editorHeight + drawerHeight };

    for (const int scale : { 100, 200 })
    {
        SCOPED_TRACE (scale);
        auto args = threeSlots;
        args.addArray ({ "--scale", juce::String (scale) });
        const auto closed = picture ("closed.png", args);
        // The second picture adds just --open to the arguments of the first, so what differs
        // between them is the opened list.
        args.addArray ({ "--open", "matrix-dst:2" });
        const auto open = picture ("open.png", args);
        ASSERT_TRUE (closed.isValid() && open.isValid());
        EXPECT_EQ (open.getWidth(), editorWidth * scale / 100);
        EXPECT_EQ (open.getHeight(), (editorHeight + drawerHeight) * scale / 100);

        // Turns editor units into pixels for differingPixels. At 200 the list area becomes 700,400
        // with a size of 300 x 940. The integer division is exact for both scales used here.
        const auto inPixels = [scale] (juce::Rectangle<int> r)
        {
            return juce::Rectangle<int> (r.getX() * scale / 100, r.getY() * scale / 100, r.getWidth() * scale / 100,
                                         r.getHeight() * scale / 100);
        };
        // The area is 150 x 470 = 70500 square units. At 100 more than 35250 pixels must differ,
        // half of the area; at 200 more than 70500 of 282000, a quarter, because the threshold
        // grows with the scale and the pixel count with its square.
        EXPECT_GT (differingPixels (closed, open, inPixels (listArea)), listArea.getWidth() * listArea.getHeight() * scale / 200);
        EXPECT_EQ (differingPixels (closed, open, inPixels (leftOfTheList)), 0);
    }
}

TEST_F (SnapshotTool, TakesAStateAsAVst3HostStoresIt)
{
    // the component state the framework's VST3 wrapper writes, its private trailer included,
    // with a parameter moved and the drawer open
    const auto state = hostedComponentState ([] (juce::AudioPluginInstance& plugin)
    {
        // Builds the framework's binary form of XML by hand: a magic number, the length of the
        // text in bytes, the UTF-8 text and a closing zero. The integers are written
        // little-endian, and the length does not count the zero.
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        const juce::String xml ("<Parameters uiDrawerOpen=\"1\"><PARAM id=\"center\" value=\"18500\"/></Parameters>");
        out.writeInt (0x21324356);   // "VC2!"
        out.writeInt (static_cast<int> (xml.getNumBytesAsUTF8()));
        out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
        out.writeByte (0);
        // The stream may hold more room in the block than it has written. Flushing trims the block
        // to the real length before it is handed to the plugin while the stream is still alive.
        out.flush();
        host::setComponentState (plugin, blob);
    });
    constexpr int markerBytes = 15;
    // Guards the next check, which steps back 15 bytes from the end of the data.
    ASSERT_GT (state.getSize(), static_cast<size_t> (markerBytes));
    ASSERT_EQ (juce::String (static_cast<const char*> (state.getData()) + state.getSize() - markerBytes, markerBytes), "JUCEPrivateData");

    const auto good = inFolder ("state.bin");
    ASSERT_TRUE (good.replaceWithData (state.getData(), state.getSize()));
    // No --drawer is given, so the extra 200 units can come only from the stored state.
    EXPECT_EQ (reportedSize ({ "--state", good.getFullPathName() }).height, editorHeight + drawerHeight);

    const auto fromState = picture ("state.png", { "--state", good.getFullPathName(), "--ticks", "0" });
    // Reaches the same knob position by options instead of a state, which gives a picture to
    // compare the restored value with.
    const auto fromParameter = picture ("param.png", { "--drawer", "--param", "center=18500", "--ticks", "0" });
    ASSERT_TRUE (fromState.isValid() && fromParameter.isValid());
    EXPECT_EQ (differingPixels (fromState, fromParameter, centerKnobArea), 0);

    // a trailer whose private size runs past the start of the data is refused, not read
    auto broken = state;
    // The trailer ends with an 8-byte size of the private data followed by the 15-byte marker, so
    // the size field starts 23 bytes before the end.
    constexpr size_t markerAndSize = markerBytes + 8;
    // Claims as many private bytes as the whole state has. With a state of 500 bytes, the field at
    // offset 477 would say 500 although only 477 bytes come before it. The value is put in
    // little-endian order, as the trailer stores it.
    const auto huge = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint64> (state.getSize()));
    broken.copyFrom (&huge, static_cast<int> (state.getSize() - markerAndSize), sizeof (huge));
    const auto bad = inFolder ("broken.bin");
    ASSERT_TRUE (bad.replaceWithData (broken.getData(), broken.getSize()));
    const auto refused = runSnapshot ({ "--state", bad.getFullPathName(), "--out", inFolder ("broken.png").getFullPathName() });
    EXPECT_EQ (refused.exitCode, 1) << refused.output;
    EXPECT_TRUE (refused.output.contains ("is not an Orvane component state")) << refused.output;
}

TEST_F (SnapshotTool, OpensEachOverlayAtItsPlace)
{
    // Each area lies where the overlay draws and away from the moving display, so only the
    // overlay can make it differ from the plain editor.
    struct Case
    {
        const char* target;
        // Has to stay clear of y 160 to 339, where the display moves by itself. Scale 100 is in
        // use here, so units and pixels are the same.
        juce::Rectangle<int> overlayArea;
    };

    const auto plain = picture ("plain.png", {});
    ASSERT_TRUE (plain.isValid());

    for (const auto& c : { Case { "presets", { 160, 350, 120, 80 } },   // the footer of the panel at the press
                           Case { "options", { 75, 115, 410, 30 } },    // the band count cells
                           Case { "palette", { 90, 345, 380, 40 } },    // the theme card's last rows
                           Case { "radial-center", { 190, 10, 160, 100 } },
                           Case { "radial-shift", { 170, 400, 110, 60 } },
                           Case { "stage-topo", { 10, 10, 240, 90 } } })
    {
        SCOPED_TRACE (c.target);
        const auto opened = picture ("opened.png", { "--open", c.target });
        ASSERT_TRUE (opened.isValid());
        // A quarter of the area must differ, which leaves room for overlay pixels that happen to
        // match the editor beneath. For "options" that is more than 410 x 30 / 4 = 3075 pixels.
        EXPECT_GT (differingPixels (plain, opened, c.overlayArea), c.overlayArea.getWidth() * c.overlayArea.getHeight() / 4);
    }
}
