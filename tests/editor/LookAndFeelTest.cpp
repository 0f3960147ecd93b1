/*
 * The look-and-feel's measuring and drawing methods run here against fixed sizes, rectangles and
 * ARGB pixels. Most tests call a method directly inside a render callback and sample the resulting
 * off-screen image. The knobs are real sliders, parented to a LookHost so that they pick up its
 * look-and-feel, and are then snapshotted. The focus and hover tests also drive the host with a
 * MouseDriver and take it off the desktop when they end. The last tests cover free functions
 * (preview wave shapes, grid, floor) and the default font. Nearly all expected colours are
 * literals, so a palette change must be repeated here.
 */
#include "ControlTestSupport.h"
#include "look/WavePreviewTooltip.h"

using namespace ControlTestSupport;

TEST (LookAndFeelColours, TheFrameworkWidgetsTakeThePaletteThroughTheColourTable)
{
    LookHost host;
    const std::pair<int, juce::uint32> table[] {
        { juce::Slider::textBoxTextColourId, 0xffe9e9ed },
        { juce::Slider::textBoxBackgroundColourId, 0xff242429 },
        { juce::Slider::textBoxOutlineColourId, 0xff3b3b42 },
        { juce::ComboBox::backgroundColourId, 0xff202024 },
        { juce::ComboBox::textColourId, 0xffe9e9ed },
        { juce::ComboBox::outlineColourId, 0x8c7d7d86 },
        { juce::PopupMenu::backgroundColourId, 0xff202024 },
        { juce::PopupMenu::textColourId, 0xffe9e9ed },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xb845c9ff },
        { juce::TextButton::textColourOffId, 0xffe9e9ed },
        { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::ToggleButton::textColourId, 0xffe9e9ed },
        { juce::ToggleButton::tickColourId, 0xff45c9ff },
        { juce::ToggleButton::tickDisabledColourId, 0x732f7cff },
    };

    // A child finds its colours through the look-and-feel of its parent, as every editor child does.
    juce::Component child;
    host.addAndMakeVisible (child);

    for (const auto& [id, argb] : table)
        EXPECT_EQ (child.findColour (id).getARGB(), argb) << "colour ID 0x" << juce::String::toHexString (id);

    // The popup menu paints its background and its highlighted row in those colours.
    auto& lnf = host.lookAndFeel;
    // The image is two stacked halves: rows 0 to 19 show bare menu background and rows 20 to 39 a
    // highlighted item.
    const auto menu = render (120, 40, [&] (juce::Graphics& g)
    {
        lnf.drawPopupMenuBackground (g, 120, 20);
        // Moving the origin down lets the item keep an area that starts at 0, 0 while it lands on
        // the lower half. Without it, the item would cover the row that the background check
        // samples.
        g.setOrigin (0, 20);
        // The flags say, in order: not a separator, active, highlighted, not ticked, no submenu.
        lnf.drawPopupMenuItem (g, { 0, 0, 120, 20 }, false, true, true, false, false, "Item", {}, nullptr, nullptr);
    });
    EXPECT_TRUE (coloursMatch (menu.getPixelAt (60, 10), juce::Colour (0xff202024)));
    // The highlight is translucent (alpha 0xb8, about 0.72), so the expected pixel is a blend with
    // the background, roughly red 59, green 154, blue 194. x = 3 keeps the sample close to the
    // left edge, and row 30 is the middle of the item.
    EXPECT_TRUE (coloursMatch (menu.getPixelAt (3, 30), juce::Colour (0xff202024).overlaidWith (juce::Colour (0xb845c9ff))));
}

