#include "FuzzSupport.h"
#include "ProcessBlockFuzzInput.h"
#include "TestPatches.h"

#include <iostream>

// Writes the committed seed corpora of the fuzz targets: a few valid state blocks and preset
// files, blocks that must be refused, and ProcessBlock inputs that reach the interesting paths
// (a dense modulation patch, performance MIDI, MIDI learn, a moving host position, special
// sample values, every limiter mode, mono and stereo). Run it after a format change:
//     BrimvaleFuzzSeeds <repository>/tests/fuzz/corpus
// Files named regression-* in the corpus are inputs that once failed, kept as they were found.

namespace
{
namespace id = ParameterIds;
using P = BrimvaleAudioProcessor;

void writeFile (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    (void) folder.createDirectory();

    if (! folder.getChildFile (name).replaceWithData (data, size))
    {
        std::cerr << "cannot write " << folder.getChildFile (name).getFullPathName() << "\n";
        std::exit (1);
    }
}

void writeBlock (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& block)
{
    writeFile (folder, name, block.getData(), block.getSize());
}

juce::MemoryBlock stateOf (P& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

juce::MemoryBlock presetOf (P& processor)
{
    const juce::TemporaryFile file (".bvpreset");
    juce::MemoryBlock block;

    if (! processor.savePresetFile (file.getFile()) || ! file.getFile().loadFileAsData (block))
    {
        std::cerr << "cannot save a preset\n";
        std::exit (1);
    }

    return block;
}

void addMappings (P& processor)
{
    processor.setMidiCcMapping (0, { 74, 1, 0, false, true });   // ringFrequency
    processor.setMidiCcMapping (5, { 128, 2, 20, false, true }); // pitch bend -> masterMix
    processor.setMidiCcMapping (11, { 1, 0, 22, true, false });  // mod wheel, any channel -> ringWave
}

void writeStateSeeds (const juce::File& folder)
{
    {
        P processor;
        writeBlock (folder, "default.state", stateOf (processor));
    }

    {
        P processor;
        processor.randomiseAll();
        addMappings (processor);
        writeBlock (folder, "randomised-with-mappings.state", stateOf (processor));
    }

    {
        // An older state: no version attribute (so the limiter migration runs), root tag in
        // another letter case, a parameter missing, one out of range, a mapping to no parameter.
        P processor;
        addMappings (processor);
        auto xml = processor.getValueTreeState().copyState().createXml();
        xml->setTagName ("parameters");
        xml->removeAttribute ("brimStateVersion");

        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            if (param->getStringAttribute ("id") == id::limiterMode)
                param->setAttribute ("value", 0);
            else if (param->getStringAttribute ("id") == id::ringFrequency)
                param->setAttribute ("value", 1.0e9);
        }

        xml->removeChildElement (xml->getChildByAttribute ("id", id::amDepth), true);

        if (auto* mappings = xml->getChildByName ("MidiCcMappings"))
            if (auto* slot = mappings->getFirstChildElement())
                slot->setAttribute ("targetId", "noSuchParameter");

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        writeBlock (folder, "version-0-edited.state", block);
    }

    {
        // An attribute given twice: the framework would read the first and save the last, so the
        // state would change on its own round trip; such a block must be refused as a whole.
        P processor;
        auto text = processor.getValueTreeState().copyState().createXml()->toString (juce::XmlElement::TextFormat().singleLine());
        text = text.replaceFirstOccurrenceOf ("id=\"ringMix\" value=\"100.0\"", "id=\"ringMix\" value=\"100.0\" value=\"0.0\"");

        juce::MemoryOutputStream block;
        block.write ("VC2!", 4);
        block.writeInt ((int) text.getNumBytesAsUTF8()); // the text without its closing zero
        block.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        writeFile (folder, "duplicate-attribute.state", block.getData(), block.getDataSize());
    }

    {
        // A byte that starts a four-byte UTF-8 character just before the end: the framework's
        // reader would step over the closing '>' and the terminator and read on past the text
        // (regression-utf8-past-terminator.state is an input where that reached unowned memory).
        const char text[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARAMETERS><PARAM id=\"ringMix\" value=\"50.0\"/></PARAMETERS\xF0>";
        const auto length = (int) sizeof (text) - 1;

        juce::MemoryOutputStream block;
        block.write ("VC2!", 4);
        block.writeInt (length);
        block.write (text, (size_t) length + 1);
        writeFile (folder, "broken-utf8.state", block.getData(), block.getDataSize());
    }
}

void writePresetSeeds (const juce::File& folder)
{
    {
        P processor;
        writeBlock (folder, "default.bvpreset", presetOf (processor));
    }

    {
        P processor;
        processor.randomiseEffectParameters();
        processor.randomiseMatrixAssignments();
        processor.swapEffectOrder();
        writeBlock (folder, "randomised.bvpreset", presetOf (processor));
    }

    {
        // A full state with mappings, loaded as a preset: its mappings must be dropped.
        P processor;
        processor.randomiseLfos();
        addMappings (processor);
        writeBlock (folder, "state-with-mappings.bvpreset", stateOf (processor));
    }
}

//==============================================================================
// ProcessBlock inputs
class InputBuilder
{
public:
    InputBuilder (bool stereo, double sampleRate, int preparedBlockSize)
    {
        int rateIndex = 0;

        while (ProcessBlockFuzzInput::sampleRates[rateIndex] != sampleRate)
            ++rateIndex;

        out.byte (stereo ? 1 : 0);
        out.byte (rateIndex);
        out.uint16 (preparedBlockSize);
        numChannels = stereo ? 2 : 1;
    }

    void setPlain (const juce::String& parameterId, float plainValue)
    {
        const auto& parameters = layoutProcessor.getParameters();

        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);

            if (parameter != nullptr && parameter->getParameterID() == parameterId)
            {
                out.byte (ProcessBlockFuzzInput::setParameterRaw);
                out.uint16 (i);
                out.raw<float> (parameter->convertTo0to1 (plainValue));
                return;
            }
        }

        std::cerr << "no parameter " << parameterId << "\n";
        std::exit (1);
    }

