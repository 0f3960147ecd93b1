/*
 * Turns a waveform number known only at run time into a template argument, then fills one
 * channel's run of modulator values from its oscillator positions.
 * AmplitudeModulationStage::process calls it for each channel with runs of at most 16 samples,
 * before shaping and bias are applied.
 */
#include "EffectWaveform.h"
#include "VectorClones.h"

// The waveform is chosen once per call rather than once per sample, so each instantiation handles
// its run without repeating this switch.
BRIMVALE_VECTOR_CLONES
void fillEffectWaveformValues (int waveform, const double* positions, int count, int channel,
                               uint32_t seed, float* destination) noexcept
{
    using namespace EffectMath;

    // Clamping comes before the cast so that an out-of-range number still selects a waveform: -3
    // becomes 0 and 14 becomes 10.
    switch (static_cast<EffectWaveform> (std::clamp (waveform, 0, 10)))
    {
        case EffectWaveform::sine:          fillWaveformValues<EffectWaveform::sine> (positions, count, channel, seed, destination); break;
        case EffectWaveform::triangle:      fillWaveformValues<EffectWaveform::triangle> (positions, count, channel, seed, destination); break;
        case EffectWaveform::sawUp:         fillWaveformValues<EffectWaveform::sawUp> (positions, count, channel, seed, destination); break;
        case EffectWaveform::square:        fillWaveformValues<EffectWaveform::square> (positions, count, channel, seed, destination); break;
        case EffectWaveform::sawDown:       fillWaveformValues<EffectWaveform::sawDown> (positions, count, channel, seed, destination); break;
        case EffectWaveform::pulse25:       fillWaveformValues<EffectWaveform::pulse25> (positions, count, channel, seed, destination); break;
        case EffectWaveform::halfSine:      fillWaveformValues<EffectWaveform::halfSine> (positions, count, channel, seed, destination); break;
        case EffectWaveform::absoluteSine:  fillWaveformValues<EffectWaveform::absoluteSine> (positions, count, channel, seed, destination); break;
        case EffectWaveform::exponential:   fillWaveformValues<EffectWaveform::exponential> (positions, count, channel, seed, destination); break;
        case EffectWaveform::sampleAndHold: fillWaveformValues<EffectWaveform::sampleAndHold> (positions, count, channel, seed, destination); break;
        // Sharing its body with default means every path writes the destination; the amplitude
        // stage passes an uninitialised array and reads it straight afterwards.
        case EffectWaveform::smoothRandom:
        default:                            fillWaveformValues<EffectWaveform::smoothRandom> (positions, count, channel, seed, destination); break;
    }
}