TEST (LookAndFeelButtons, EightBackgroundStatesAsRendered)
{
    LookHost host;
    juce::TextButton button ("X");
    host.addAndMakeVisible (button);
    button.setBounds (0, 0, 40, 20);

    struct Case { bool on, highlighted, down; juce::uint32 fill; };
    // The fills follow a pattern. Hovering takes about 7 percent off each channel's distance to
    // 255 (0x20 to 0x30, 0xc9 to 0xcd), and pressing then scales the channels by about 0.89 (0xc9
    // to 0xb3, 0x30 to 0x2a). Neither touches the alpha, which stays 0xbd while the button is on.
    const Case cases[] {
        { false, false, false, 0xff202024 }, { false, false, true, 0xff1c1c20 },
        { false, true, false, 0xff303034 },  { false, true, true, 0xff2a2a2e },
        { true, false, false, 0xbd45c9ff },  { true, false, true, 0xbd3db3e3 },
        { true, true, false, 0xbd52cdff },   { true, true, true, 0xbd49b7e3 },
    };

    for (const auto& c : cases)
    {
        // Hover and press are passed as arguments to the drawing call, but the on state is not, so
        // it has to be set on the button itself.
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = render (40, 20, [&] (juce::Graphics& g)
        {
            // Red is passed as the background colour on purpose to be absent from the result: none
            // of the expected fills contains it, so a painter that used this argument would fail.
            host.lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down);
        });

        SCOPED_TRACE (juce::String ("on ") + (c.on ? "1" : "0") + " highlighted " + (c.highlighted ? "1" : "0") + " down " + (c.down ? "1" : "0"));
        // Just the background is drawn, not the button's text, so the centre pixel is pure fill.
        // The on fills keep their alpha in the comparison because nothing opaque lies beneath
        // them.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (20, 10), juce::Colour (c.fill)));
        // The 1-pixel outline is centred on the inset rectangle's edge: half of it covers the
        // outermost column and row, where no fill lies.
        const auto outline = (c.on ? juce::Colour (0xff45c9ff) : juce::Colour (0x857d7d86)).withMultipliedAlpha (0.5f);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 10), outline, 5));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (20, 0), outline, 5));
    }
}

TEST (LookAndFeelButtons, OnlyTheHelpQuestionMarkIsBold)
{
    LookHost host;
    // The text must equal "?" exactly. The variant with a trailing space is there to catch a
    // comparison that trims or looks at the first character.
    juce::TextButton help ("?"), spaced ("? "), save ("SAVE");

    const auto helpFont = host.lookAndFeel.getTextButtonFont (help, 30);
    EXPECT_TRUE (helpFont.isBold());
    EXPECT_FLOAT_EQ (helpFont.getHeight(), 17.4f);
    // The height is a share of the button's height with a ceiling: 17.4 is 0.58 of 30, while 0.58
    // of 60 would be 34.8 and is held at 25.
    EXPECT_FLOAT_EQ (host.lookAndFeel.getTextButtonFont (help, 60).getHeight(), 25.0f);

    for (auto* plain : { &spaced, &save })
    {
        const auto font = host.lookAndFeel.getTextButtonFont (*plain, 30);
        EXPECT_FALSE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), 10.2f);
    }

    // Plain buttons work the same way with a smaller share: 10.2 is 0.34 of 30, and 0.34 of 60
    // would be 20.4, held at 15.
    EXPECT_FLOAT_EQ (host.lookAndFeel.getTextButtonFont (save, 60).getHeight(), 15.0f);
}

TEST (LookAndFeelComboBox, FaceOutlineAndArrowAsRendered)
{
    LookHost host;
    juce::ComboBox box;
    host.addAndMakeVisible (box);
    box.setBounds (0, 0, 100, 26);

    // The button rectangle is passed as four zeros, so the arrow's place has to be derived from
    // the 100 x 26 size and not from those arguments.
    const auto image = render (100, 26, [&] (juce::Graphics& g) { host.lookAndFeel.drawComboBox (g, 100, 26, false, 0, 0, 0, 0, box); });
    const juce::Colour accent (0xff45c9ff), face (0xff202024);

    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 13), face));
    // Half of the centred 1-pixel outline covers the outermost row, where no face lies.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 0), juce::Colour (0x8c7d7d86).withMultipliedAlpha (0.5f), 5)) << "muted without focus";
    // The arrow: 7 wide, 4.5 high, its centre line 11 px from the right edge, its top 2 px above the middle.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (89, 11), accent));
    // Columns 86 and 91 mirror each other about the centre line x = 89. Half a pixel below its top
    // the triangle still spans about 85.9 to 92.1, so both are fully covered.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (86, 11), accent));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (91, 11), accent));
    // Near the tip the triangle covers only about three quarters of this pixel, hence the wide
    // tolerance.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (89, 14), accent, 60));
    // This and the next two samples lie just left of, above and below the arrow, so together they
    // fix its extent.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (84, 11), face, 10));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (89, 9), face, 10));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (89, 17), face, 10));

    // The top bar's two selectors read larger than all others.
    for (const auto& [id, height] : { std::pair<const char*, float> { "FrequencyDisplayMode", 15.0f }, { "LimiterMode", 15.0f }, { "", 11.5f }, { "Other", 11.5f } })
    {
        // One box is reused and nothing but its component ID changes, so the ID alone selects the
        // larger font. A selector whose ID is renamed falls back to 11.5.
        box.setComponentID (id);
        EXPECT_FLOAT_EQ (host.lookAndFeel.getComboBoxFont (box).getHeight(), height) << id;
    }
}