    void playHead (uint8_t flags, float bpm, double ppq)
    {
        out.byte (ProcessBlockFuzzInput::movePlayHead);
        out.byte (flags);
        out.raw<float> (bpm);
        out.raw<double> (ppq);
    }

    void learn (ProcessBlockFuzzInput::LearnOperation operation, const juce::String& parameterId)
    {
        out.byte (ProcessBlockFuzzInput::midiLearn);
        out.byte (operation);
        out.byte (P::getMidiLearnableParameterIds().indexOf (parameterId));
    }

    struct Special
    {
        int position, channel, selector;
    };

    /** A block of sine (amplitude index), optionally with special values, bypassed or not, with MIDI. */
    void block (int numSamples, int amplitudeIndex, std::vector<Special> specials, bool bypassed,
                const std::vector<std::vector<uint8_t>>& midi)
    {
        using namespace ProcessBlockFuzzInput;
        out.byte (processBlock);
        out.uint16 (numSamples);
        const auto kind = specials.empty() ? sine : sineWithSpecialValues;
        out.byte (kind | (amplitudeIndex << 2) | (bypassed ? bypassedBit : 0));

        if (! specials.empty())
        {
            out.byte ((int) specials.size() - 1);

            for (const auto& s : specials)
            {
                out.uint16 (s.position);
                out.byte (s.channel);
                out.byte (s.selector);
            }
        }

        writeMidi (midi, numSamples);
    }

