/*
 * Checks the fixed-length history behind a SourceWaveDisplay and the trace painted from it. Pushed
 * values enter at the newest end and are limited to the range -1 to 1; a change of source index or
 * label resets the history to zeros. The tests read the history through Access, and the drawing
 * test locates the trace in a snapshot by its colour.
 */
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
std::vector<float> historyOf (Editor::SourceWaveDisplay& d)
{
    const auto& h = Access::history (d);
    return { h.begin(), h.end() };
}

/** Where the trace crosses a column: the centre of its accent pixels. */
float traceRowAt (const juce::Image& image, int x)
{
    double sum = 0.0, weight = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto p = image.getPixelAt (x, y);
        // Only pixels whose blue exceeds red by more than 60 carry weight, which keeps greys out
        // of the average. A column without such pixels yields -1.
        const double w = juce::jmax (0, p.getBlue() - p.getRed() - 60);
        sum += w * (y + 0.5);
        weight += w;
    }

    return weight > 0.0 ? (float) (sum / weight) : -1.0f;
}
} // namespace

TEST (SourceDisplay, HistoryStartsOverWhenTheSourceOrItsLabelChanges)
{
    Editor::SourceWaveDisplay display;
    display.setSource (6, "W3");

    for (int i = 1; i <= 5; ++i)
        display.pushValue (0.1f * (float) i);

    std::vector<float> expected (Editor::SourceWaveDisplay::historySize, 0.0f);
    std::copy_n (std::vector<float> { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f }.begin(), 5, expected.end() - 5);
    EXPECT_EQ (historyOf (display), expected) << "newest last";

    display.setSource (6, "W3");
    EXPECT_EQ (historyOf (display), expected) << "the same source keeps its history";

    const std::vector<float> flat (Editor::SourceWaveDisplay::historySize, 0.0f);
    display.setSource (5, "W3");
    EXPECT_EQ (historyOf (display), flat);
    EXPECT_EQ (Access::sourceIndex (display), 5);

    display.pushValue (0.7f);
    // The index stays at 5 here, so the label alone must cause the reset.
    display.setSource (5, "W2");
    EXPECT_EQ (historyOf (display), flat) << "a new label starts over too";
}

TEST (SourceDisplay, ValuesBeyondFullScaleAreDrawnAtTheLimit)
{
    Editor::SourceWaveDisplay clamped, fullScale;

    for (auto* d : { &clamped, &fullScale })
    {
        d->setSource (0, "LFO1");
        d->setSize (215, 44);
    }

    // Pushing exactly historySize values replaces the whole history. The oldest comes from i = 0
    // and is 1; the newest has an odd i and is -1.
    for (int i = 0; i < Editor::SourceWaveDisplay::historySize; ++i)
    {
        clamped.pushValue (i % 2 == 0 ? 3.0f : -2.5f);
        fullScale.pushValue (i % 2 == 0 ? 1.0f : -1.0f);
    }

    EXPECT_EQ (Access::history (clamped).back(), -1.0f);
    EXPECT_EQ (Access::history (clamped).front(), 1.0f);
    EXPECT_EQ (historyOf (clamped), historyOf (fullScale));

    // 215 x 44: plot from x 36 over 173 pixels, centre 22, full scale 0.42 of 34 from it.
    for (int i = 0; i < Editor::SourceWaveDisplay::historySize; ++i)
        clamped.pushValue (1.5f);

    const auto image = EditorTestHarness::snapshot (clamped);
    // A history full of 1.5 is held at 1 and gives a flat line at 22 - 14.28 = 7.72. Column 37
    // checks that it also reaches the left end of the plot.
    EXPECT_NEAR (traceRowAt (image, 120), 22.0f - 34.0f * 0.42f, 0.6f);
    EXPECT_NEAR (traceRowAt (image, 37), 22.0f - 34.0f * 0.42f, 0.6f);
}
