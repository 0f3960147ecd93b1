/*
 * Drives the editor's small controls with a mouse on a shared host component and checks what they
 * report and what they paint. Controls are locals of each test, placed on the fixture's host
 * before the mouse is used; the pointer position and button state then carry from one step to the
 * next, so the order of moves, presses and releases matters. Painting is checked by comparing
 * snapshots with reference renderings or single pixels with expected colours. The icon artwork is
 * tested separately, without a processor or host, by drawing each SVG into an image and sampling
 * it.
 */
#include "ControlTestSupport.h"

#include "BinaryData.h"

using namespace ControlTestSupport;

namespace
{
// Callback tallies for one button; the callbacks hold references to it, so it has to outlive the
// presses that run them.
struct Counts
{
    int clicks = 0, rightClicks = 0;
};

/** The four button kinds with a right-click action, behind one face. */
struct RightClickButton
{
    // Put into the trace, so a failure inside the shared loop names the button it came from.
    const char* kind;
    // Not owned: it points at a local of the test, which has to outlive this entry.
    juce::Button* button;
    // Assigns the action on the concrete type, because juce::Button itself has no onRightClick to
    // reach through the pointer above.
    std::function<void (std::function<void()>)> setRightClick;
};

/** Every pixel the icon covers is the accent at that pixel's coverage; returns how many there are.
    Compared premultiplied, as stored, so faint edge pixels are held to the same precision. */
int checkAccentPixels (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int visible = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // The cast holds only for an ARGB image, which is what render() creates.
            const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));

            // A fully transparent pixel carries no colour to compare, and leaving it out makes the
            // result a count of covered pixels.
            if (pixel.getAlpha() == 0)
                continue;

            ++visible;
            // getPixelARGB() premultiplies, so both sides are in stored form. The tolerance of 2
            // then means two stored steps at any alpha, where unpremultiplying a faint pixel would
            // magnify its rounding error.
            const auto expected = Palette::accent.withAlpha (pixel.getAlpha()).getPixelARGB();
            const auto close = [] (int a, int b) { return std::abs (a - b) <= 2; };
            EXPECT_TRUE (close (pixel.getRed(), expected.getRed()) && close (pixel.getGreen(), expected.getGreen())
                         && close (pixel.getBlue(), expected.getBlue()))
                << "at " << x << ", " << y << ": 0x" << juce::String::toHexString ((int) pixel.getNativeARGB());
        }

    return visible;
}
} // namespace

// Adds nothing to the fixture but the suite's name. GoogleTest builds a new instance for each
// test, so the processor, host and mouse start fresh every time.
class Buttons : public ControlFixture
{
};

