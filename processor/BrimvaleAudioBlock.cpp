/*
 * Turns one host block into output by recomputing modulation at a lower rate than the audio. MIDI
 * and transport steps leave their results in members, updateModulationSources combines these with
 * the generators and publishes the source values, and the matrix step then yields one plain value
 * per destination for the two stages and the master section. An untouched copy of the input feeds
 * both the envelope follower and the final dry/wet mix. A transport retrigger found at the start
 * of the block reaches its first sub-block and is then cleared.
 */
#include "BrimvaleAudioProcessor.h"
#include "dsp/VectorClones.h"

// The audio thread's block: MIDI, host position, then 16-sample sub-blocks of sources,
// matrix, both stages and the master section, and the limiter over the whole block.

void BrimvaleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin (2, buffer.getNumChannels());

    // Reading and clearing the flag in one atomic step means a request is served once, here
    // between blocks of audio, so the stages are not reset while they are processing.
    if (dspResetPending.exchange (false))
    {
        ringStage.reset();
        amStage.reset();
    }

    // Output channels without an input may hold old data. They are cleared before the dry copy is
    // taken, so their dry signal is silence too.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);

    // Only a block larger than the prepared size reallocates, and the allocation is kept.
    if (dryBuffer.getNumSamples() < numSamples || dryBuffer.getNumChannels() < numChannels)
        dryBuffer.setSize (juce::jmax (1, numChannels), numSamples, false, false, true);

    if (numSamples > 0)
        for (int channel = 0; channel < numChannels; ++channel)
            dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    // Both steps must precede the loop: sub-blocks read the controller values, tempo, position and
    // retrigger flag that they set.
    processMidiMessages (midiMessages);
    updatePlayheadState (numSamples);

    // Waveforms and stage order are read once, so they cannot change between the sub-blocks of one
    // block.
    const int ringWave = (int) ringWaveValue->load (std::memory_order_relaxed);
    const int amWave = (int) amWaveValue->load (std::memory_order_relaxed);
    const bool ringFirst = (int) effectOrderValue->load (std::memory_order_relaxed) == 0;

    float normalised[numDestinations];
    bool touched[numDestinations];
    float plain[numDestinations];

    for (int start = 0; start < numSamples; start += subBlockSize)
    {
        const int count = juce::jmin (subBlockSize, numSamples - start);

        // The sources take their input level from the dry copy, because by later sub-blocks buffer
        // already holds processed audio in its earlier part and the stages overwrite it in place.
        updateModulationSources (dryBuffer, start, count);

        // Modulation is gathered afresh for each sub-block; without clearing, the amounts of the
        // previous one would carry over.
        std::fill (std::begin (normalised), std::end (normalised), 0.0f);
        std::fill (std::begin (touched), std::end (touched), false);
        applyModulationMatrix (normalised, touched);
        resolveDestinationValues (normalised, touched, plain);

        const auto runRing = [&]
        {
            // Destinations 0 to 9 belong to this stage, 10 to 19 to the other and 20 and 21 to the
            // master section. Percentages are scaled to fractions here, so 50 becomes 0.5. The
            // order of the indices must match the argument order of process.
            ringStage.process (buffer, start, count, plain[0], plain[1], ringWave, plain[2], plain[3],
                               plain[4] * 0.01f, plain[5] * 0.01f, plain[6], plain[7], plain[8] * 0.01f, plain[9] * 0.01f);
            // The scope is fed straight after its own stage, before the other stage or the master
            // section can alter the buffer.
            pushScopeSamples (true, buffer, start, count);
        };

        const auto runAm = [&]
        {
            amStage.process (buffer, start, count, plain[10], plain[11] * 0.01f, amWave, plain[12], plain[13],
                             plain[14] * 0.01f, plain[15] * 0.01f, plain[16], plain[17], plain[18] * 0.01f, plain[19] * 0.01f);
            pushScopeSamples (false, buffer, start, count);
        };

        // Both stages work in place, so the second one receives the output of the first.
        if (ringFirst)
        {
            runRing();
            runAm();
        }
        else
        {
            runAm();
            runRing();
        }

        const float mix = plain[20] * 0.01f;
        const float gain = juce::Decibels::decibelsToGain (plain[21]);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* out = buffer.getWritePointer (channel, start);
            const auto* dry = dryBuffer.getReadPointer (channel, start);

            // The mix fades from the dry input to the output of both stages, and gain then scales
            // the result. With out 0.8, dry 0.4 and mix 0.25, the value before gain is 0.4 * 0.25
            // + 0.4 = 0.5.
            for (int i = 0; i < count; ++i)
                out[i] = ((out[i] - dry[i]) * mix + dry[i]) * gain;
        }

        // Generators restart once per transport event; left set, the flag would restart them in
        // each sub-block of this block.
        transportRetrigger = false;
    }

    outputLimiter.process (buffer, numChannels, numSamples, (int) limiterModeValue->load (std::memory_order_relaxed));
}