    void rawBlock (const std::vector<float>& samplesPerChannel, const std::vector<std::vector<uint8_t>>& midi)
    {
        const int numSamples = (int) samplesPerChannel.size();
        out.byte (ProcessBlockFuzzInput::processBlock);
        out.uint16 (numSamples);
        out.byte (ProcessBlockFuzzInput::rawSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (auto sample : samplesPerChannel)
                out.raw<float> (channel == 0 ? sample : -sample);

        writeMidi (midi, numSamples);
    }

    std::vector<uint8_t> bytes() const { return out.bytes; }

private:
    void writeMidi (const std::vector<std::vector<uint8_t>>& midi, int numSamples)
    {
        out.byte ((int) midi.size());

        for (size_t n = 0; n < midi.size(); ++n)
        {
            out.byte ((int) midi[n].size() - 1);

            for (auto b : midi[n])
                out.byte (b);

            out.uint16 ((int) n * 7 % juce::jmax (1, numSamples));
        }
    }

    P layoutProcessor; // only its parameter order is used
    FuzzSupport::Writer out;
    int numChannels = 2;
};

std::vector<std::vector<uint8_t>> performanceMidi (int blockIndex)
{
    juce::MidiBuffer buffer;
    TestPatches::addPerformanceMidi (buffer, blockIndex, 512);
    std::vector<std::vector<uint8_t>> messages;

    for (const auto metadata : buffer)
        messages.emplace_back (metadata.data, metadata.data + metadata.numBytes);

    return messages;
}

void writeProcessBlockSeeds (const juce::File& folder)
{
    using namespace ProcessBlockFuzzInput;

    {
        // The dense patch of the real-time tests, a playing host, performance MIDI and a learn.
        InputBuilder input (true, 44100.0, 512);
        input.setPlain (id::ringFrequency, 440.0f);
        input.setPlain (id::ringWave, 10.0f);
        input.setPlain (id::ringFeedback, 50.0f);
        input.setPlain (id::ringDrive, 6.0f);
        input.setPlain (id::amFrequency, 200.0f);
        input.setPlain (id::amWave, 9.0f);
        input.setPlain (P::makeLfoParameterId (0, "Sync"), 1.0f);
        input.setPlain (P::makeWanderParameterId (1, "Retrigger"), 1.0f);

        for (int row = 0; row < P::numMatrixRows; ++row)
        {
            input.setPlain (P::makeMatrixParameterId (row, "Enabled"), 1.0f);
            input.setPlain (P::makeMatrixParameterId (row, "Source"), (float) (row % 12 + 1));
            input.setPlain (P::makeMatrixParameterId (row, "Destination"), (float) (row % 22 + 1));
            input.setPlain (P::makeMatrixParameterId (row, "Depth"), row % 2 == 0 ? 30.0f : -25.0f);
        }

        input.playHead (hasPosition | isPlaying | hasTempo | hasPpq | jumpToPpq, 128.0f, 0.0);
        input.learn (beginLearn, id::ringMix);

        for (int block = 0; block < 8; ++block)
        {
            if (block == 2)
                input.learn (completeLearn, id::ringMix);

            if (block == 5)
                input.playHead (hasPosition | isPlaying | hasTempo | hasPpq | jumpToPpq, 128.0f, 64.0);

            input.block (512, 2, {}, false, performanceMidi (block));
        }

        writeFile (folder, "stereo-dense-patch-midi-learn", input.bytes().data(), input.bytes().size());
    }

    {
        // Mono, odd and oversized blocks, broken samples, every limiter mode and bypass.
        InputBuilder input (false, 48000.0, 64);

        for (int mode = 0; mode <= 5; ++mode)
        {
            input.setPlain (id::limiterMode, (float) mode);
            input.setPlain (id::ringFeedback, mode % 2 == 0 ? 0.0f : 80.0f);
            input.block (1, 3, {}, false, {});
            input.block (300, 4, { { 17, 0, 0 }, { 200, 0, 1 } }, false, {});
            input.block (64, 3, { { 5, 0, 2 } }, mode == 5, {});
            input.block (0, 0, {}, false, { { 0xB0, 1, 64 } });
        }

        writeFile (folder, "mono-special-values-all-modes", input.bytes().data(), input.bytes().size());
    }

    {
        // Raw samples at 96 kHz, a host that stops, jumps and sends odd tempi, malformed MIDI.
        InputBuilder input (true, 96000.0, 256);
        input.setPlain (P::makeLfoParameterId (2, "Sync"), 1.0f);
        input.setPlain (P::makeLfoParameterId (2, "Retrigger"), 1.0f);
        input.setPlain (P::makeMatrixParameterId (0, "Enabled"), 1.0f);
        input.setPlain (P::makeMatrixParameterId (0, "Source"), 3.0f);
        input.setPlain (P::makeMatrixParameterId (0, "Destination"), 11.0f);

        std::vector<float> samples;

        for (int i = 0; i < 200; ++i)
            samples.push_back (0.8f * std::sin (0.03f * (float) i));

        input.playHead (hasPosition | isPlaying | hasTempo | hasPpq | jumpToPpq, 10.0f, 4.0);
        input.rawBlock (samples, { { 0xE0, 0, 64 }, { 0xB3, 0x80, 0x10 }, { 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 } });
        input.playHead (hasPosition | hasTempo | hasPpq, 500.0f, 4.0);
        input.rawBlock (samples, { { 0xD0, 127 }, { 0xA0, 60, 0 } });
        input.playHead (hasPosition | isPlaying | hasPpq | jumpToPpq, 120.0f, 1000.5);
        input.rawBlock (samples, { { 0x90, 60, 100 }, { 0x80, 60, 0 } });
        input.playHead (0, 0.0f, 0.0);
        input.rawBlock (samples, {});

        writeFile (folder, "stereo-raw-host-transport", input.bytes().data(), input.bytes().size());
    }
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }

    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    writeStateSeeds (root.getChildFile ("State"));
    writePresetSeeds (root.getChildFile ("Preset"));
    writeProcessBlockSeeds (root.getChildFile ("ProcessBlock"));
    return 0;
}