TEST_F (Buttons, RightPressFiresOnceBeforeReleaseAndNeverClicks)
{
    Editor::SvgActionButton undoRedo (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize);
    Editor::DiceButton dice (BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize);
    Editor::DualActionTextButton load ("LOAD");
    Editor::RightClickToggle toggle;
    toggle.setButtonText ("01");

    const RightClickButton kinds[] {
        { "SvgActionButton", &undoRedo, [&] (std::function<void()> f) { undoRedo.onRightClick = std::move (f); } },
        { "DiceButton", &dice, [&] (std::function<void()> f) { dice.onRightClick = std::move (f); } },
        { "DualActionTextButton", &load, [&] (std::function<void()> f) { load.onRightClick = std::move (f); } },
        { "RightClickToggle", &toggle, [&] (std::function<void()> f) { toggle.onRightClick = std::move (f); } },
    };

    // The buttons start at x = 10, 90, 170 and 250 and end at y = 40, so they don't overlap and
    // (300, 250) on the host lies outside them all.
    int x = 10;
    for (const auto& k : kinds)
    {
        host.addAndMakeVisible (*k.button);
        k.button->setBounds (x, 10, 60, 30);
        x += 80;
    }

    auto& mouse = mouseOnHost();

    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.kind);
        auto& button = *k.button;
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        // Fresh for each button, so the expected counts below are totals for that button alone.
        Counts counts;
        button.onClick = [&counts] { ++counts.clicks; };
        k.setRightClick ([&counts] { ++counts.rightClicks; });

        // Press and release are sent separately to show that the action runs on the press and that
        // the release adds neither a second action nor a click.
        mouse.press (button, centre, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (counts.rightClicks, 1) << "on the press";
        mouse.release (button, centre);
        EXPECT_EQ (counts.rightClicks, 1);
        EXPECT_EQ (counts.clicks, 0);
        EXPECT_FALSE (button.getToggleState()) << "no kind keeps a toggle from a right press";

        // A left click after the right press shows that the button was not left stuck, and that
        // the two actions stay apart.
        mouse.click (button);
        EXPECT_EQ (counts.clicks, 1);
        EXPECT_EQ (counts.rightClicks, 1);

        // A left press released outside the button fires nothing.
        mouse.press (button, centre);
        // The drag takes the pointer off the button before the release; the click count has to
        // stay at the 1 from the click above.
        mouse.dragTo (host, { 300.0f, 250.0f });
        mouse.release (host, { 300.0f, 250.0f });
        EXPECT_EQ (counts.clicks, 1);

        // Without a right action the release of a right press still never reaches the framework.
        k.setRightClick (nullptr);
        mouse.rightClick (button);
        EXPECT_EQ (counts.clicks, 1);
        EXPECT_EQ (counts.rightClicks, 1);
    }

    // The toggle had one completed left click, and the right presses and the abandoned left press
    // must not have flipped it. An extra flip from one of them would leave it off again.
    EXPECT_TRUE (toggle.getToggleState()) << "the one left click toggled it";
}