// Bypass passes mode 0 whatever the limiter parameter says. MIDI, modulation and the scopes stand
// still meanwhile, and playback state resumes from where the last normal block left it.
void BrimvaleAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Bypass keeps the look-ahead delay so the reported latency holds.
    outputLimiter.process (buffer, juce::jmin (2, buffer.getNumChannels()), buffer.getNumSamples(), 0);
}

// Controller values are held in members until a later message replaces them, so a block without
// MIDI keeps the last ones. When several messages in a block set the same value, the last one
// wins.
void BrimvaleAudioProcessor::processMidiMessages (juce::MidiBuffer& midiMessages)
{
    // All of the block's MIDI takes effect before its first sub-block; positions are not used.
    for (const auto metadata : midiMessages)
    {
        const auto* bytes = metadata.data;
        const int size = metadata.numBytes;

        if (size <= 0)
            continue;

        // The low four bits of a status byte are the channel, so masking them off accepts all
        // channels: 0x93 becomes 0x90, a note-on.
        const int kind = bytes[0] & 0xF0;

        // Only controllers and pitch bend go to learn and the mappings, so nothing else is copied
        // (a long system-exclusive message would allocate).
        if (kind == 0xB0 || kind == 0xE0)
            handleMidiCcMessage (metadata.getMessage());

        // A data byte that is missing or has its top bit set makes the message malformed: it
        // moves no source, as it moves no mapping.
        const auto dataByte = [bytes, size] (int index) { return index < size && bytes[index] < 0x80 ? (int) bytes[index] : -1; };

        if (kind == 0xB0)
        {
            // Controller 1 is the modulation wheel. The data range 0 to 127 maps to 0 to 1, so 127
            // gives exactly 1.
            if (dataByte (1) == 1 && dataByte (2) >= 0)
                modWheelValue = (float) dataByte (2) / 127.0f;
        }
        else if (kind == 0x90)
        {
            // A note-on with velocity 0 means note-off in MIDI, so it leaves the last velocity
            // standing, as do note-off messages.
            if (dataByte (1) >= 0 && dataByte (2) > 0)
                velocityValue = (float) dataByte (2) * (1.0f / 127.0f);
        }
        else if (kind == 0xD0)
        {
            // Channel pressure has a single data byte, so the pressure is byte 1 here and byte 2
            // in the polyphonic case.
            if (dataByte (1) >= 0)
                aftertouchValue = (float) dataByte (1) / 127.0f;
        }
        else if (kind == 0xA0)
        {
            // Polyphonic pressure shares the one aftertouch value with channel pressure.
            if (dataByte (1) >= 0 && dataByte (2) >= 0)
                aftertouchValue = (float) dataByte (2) / 127.0f;
        }
    }
}

// Tempo and play state keep their last values when the host gives none, while the position counts
// as valid for this block alone. A retrigger arises either from playback starting or from a jump
// in position during playback.
void BrimvaleAudioProcessor::updatePlayheadState (int numSamples)
{
    transportRetrigger = false;
    hostPpqValid = false;
    // The old state must be saved before hostIsPlaying is updated, or the start of playback could
    // not be detected.
    hostWasPlaying = hostIsPlaying;

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            // A NaN tempo would poison every synced rate from here on; it counts as no tempo.
            if (const auto bpm = position->getBpm(); bpm && ! std::isnan (*bpm))
                hostBpm = juce::jlimit (20.0, 400.0, *bpm);

            hostIsPlaying = position->getIsPlaying();

            if (hostIsPlaying && ! hostWasPlaying)
                transportRetrigger = true;

            // A position that is not finite is no position: it could neither lock an LFO nor measure a jump.
            if (const auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq))
            {
                hostPpqPosition = *ppq;
                hostPpqValid = true;

                if (hostIsPlaying)
                {
                    // A jump is measured against where the previous playing block said we would be.
                    if (std::isfinite (expectedPpqPosition) && std::abs (*ppq - expectedPpqPosition) > 0.125)
                        transportRetrigger = true;

                    // This predicts the next block's position: 480 samples at 48000 Hz and 120 bpm
                    // add 0.02 quarter notes. The return keeps the prediction from being discarded
                    // below.
                    expectedPpqPosition = *ppq + numSamples / currentSampleRate * hostBpm / 60.0;
                    return;
                }
            }
        }
    }

    // Without a playing, finite position there is nothing to compare with next time. NaN fails the
    // isfinite test above, so resuming elsewhere is not also taken for a jump.
    expectedPpqPosition = std::numeric_limits<double>::quiet_NaN();
}

//==============================================================================
float BrimvaleAudioProcessor::getLfoSyncRateHz (int division) const
{
    return computeLfoSyncRateHz (hostBpm, division);
}

float BrimvaleAudioProcessor::getWanderSyncRateHz (int division) const
{
    return computeWanderSyncRateHz (hostBpm, division);
}

// Advances a single LFO from explicit settings, taking sample rate, transport flag and random
// generator from the members. lfoIndex must lie below numGenerators, since the array access does
// not check it.
float BrimvaleAudioProcessor::advanceLfo (int lfoIndex, int waveform, float rateHz, float phaseDegrees, bool sync,
                                          int division, bool unipolar, bool retrigger, float fadeSeconds, float offset,
                                          int numSamples, double ppqAtSubBlockStart, bool ppqValid, bool playing)
{
    const LfoSettings settings { waveform, rateHz, phaseDegrees, sync, division, unipolar, retrigger, fadeSeconds, offset };
    const ModulationClock clock { currentSampleRate, ppqAtSubBlockStart, ppqValid, playing, transportRetrigger };
    return advanceLfoState (lfoStates[(size_t) lfoIndex], settings, numSamples, clock, modulationRandom);
}