TEST (LookAndFeelComboBox, KeyboardFocusTurnsTheOutlineAccent)
{
    LookHost host;
    juce::ComboBox box;
    host.addAndMakeVisible (box);
    box.setBounds (10, 10, 100, 26);
    EditorTestHarness::MouseDriver mouse (host);

    // JUCE gives the keyboard focus only to a component that is showing, which is why this test
    // needs the host in a desktop window while the other combo box test does not.
    box.grabKeyboardFocus();
    // The focus can arrive later through the message loop, so the test polls for it. Passing true
    // also accepts focus held by a child of the box. Drawing earlier could give the muted outline.
    ASSERT_TRUE (EditorTestHarness::pumpUntil ([&] { return box.hasKeyboardFocus (true); })) << "the combo box to take the keyboard focus";

    const auto image = render (100, 26, [&] (juce::Graphics& g) { host.lookAndFeel.drawComboBox (g, 100, 26, false, 0, 0, 0, 0, box); });
    EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 0), juce::Colour (0xff45c9ff).withMultipliedAlpha (0.5f), 5));
    host.removeFromDesktop();
}

TEST (LookAndFeelPopupMenu, ItemSizesAreBounded)
{
    LookHost host;
    auto& lnf = host.lookAndFeel;
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 11.5f);

    struct Case { const char* text; bool separator; int standardHeight; int expectedHeight; };
    // A separator is 7 high whatever the standard height. Any other item follows the standard
    // height within 18 to 22: 0 gives 18, 20 stays 20, and 40 gives 22.
    const Case cases[] {
        { "", true, 0, 7 }, { "", true, 40, 7 },
        { "Hz", false, 0, 18 },  // the font alone asks for 15
        { "Hz", false, 20, 20 },
        { "Hz", false, 40, 22 },
    };

    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        lnf.getIdealPopupMenuItemSize (c.text, c.separator, c.standardHeight, width, height);
        EXPECT_EQ (height, c.expectedHeight) << c.text << " separator " << c.separator << " standard " << c.standardHeight;
        EXPECT_LE (width, 220);
    }

    int width = 0, height = 0;
    // Ten repeats make 200 characters, far wider than the limit, so the width must come out at
    // exactly 220 and not merely below it.
    lnf.getIdealPopupMenuItemSize (juce::String::repeatedString ("Very long menu item ", 10), false, 0, width, height);
    EXPECT_EQ (width, 220);
}

namespace
{
/** A knob's picture at the given square size through the look-and-feel, value 0..1. */
juce::Image renderKnob (LookHost& host, int size, double value, const juce::String& componentId = {})
{
    Editor::RoundSlider slider;
    slider.setComponentID (componentId);
    slider.setRange (0.0, 1.0);
    slider.setValue (value, juce::dontSendNotification);
    host.addAndMakeVisible (slider);
    slider.setBounds (0, 0, size, size);
    // The image is a counted handle and outlives the local slider. The slider's destructor
    // detaches it from the host, so the same host can serve the next call.
    return EditorTestHarness::snapshot (slider);
}
} // namespace