TEST_F (Buttons, UndoRedoShowsTheRedoIconOnlyWhileTheRightButtonIsHeld)
{
    Editor::SvgActionButton undoRedo (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize);
    undoRedo.setAlternateIcon (BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize);
    bool toggledDuringRedo = false;
    // Samples the toggle state from inside the action, since that state is what marks the redo
    // icon as showing and the release ends it.
    undoRedo.onRightClick = [&] { toggledDuringRedo = undoRedo.getToggleState(); };
    host.addAndMakeVisible (undoRedo);
    undoRedo.setBounds (20, 20, 44, 36);

    // What the button would show in its present state with either icon as its own.
    Editor::SvgActionButton undoShown (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize);
    // Has the redo icon as its main icon, so it paints redo without needing a right press.
    Editor::SvgActionButton redoShown (BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize);
    // Paints the reference with the size and the over and down flags of the live button, so that a
    // difference between the two images comes from the icon and not from the hover or press
    // shading.
    const auto shows = [&undoRedo] (Editor::SvgActionButton& reference)
    {
        reference.setSize (undoRedo.getWidth(), undoRedo.getHeight());
        const auto state = undoRedo.getState();
        const auto expected = render (undoRedo.getWidth(), undoRedo.getHeight(), [&] (juce::Graphics& g)
        {
            // A pressed button counts as highlighted too, because its state is not buttonNormal.
            reference.paintButton (g, state != juce::Button::buttonNormal, state == juce::Button::buttonDown);
        });
        return imagesEqual (EditorTestHarness::snapshot (undoRedo), expected);
    };

    auto& mouse = mouseOnHost();
    const juce::Point<float> centre (22.0f, 18.0f);
    mouse.moveTo (undoRedo, centre);
    EXPECT_TRUE (shows (undoShown));
    // Shows that the two references really differ; if both icons painted alike, the checks below
    // would pass whichever one was up.
    EXPECT_FALSE (shows (redoShown));

    mouse.press (undoRedo, centre, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (toggledDuringRedo) << "the redo icon is up before the action runs";
    EXPECT_TRUE (shows (redoShown));

    mouse.release (undoRedo, centre);
    EXPECT_TRUE (shows (undoShown));

    // A left press never shows the redo icon.
    mouse.press (undoRedo, centre);
    EXPECT_TRUE (shows (undoShown));
    mouse.release (undoRedo, centre);
}

TEST_F (Buttons, IconButtonFacesUnderTheMouse)
{
    Editor::DiceButton dice (BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize);
    host.addAndMakeVisible (dice);
    dice.setBounds (20, 20, 44, 36);
    auto& mouse = mouseOnHost();
    // Parks the pointer off the button so that the first samples show its resting colours.
    mouse.moveTo (host, { 300.0f, 250.0f });

    // (4, 4) lies on the face, clear of the outline and the icon.
    const auto faceAt = [&dice] { return EditorTestHarness::snapshot (dice).getPixelAt (4, 4); };
    const auto outlineAt = [&dice] { return EditorTestHarness::snapshot (dice).getPixelAt (22, 0); };
    EXPECT_TRUE (coloursMatch (faceAt(), juce::Colour (0xff202024)));
    // Half of alpha 0x94 (148) is 74. At that alpha one stored step is about 255 / 74 = 3.4 in an
    // unpremultiplied channel, so the default tolerance of 2 would be too tight.
    EXPECT_TRUE (coloursMatch (outlineAt(), juce::Colour (0x9445c9ff).withMultipliedAlpha (0.5f), 5));

    mouse.moveTo (dice, { 22.0f, 18.0f });
    EXPECT_TRUE (coloursMatch (faceAt(), juce::Colour (0xff2e2e32)));
    // Half of 0xeb (235) is about 118, far enough from the resting 74 that a tolerance of 5 cannot
    // confuse the two.
    EXPECT_TRUE (coloursMatch (outlineAt(), juce::Colour (0xeb45c9ff).withMultipliedAlpha (0.5f), 5));

    mouse.press (dice, { 22.0f, 18.0f });
    EXPECT_TRUE (coloursMatch (faceAt(), juce::Colour (0xff28282c)));
    mouse.release (dice, { 22.0f, 18.0f });

    // A real press also puts the pointer over the button, so down without over is painted by
    // calling paintButton directly. Its face is darker than the one for over and down together.
    const auto downOnly = render (44, 36, [&dice] (juce::Graphics& g) { dice.paintButton (g, false, true); });
    EXPECT_TRUE (coloursMatch (downOnly.getPixelAt (4, 4), juce::Colour (0xff1c1c1f)));
}

TEST_F (Buttons, RightClickLabelAnswersOnlyTheRightButton)
{
    Editor::RightClickLabel hotspot;
    int calls = 0;
    hotspot.onRightClick = [&calls] { ++calls; };
    host.addAndMakeVisible (hotspot);
    hotspot.setBounds (10, 10, 120, 40);
    auto& mouse = mouseOnHost();

    mouse.click (hotspot);
    EXPECT_EQ (calls, 0);
    // The left click must not open the label's text editor either.
    EXPECT_EQ (hotspot.getCurrentTextEditor(), nullptr);

    mouse.press (hotspot, { 60.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (calls, 1) << "on the press";
    mouse.release (hotspot, { 60.0f, 20.0f });
    EXPECT_EQ (calls, 1);
}

TEST (ButtonIcons, EveryVisiblePixelOfEachIconIsTheAccent)
{
    struct Icon { const char* name; const char* data; int size; };
    const Icon icons[] {
        { "undo", BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize },
        { "redo", BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize },
        { "dice", BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize },
    };

    std::map<juce::String, std::pair<juce::Image, juce::AffineTransform>> pictures;

    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        auto drawable = createSvgIcon (icon.data, icon.size);
        // Stops the test on a null icon, which the drawing below would dereference.
        ASSERT_NE (drawable, nullptr);

        const auto image = render (240, 240, [&] (juce::Graphics& g)
        {
            drawable->drawWithin (g, { 0.0f, 0.0f, 240.0f, 240.0f }, juce::RectanglePlacement::centred, 1.0f);
        });

        // Requires more than 19200 of the 57600 pixels to be covered. Without a minimum, a blank
        // picture would pass, having no pixel to compare.
        EXPECT_GT (checkAccentPixels (image), 240 * 240 / 3);
        // drawWithin fits the drawn content, so view-box points map through the same transform.
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .getTransformToFit (drawable->getDrawableBounds(), { 0.0f, 0.0f, 240.0f, 240.0f });
        // Image and transform are kept together, as each icon's drawn bounds give it its own
        // mapping.
        pictures[icon.name] = { image, fit };
    }

    // The artwork: the arrows are cut out of a rounded square, the die has holes for its pips and
    // gaps along its edges. Points in view-box units (0..24 for the arrows, 0..512 for the die).
    const auto alphaAt = [&pictures] (const char* name, float x, float y)
    {
        // The name has to be one of the keys stored above: operator[] adds an empty picture for an
        // unknown one, and that reads as alpha 0 everywhere.
        const auto& [image, fit] = pictures[name];
        // Changes x and y in place, from view-box units to image pixels; they are the lambda's own
        // copies.
        fit.transformPoint (x, y);
        return image.getPixelAt ((int) x, (int) y).getAlpha();
    };

    // Exactly 0 or 255 is expected, so each point has to lie clear of the antialiased edges.
    EXPECT_EQ (alphaAt ("undo", 1.9f, 12.0f), 0) << "outside the square";
    EXPECT_EQ (alphaAt ("undo", 2.3f, 2.3f), 0) << "the square's corner is rounded";
    EXPECT_EQ (alphaAt ("undo", 3.5f, 12.0f), 255) << "the frame";
    EXPECT_EQ (alphaAt ("undo", 13.0f, 9.0f), 0) << "the top shaft";
    EXPECT_EQ (alphaAt ("undo", 7.5f, 9.0f), 0) << "the head, left";
    EXPECT_EQ (alphaAt ("undo", 16.7f, 13.0f), 0) << "the bend, right";
    EXPECT_EQ (alphaAt ("undo", 10.0f, 17.2f), 0) << "the return, bottom";
    EXPECT_EQ (alphaAt ("undo", 12.0f, 13.0f), 255) << "inside the loop";
    EXPECT_EQ (alphaAt ("undo", 6.5f, 13.5f), 255) << "below the head";

    // The head, shaft and return points mirror those of undo about x = 12: 7.5 becomes 16.5, 13
    // becomes 11 and 10 becomes 14. The bend is not an exact mirror and has its own points.
    EXPECT_EQ (alphaAt ("redo", 16.5f, 9.0f), 0) << "the head, right";
    EXPECT_EQ (alphaAt ("redo", 11.0f, 9.0f), 0) << "the top shaft";
    EXPECT_EQ (alphaAt ("redo", 6.4f, 13.125f), 0) << "the round bend, left";
    EXPECT_EQ (alphaAt ("redo", 14.0f, 17.2f), 0) << "the return, bottom";
    EXPECT_EQ (alphaAt ("redo", 11.0f, 13.1f), 255) << "inside the bend";

    EXPECT_EQ (alphaAt ("dice", 256.0f, 146.0f), 0) << "the top face's centre pip";
    EXPECT_EQ (alphaAt ("dice", 313.0f, 113.0f), 255) << "the top face";
    EXPECT_EQ (alphaAt ("dice", 256.0f, 370.0f), 0) << "the edge between the side faces";
    EXPECT_EQ (alphaAt ("dice", 30.0f, 30.0f), 0) << "outside the die";
}

TEST_F (Buttons, ABrokenIconStillPaintsTheFaceAndClicks)
{
    // The markup breaks off inside the path element. The size passed is sizeof less 1, to leave
    // out the terminating zero.
    const char broken[] = "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=";
    EXPECT_EQ (createSvgIcon (broken, (int) sizeof (broken) - 1), nullptr);
    EXPECT_EQ (createSvgIcon ("not an image at all", 19), nullptr);
    EXPECT_EQ (createSvgIcon (nullptr, 0), nullptr);

    Editor::SvgActionButton undoRedo (broken, (int) sizeof (broken) - 1);
    undoRedo.setAlternateIcon ("junk", 4);
    Editor::DiceButton dice ("junk", 4);
    host.addAndMakeVisible (undoRedo);
    host.addAndMakeVisible (dice);
    undoRedo.setBounds (20, 20, 44, 36);
    dice.setBounds (100, 20, 44, 36);
    auto& mouse = mouseOnHost();
    mouse.moveTo (host, { 300.0f, 250.0f });

    // Each snapshot comes before that button's click. After the first click the pointer rests on
    // undoRedo, which ends at x = 64, so dice at x = 100 is still unhovered when its turn comes.
    for (juce::Button* button : { (juce::Button*) &undoRedo, (juce::Button*) &dice })
    {
        const auto image = EditorTestHarness::snapshot (*button);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (22, 18), juce::Colour (0xff202024))) << "the face, with no icon on it";
        EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 18), juce::Colour (0x9445c9ff).withMultipliedAlpha (0.5f), 5)) << "the outline";

        int clicks = 0;
        button->onClick = [&clicks] { ++clicks; };
        mouse.click (*button);
        EXPECT_EQ (clicks, 1);
    }
}