float BrimvaleAudioProcessor::advanceWander (int wanderIndex, float rateHz, float feel, float smooth, float range,
                                             bool unipolar, bool retrigger, float offset, int numSamples)
{
    const WanderSettings settings { rateHz, feel, smooth, range, unipolar, retrigger, offset };
    return advanceWanderState (wanderStates[(size_t) wanderIndex], settings, numSamples, currentSampleRate,
                               transportRetrigger, modulationRandom);
}

// Computes and publishes the sources for one sub-block. It must run before the matrix step, and
// once per sub-block in time order, because the envelope and the generator states advance with
// each call.
BRIMVALE_VECTOR_CLONES
void BrimvaleAudioProcessor::updateModulationSources (const juce::AudioBuffer<float>& dry, int startSample, int numSamples)
{
    using namespace ParameterIds;

    // The new level depends on the previous one, so the envelope is stored back into the member
    // and continues across blocks.
    inputEnvelopeLevel = advanceInputEnvelope (inputEnvelopeLevel, findPeakMagnitude (dry, startSample, numSamples));

    const double beatsPerSecond = hostBpm / 60.0;
    // The host reports the position at the start of the block, so later sub-blocks add their own
    // offset. At 48000 Hz and 120 bpm, startSample 480 adds 0.02 quarter notes.
    const double ppqAtStart = hostPpqPosition + startSample / currentSampleRate * hostBpm / 60.0;
    const ModulationClock clock { currentSampleRate, ppqAtStart, hostPpqValid, hostIsPlaying, transportRetrigger };

    // Every parameter is read once into plain settings, then each bank advances in one call.
    const auto readLfo = [this, beatsPerSecond] (int n)
    {
        const auto* const* values = lfoParameterValues[n];
        const auto value = [values] (int slot) { return values[slot]->load (std::memory_order_relaxed); };
        const bool sync = value (lfoSync) > 0.5f;
        const int division = (int) value (lfoDivision);

        // Values follow the field order of LfoSettings. A synced rate is beats per second over
        // beats per cycle: at 120 bpm a division of 4 beats gives 2 / 4 = 0.5 Hz, and the rate
        // parameter is then ignored.
        return LfoSettings { (int) value (lfoWave),
                             sync ? (float) (beatsPerSecond / getLfoDivisionBeats (division)) : value (lfoRate),
                             value (lfoPhase), sync, division, value (lfoUnipolar) > 0.5f, value (lfoRetrigger) > 0.5f,
                             value (lfoFade), value (lfoOffset) * 0.01f };
    };

    const auto readWander = [this, beatsPerSecond] (int n)
    {
        const auto* const* values = wanderParameterValues[n];
        const auto value = [values] (int slot) { return values[slot]->load (std::memory_order_relaxed); };

        return WanderSettings { value (wanderSync) > 0.5f ? (float) (beatsPerSecond / getWanderDivisionBeats ((int) value (wanderDivision)))
                                                          : value (wanderRate),
                                value (wanderFeel) * 0.01f, value (wanderSmooth) * 0.01f, value (wanderRange) * 0.01f,
                                value (wanderUnipolar) > 0.5f, value (wanderRetrigger) > 0.5f, value (wanderOffset) * 0.01f };
    };

    static_assert (numGenerators == 4, "the settings arrays below list every generator");
    const LfoSettings lfoSettings[numGenerators] { readLfo (0), readLfo (1), readLfo (2), readLfo (3) };
    const WanderSettings wanderSettings[numGenerators] { readWander (0), readWander (1), readWander (2), readWander (3) };

    float generatorValues[2 * numGenerators];
    // LFOs fill the first half of generatorValues and Wanders the second. Both banks are handed
    // the same random generator, so swapping the two calls could change the values each one draws.
    advanceLfoStates (lfoStates.data(), lfoSettings, generatorValues, numGenerators, numSamples, clock, modulationRandom);
    advanceWanderStates (wanderStates.data(), wanderSettings, generatorValues + numGenerators, numGenerators, numSamples,
                         currentSampleRate, transportRetrigger, modulationRandom);

    // Relaxed stores suffice because each value stands alone; a reader may see some sources from
    // this sub-block and others from the one before.
    for (int n = 0; n < 2 * numGenerators; ++n)
        modulationSourceValues[(size_t) n].store (generatorValues[n], std::memory_order_relaxed);

    modulationSourceValues[8].store (modWheelValue, std::memory_order_relaxed);
    modulationSourceValues[9].store (velocityValue, std::memory_order_relaxed);
    modulationSourceValues[10].store (aftertouchValue, std::memory_order_relaxed);
    modulationSourceValues[11].store (inputEnvelopeLevel, std::memory_order_relaxed);
}