TEST (LookAndFeelKnob, BodyRimArcAndPointerAtTwoSizes)
{
    LookHost host;
    const juce::Colour body (0xff3b3b42), accent (0xff45c9ff), pointer (0xffe9e9ed);

    for (const int size : { 60, 118 })
    {
        SCOPED_TRACE (size);
        // At half range the pointer points straight up and the arc covers the left half.
        const auto image = renderKnob (host, size, 0.5);
        // The body keeps 3 pixels free on every side. Size 60 gives radius 27 and centre 30; size
        // 118 gives radius 56 and centre 59.
        const float radius = (float) (size - 6) * 0.5f, c = (float) size * 0.5f;
        const auto at = [&] (float dx, float dy) { return image.getPixelAt ((int) (c + dx), (int) (c + dy)); };

        // Half a radius below the centre is plain body, since the pointer points up at this value.
        EXPECT_TRUE (coloursMatch (at (0.0f, radius * 0.5f), body));
        EXPECT_TRUE (coloursMatch (at (-(radius - 3.0f), 0.0f), accent, 30)) << "the arc passes the left";
        EXPECT_TRUE (coloursMatch (at (radius - 3.0f, 0.0f), body, 30)) << "no arc on the right yet";
        // The pointer starts 7 pixels inside the body's edge. At size 60 it runs from 20 to 3.8
        // pixels above the centre; this sample lies 11.9 above, inside it, and the next one 1.6
        // below, past its end.
        EXPECT_TRUE (coloursMatch (at (0.0f, -radius + 7.0f + 0.3f * radius), pointer, 30)) << "the pointer, up";
        EXPECT_TRUE (coloursMatch (at (0.0f, -radius + 7.0f + 0.8f * radius), body, 30)) << "the pointer is 0.6 R long";
        EXPECT_TRUE (coloursMatch (at (0.0f, radius - 0.5f), juce::Colour (0xff0d0d10), 60)) << "the rim";
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "the square's corner stays empty";

        // At the top of the range the arc reaches the lower right.
        const auto full = renderKnob (host, size, 1.0);
        // 0.7071 is the sine and cosine of 45 degrees, which puts the sample on the arc's own
        // radius along the lower right diagonal. At size 60 that is pixel 46, 46.
        const float d = (radius - 3.0f) * 0.7071f;
        EXPECT_TRUE (coloursMatch (full.getPixelAt ((int) (c + d), (int) (c + d)), accent, 50));
    }
}

TEST (LookAndFeelKnob, HoverHaloAndTheIdleMasterKnob)
{
    LookHost host;
    Editor::RoundSlider normal, master;
    master.setComponentID ("MasterKnob");

    for (auto* s : { &normal, &master })
    {
        s->setRange (0.0, 1.0);
        host.addAndMakeVisible (*s);
    }

    normal.setBounds (0, 0, 80, 80);
    master.setBounds (100, 0, 80, 80);
    EditorTestHarness::MouseDriver mouse (host);
    // The mouse is parked clear of both knobs, which span x 0 to 80 and 100 to 180. A pointer
    // resting on one of them would spoil the idle snapshots.
    mouse.moveTo (host, { 300.0f, 200.0f });

    // Idle: no halo outside the body; the master knob's body is translucent.
    auto idle = EditorTestHarness::snapshot (normal);
    EXPECT_EQ (idle.getPixelAt (40, 1).getAlpha(), 0);
    // The component ID "MasterKnob" is what makes the idle body translucent, with alpha 0xe6 or
    // about 0.9. Row 60 is 20 pixels below the centre, away from the pointer.
    EXPECT_TRUE (coloursMatch (EditorTestHarness::snapshot (master).getPixelAt (40, 60), juce::Colour (0xe63b3b42)));
    EXPECT_TRUE (coloursMatch (idle.getPixelAt (40, 60), juce::Colour (0xff3b3b42)));

    for (auto* s : { &normal, &master })
    {
        mouse.moveTo (*s, { 40.0f, 40.0f });
        const auto hovered = EditorTestHarness::snapshot (*s);
        EXPECT_TRUE (coloursMatch (hovered.getPixelAt (40, 1), juce::Colour (0x1445c9ff), 8)) << "the halo, 4 px outside the body";
        EXPECT_TRUE (coloursMatch (hovered.getPixelAt (40, 60), juce::Colour (0xff3b3b42))) << "opaque while hovered";
    }

    host.removeFromDesktop();
}