TEST_F (Buttons, ToggleControlSizesItsButtonFromTheCaption)
{
    struct Case { const char* caption; int width, height; juce::Rectangle<int> expected; };
    // The button is centred in the control, with halves rounded up: (120 - 83) / 2 = 18.5 gives x
    // = 19. Its height is 28 in controls both 40 and 60 high, so y is 6 and 16.
    const Case cases[] {
        { "RETRIG", 120, 40, { 19, 6, 83, 28 } },
        { "UNI", 120, 40, { 31, 6, 59, 28 } },
        { "AB", 120, 30, { 31, 4, 58, 22 } },          // at least 58 wide and 22 high
        { "123456789", 120, 40, { 8, 6, 104, 28 } },   // at most 104 wide
        { "RETRIG", 60, 40, { 4, 6, 52, 28 } },         // never wider than the control less 8
        { "123456789", 60, 60, { 4, 16, 52, 28 } },
    };

    for (const auto& c : cases)
    {
        // The caption is a constructor argument, so each case builds its own control. They can
        // share one parameter, because only caption and size affect the bounds.
        Editor::ToggleControl toggle (processor, BrimvaleAudioProcessor::makeLfoParameterId (0, "Retrigger"), c.caption);
        // Setting the size is enough to run the layout; the control needs no parent and need not
        // be visible.
        toggle.setSize (c.width, c.height);
        EXPECT_EQ (toggle.button.getBounds(), c.expected) << c.caption << " in " << c.width << " x " << c.height;
        EXPECT_EQ (toggle.button.getButtonText(), juce::String (c.caption));
    }
}

TEST_F (Buttons, ToggleControlIsBoundToItsParameter)
{
    const auto id = BrimvaleAudioProcessor::makeWanderParameterId (2, "Unipolar");
    Editor::ToggleControl toggle (processor, id, "UNI");
    host.addAndMakeVisible (toggle);
    toggle.setBounds (10, 10, 120, 40);
    auto& mouse = mouseOnHost();

    // The checks are relative to the starting value, so they hold whichever way the parameter
    // defaults.
    const bool before = plain (id) > 0.5f;
    EXPECT_EQ (toggle.button.getToggleState(), before);

    mouse.click (toggle.button);
    EXPECT_EQ (plain (id) > 0.5f, ! before);

    // Now the other direction, from parameter to button. The click left the opposite value, so
    // writing the old one back is a real change for the button to follow.
    setPlain (id, before ? 1.0f : 0.0f);
    EXPECT_EQ (toggle.button.getToggleState(), before);

    toggle.setHelpText ("Unipolar.");
    // The help text has to reach the inner button, since that is the component under the pointer.
    EXPECT_EQ (toggle.button.getTooltip(), "Unipolar.");
}
