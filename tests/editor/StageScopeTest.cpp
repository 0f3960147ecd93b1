#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
// A stage at zero mix passes its input through, so a steady input sets every scope point.
class StageScopeTest : public ::testing::Test
{
protected:
    void playSteadyInput (float level)
    {
        processor.setParameterPlainValue (ParameterIds::ringMix, 0.0f);
        processor.setParameterPlainValue (ParameterIds::amMix, 0.0f);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), level, 512);

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
    }

    /** Where the trace crosses a column: the centre of its stage-coloured pixels, below the title. */
    static float traceRowAt (const juce::Image& image, int x)
    {
        double sum = 0.0, weight = 0.0;

        for (int y = 22; y < image.getHeight(); ++y)
        {
            const auto p = image.getPixelAt (x, y);
            const double w = juce::jmax (0, p.getBlue() - p.getRed() - 60);
            sum += w * (y + 0.5);
            weight += w;
        }

        return weight > 0.0 ? (float) (sum / weight) : -1.0f;
    }

    static bool traceIn (const juce::Image& image, int x, int row)
    {
        for (int y = row - 1; y <= row + 1; ++y)
            if (const auto p = image.getPixelAt (x, y); p.getBlue() - p.getRed() > 60)
                return true;

        return false;
    }

    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
};
} // namespace

TEST_F (StageScopeTest, TraceSitsAtTheScaledSampleClampedToTheLimit)
{
    // 396 x 134: plot height 104 from y 25, centre line at 77, plot from x 8 over 380 pixels.
    const struct { float input; int height; float expectedRow; } cases[] {
        { 0.0f, 134, 77.0f },                        // silent: flat on the zero line
        { 0.5f, 134, 77.0f - 0.5f * 104.0f * 0.43f },
        { 5.0f, 134, 77.0f - 104.0f * 0.43f },       // the scope holds 1.5; drawn at the limit
        { -5.0f, 134, 77.0f + 104.0f * 0.43f },
        { 5.0f, 30, 25.0f },                         // no plot height: flat on the centre
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("input " + juce::String (c.input) + ", height " + juce::String (c.height));
        playSteadyInput (c.input);

        for (const bool isRing : { true, false })
        {
            Editor::EffectWaveDisplay display (processor, isRing);
            display.setSize (396, c.height);
            const auto image = EditorTestHarness::snapshot (display);

            for (const int x : { 8, 100, 200, 387 })
                EXPECT_NEAR (traceRowAt (image, x), c.expectedRow, 0.6f) << "column " << x;

            // The trace runs from x 8 to x 388 and no further.
            const int row = (int) c.expectedRow;
            EXPECT_TRUE (traceIn (image, 8, row));
            EXPECT_TRUE (traceIn (image, 387, row));
            EXPECT_FALSE (traceIn (image, 7, row));
            EXPECT_FALSE (traceIn (image, 388, row));
        }
    }
}