TEST (LookAndFeelTooltip, PreviewBoxStaysInsideTheParent)
{
    LookHost host;
    auto& lnf = host.lookAndFeel;
    const auto tip = WavePreviewTooltip::make (false, 0, "Sine");

    struct Case { juce::Point<int> mouse; juce::Rectangle<int> parent; juce::Rectangle<int> expected; };
    // The box sits 12 right of and 18 below the mouse, then is held 4 pixels inside the parent.
    // For the second case 990 + 12 is too far right, so x becomes 1000 - 4 - 260 = 736, and y
    // becomes 800 - 4 - 112 = 684. When the parent is too small for both margins, the left and top
    // ones win.
    const Case cases[] {
        { { 100, 100 }, { 0, 0, 1000, 800 }, { 112, 118, 260, 112 } },
        { { 990, 790 }, { 0, 0, 1000, 800 }, { 736, 684, 260, 112 } },
        { { -50, -50 }, { 0, 0, 1000, 800 }, { 4, 4, 260, 112 } },
        { { 150, 90 }, { 0, 0, 200, 100 }, { 4, 4, 260, 112 } },     // a parent smaller than the box
        { { 0, 0 }, { 50, 60, 400, 300 }, { 54, 64, 260, 112 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lnf.getTooltipBounds (tip, c.mouse, c.parent), c.expected) << c.mouse.toString() << " in " << c.parent.toString();

    // The prefix anywhere but at the start is an ordinary tooltip.
    const auto ordinary = lnf.getTooltipBounds ("Help: " + tip, { 100, 100 }, { 0, 0, 1000, 800 });
    EXPECT_NE (ordinary.getHeight(), 112);
}

TEST (LookAndFeelTooltip, PreviewCurveReachesThePlotsPeakRows)
{
    LookHost host;
    const auto draw = [&host] (const juce::String& text)
    {
        return render (260, 112, [&] (juce::Graphics& g) { host.lookAndFeel.drawTooltip (g, text, 260, 112); });
    };

    // Plot (15, 38, 230, 63): centre row 69.5, peak 0.42 * 63 = 26.46 px, so the square's flat
    // tops lie on row 43 and its bottoms on row 96.
    const auto square = draw (WavePreviewTooltip::prefix + "AM|3|Square");
    const juce::Colour blue (0xff2f7cff), fill (0xfa111114);

    // Column 60 is at t = 45 / 230, about 0.2, in the square's high half; column 200 is at about
    // 0.8, in the low half.
    EXPECT_TRUE (coloursMatch (square.getPixelAt (60, 43), blue, 40));
    EXPECT_TRUE (coloursMatch (square.getPixelAt (200, 96), blue, 40));
    // Plain fill three rows above and four rows below the flat top limits how thick the curve may
    // be drawn.
    EXPECT_TRUE (coloursMatch (square.getPixelAt (60, 40), fill, 4));
    EXPECT_TRUE (coloursMatch (square.getPixelAt (60, 47), fill, 4));
    EXPECT_TRUE (coloursMatch (square.getPixelAt (200, 99), fill, 4));
    // Column 100 is at t = 0.37, where the square is on its top, so the centre line can be sampled
    // without the curve crossing it.
    EXPECT_TRUE (coloursMatch (square.getPixelAt (100, 69), fill.overlaidWith (juce::Colour (0x387d7d86)), 3)) << "the centre line";
    EXPECT_TRUE (coloursMatch (square.getPixelAt (100, 70), fill, 4));
    // The 1.2-pixel outline centred on x = 1 covers 0.6 of column 0, outside the fill.
    EXPECT_TRUE (coloursMatch (square.getPixelAt (0, 56), blue.withAlpha (0.88f * 0.6f), 6)) << "outline in the stage colour";

    const auto sine = draw (WavePreviewTooltip::prefix + "RING|0|Sine");
    // The plot starts at 15 and is 230 wide, so t = 0.25 falls on 72.5 and t = 0.75 on 187.5.
    EXPECT_TRUE (coloursMatch (sine.getPixelAt (72, 43), juce::Colour (0xff45c9ff), 60)) << "the sine's crest at t = 0.25";
    EXPECT_TRUE (coloursMatch (sine.getPixelAt (187, 96), juce::Colour (0xff45c9ff), 60)) << "its trough at t = 0.75";
}

TEST (LookAndFeelTooltip, MalformedPreviewTextsFallBack)
{
    LookHost host;
    const auto draw = [&host] (const juce::String& fields)
    {
        return render (260, 112, [&] (juce::Graphics& g) { host.lookAndFeel.drawTooltip (g, WavePreviewTooltip::prefix + fields, 260, 112); });
    };

    // Each text draws exactly what its well-formed equivalent draws.
    const std::pair<const char*, const char*> equivalents[] {
        { "", "RING|0|Waveform" },                  // nothing after the prefix: a sine titled "Waveform"
        { "AM|3", "AM|3|Waveform" },                // no title field
        { "RING|x|Sine", "RING|0|Sine" },           // no leading digits: the sine
        { "RING| +3junk|T", "RING|3|T" },           // atoi's reading: space, sign, digits
        { "RING|12|T", "RING|10|T" },               // above 10: the smooth random
        { "RING|-4|T", "RING|0|T" },                // negative: the sine
        { "RING|99999999999999999999|T", "RING|10|T" }, // a digit run beyond int saturates
        { "RING|3|Sq|uare", "RING|3|Sq" },          // a title is cut at a "|"
        { "am|3|T", "RING|3|T" },                   // the stage is blue only for exactly "AM"
    };

    // Whole images are compared, title included, so both texts of a pair must lead to the same
    // title as well as the same curve and colour.
    for (const auto& [text, equivalent] : equivalents)
        EXPECT_TRUE (imagesEqual (draw (text), draw (equivalent))) << "\"" << text << "\" draws as \"" << equivalent << "\"";

    // These two guard the comparisons above: if stage or shape made no visible difference, the
    // equivalences would hold without proving anything.
    EXPECT_FALSE (imagesEqual (draw ("RING|3|T"), draw ("AM|3|T")));
    EXPECT_FALSE (imagesEqual (draw ("RING|9|T"), draw ("RING|10|T")));
}

TEST (WavePreviewShapes, ValuesOverTheElevenShapes)
{
    struct Case { int index; float phase; float expected; };
    // A phase exactly on a step belongs to the part after it: the square is already low at 0.5 and
    // the pulse at 0.25. The exponential's middle value works out at about -0.762. Negative phases
    // wrap downwards, so -0.25 reads as 0.75 and gives 0.5 on the rising saw; cutting off the
    // whole part would leave -0.25 and give -1.5.
    const Case cases[] {
        { 0, 0.25f, 1.0f }, { 0, 0.75f, -1.0f }, { -3, 0.25f, 1.0f },           // sine, and any negative index
        { 1, 0.0f, -1.0f }, { 1, 0.5f, 1.0f }, { 1, 0.25f, 0.0f },            // triangle
        { 2, 0.0f, -1.0f }, { 2, 0.75f, 0.5f },                                // saw up
        { 3, 0.49f, 1.0f }, { 3, 0.5f, -1.0f },                                // square
        { 4, 0.0f, 1.0f }, { 4, 0.25f, 0.5f },                                 // saw down
        { 5, 0.24f, 1.0f }, { 5, 0.25f, -1.0f },                               // pulse 25 %
        { 6, 0.25f, 1.0f }, { 6, 0.75f, -1.0f },                               // half sine
        { 7, 0.75f, 1.0f }, { 7, 0.5f, -1.0f },                                // absolute sine
        { 8, 0.0f, -1.0f }, { 8, 0.5f, 2.0f * (std::exp (2.0f) - 1.0f) / (std::exp (4.0f) - 1.0f) - 1.0f },
        { 9, 0.0f, -0.72f }, { 9, 0.5f, 0.16f }, { 9, 0.99f, -0.34f },        // S&H steps
        { 10, 0.0f, -0.68f }, { 10, 0.0625f, -0.13f }, { 10, 0.999999f, -0.68f }, // smooth random, closing on itself
        { 11, 0.0625f, -0.13f }, { 1000, 0.0f, -0.68f },                        // above 10: the smooth random
        // The phase wraps to its fractional part.
        { 2, 1.25f, -0.5f }, { 2, -0.25f, 0.5f }, { 9, 1.0f, -0.72f }, { 3, -0.75f, 1.0f }, { 8, 1.0f, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (waveformPreviewValue (c.index, c.phase), c.expected, 1.0e-4f) << "index " << c.index << " phase " << c.phase;

    for (int index = -1; index <= 11; ++index)
        for (int i = 0; i <= 400; ++i)
        {
            // The phase runs from -2 to 2, four full periods, and the indices include one beyond
            // each end. A NaN fails the range check too, because both comparisons are false for
            // it.
            const float v = waveformPreviewValue (index, (float) i / 100.0f - 2.0f);
            ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << index << " " << i;
        }
}

TEST (BackgroundPainters, GridLinesLieOnTheStepsInsideTheArea)
{
    const auto image = render (60, 60, [] (juce::Graphics& g)
    {
        drawGrid (g, { 10.0f, 10.0f, 30.0f, 30.0f }, juce::Colours::white, 1.0f, 10.0f);
    });

    // Row 25 lies between the horizontal lines, so a lit pixel there can come only from a vertical
    // line. The next loop uses column 25 in the same way.
    for (const int x : { 10, 20, 30 })
        EXPECT_EQ (image.getPixelAt (x, 25).getAlpha(), 255) << "vertical line at " << x;

    for (const int y : { 10, 20, 30 })
        EXPECT_EQ (image.getPixelAt (25, y).getAlpha(), 255) << "horizontal line at " << y;

    EXPECT_EQ (image.getPixelAt (15, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 25).getAlpha(), 0) << "the right edge's line lies outside the clip";
    EXPECT_EQ (image.getPixelAt (5, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (25, 45).getAlpha(), 0);

    const auto faint = render (60, 60, [] (juce::Graphics& g) { drawGrid (g, { 0.0f, 0.0f, 60.0f, 60.0f }, juce::Colours::white, 0.25f, 7.5f); });
    // An alpha of 0.25 is 63.75 of 255, rounded to 64. Row 33 lies between the horizontal lines at
    // 30 and 37.5, so no second line adds to it.
    EXPECT_EQ (faint.getPixelAt (8, 33).getAlpha(), 64) << "7.5 rounds away from zero to column 8";

    const auto none = render (60, 60, [] (juce::Graphics& g) { drawGrid (g, { 0.0f, 0.0f, 60.0f, 60.0f }, juce::Colours::white, 1.0f, 0.0f); });
    EXPECT_EQ (none.getPixelAt (0, 0).getAlpha(), 0) << "a spacing of 0 draws nothing";
}

TEST (BackgroundPainters, PerspectiveFloor)
{
    const auto tiny = render (10, 100, [] (juce::Graphics& g) { drawPerspectiveFloor (g, { 2.0f, 0.0f, 3.0f, 100.0f }, 1.0f, 0.2f); });

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (tiny.getPixelAt (x, y).getAlpha(), 0) << "a 3-pixel-wide floor draws nothing";

    // 100 x 100: the horizon on row 8 at the faintest alpha, the lines growing more opaque downwards,
    // and nothing outside the area.
    const auto floor = render (120, 120, [] (juce::Graphics& g) { drawPerspectiveFloor (g, { 10.0f, 10.0f, 100.0f, 100.0f }, 0.5f, 0.2f); });
    const auto horizon = floor.getPixelAt (12, 18);
    EXPECT_TRUE (coloursMatch (horizon, Palette::muted.withAlpha (0.1f), 3));

    const float t = 6.0f / 12.0f;
    const int row = (int) std::round (18.0f + 92.0f * t * t);
    EXPECT_TRUE (coloursMatch (floor.getPixelAt (12, row), Palette::muted.withAlpha ((0.2f + 0.8f * t) * 0.5f), 3));
    EXPECT_EQ (floor.getPixelAt (5, 50).getAlpha(), 0);
    EXPECT_EQ (floor.getPixelAt (60, 112).getAlpha(), 0);
}

TEST (LookAndFeelFonts, TheDefaultSansIsAnInstalledFaceThatDrawsGlyphs)
{
    const juce::Font font (14.0f);
    const auto name = font.getTypefacePtr()->getName();
    // JUCE's generic font names are placeholders such as "<Sans-Serif>". A typeface still named
    // like that was never resolved to an installed face.
    EXPECT_TRUE (name.isNotEmpty() && ! name.startsWith ("<")) << name;

    const auto image = render (40, 20, [&font] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Hz", 0, 0, 40, 20, juce::Justification::centred);
    });

    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    // A resolved name does not prove that the face has glyphs, so the text is drawn and more than
    // 20 of the 800 pixels must be over half opaque.
    EXPECT_GT (lit, 20) << name << " drew no glyphs";
}
