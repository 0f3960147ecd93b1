/*
 * Carries out the edits that copy or exchange two generators' settings and that assign, enable or
 * clear a modulation matrix row. The LFO and Wander calls share two helpers and differ in the
 * suffix table and ID builder they pass in. A public call checks its indices first, so a rejected
 * one changes nothing and opens no undo transaction. Apart from enableMatrixRow, each then opens a
 * named transaction ahead of its first write.
 */
#include "BrimvaleAudioProcessor.h"
#include "UndoTransactionNames.h"

// Copies and swaps move the parameters' normalised values: both ends belong to the same family
// with the same range, so choices and bools arrive exactly. The matrix rows that route a
// generator are left alone; a row routing LFO 3 keeps routing LFO 3.

namespace
{
namespace id = ParameterIds;

using MakeGeneratorId = juce::String (*) (int, const juce::String&);
using GeneratorSuffixes = std::array<const char*, id::numGeneratorSlots>;

// Indices arrive from the editor as ints; testing them as unsigned rejects negatives too.
bool isValidIndex (int index, int size) noexcept { return (unsigned int) index < (unsigned int) size; }

// Equal indices are refused too, because copying or swapping a generator with itself would open an
// undo transaction for no change. One limit, numGenerators, serves both families.
bool areDistinctGenerators (int first, int second) noexcept
{
    return isValidIndex (first, BrimvaleAudioProcessor::numGenerators)
        && isValidIndex (second, BrimvaleAudioProcessor::numGenerators)
        && first != second;
}

// The suffix table and the ID builder must belong to the same family, since each ID comes from
// passing a table entry to the builder. The indices are not checked here; the callers have done
// that.
void copyGeneratorSettings (BrimvaleAudioProcessor& processor, const GeneratorSuffixes& suffixes,
                            MakeGeneratorId makeId, int fromIndex, int toIndex)
{
    auto& state = processor.getValueTreeState();

    for (const auto* suffix : suffixes)
    {
        auto* source = state.getParameter (makeId (fromIndex, suffix));

        // A suffix with no parameter on the source side is passed over, and the remaining settings
        // are still copied.
        if (source == nullptr)
            continue;

        processor.setParameterNormalisedValue (makeId (toIndex, suffix), source->getValue());
    }
}

void swapGeneratorSettings (BrimvaleAudioProcessor& processor, const GeneratorSuffixes& suffixes,
                            MakeGeneratorId makeId, int firstIndex, int secondIndex)
{
    auto& state = processor.getValueTreeState();

    for (const auto* suffix : suffixes)
    {
        const auto firstId = makeId (firstIndex, suffix);
        const auto secondId = makeId (secondIndex, suffix);
        auto* first = state.getParameter (firstId);
        auto* second = state.getParameter (secondId);

        // Both must exist before either is written, or one side would take a value without handing
        // over its own.
        if (first == nullptr || second == nullptr)
            continue;

        // Both read before either is written.
        const float firstValue = first->getValue();
        const float secondValue = second->getValue();
        processor.setParameterNormalisedValue (firstId, secondValue);
        processor.setParameterNormalisedValue (secondId, firstValue);
    }
}

// Neither argument is checked: the row must already be validated, and slot indexes the suffix
// table directly, so it must be one of the matrix slot constants.
juce::String matrixId (int row, int slot) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, id::matrixSuffixes[(size_t) slot]); }
} // namespace

//==============================================================================
void BrimvaleAudioProcessor::copyLfo (int fromIndex, int toIndex)
{
    if (! areDistinctGenerators (fromIndex, toIndex))
        return;

    beginUndoTransaction (UndoTransactionNames::copyLfo (fromIndex, toIndex));
    copyGeneratorSettings (*this, id::lfoSuffixes, &BrimvaleAudioProcessor::makeLfoParameterId, fromIndex, toIndex);
}

void BrimvaleAudioProcessor::copyWander (int fromIndex, int toIndex)
{
    if (! areDistinctGenerators (fromIndex, toIndex))
        return;

    beginUndoTransaction (UndoTransactionNames::copyWander (fromIndex, toIndex));
    copyGeneratorSettings (*this, id::wanderSuffixes, &BrimvaleAudioProcessor::makeWanderParameterId, fromIndex, toIndex);
}

void BrimvaleAudioProcessor::swapLfos (int firstIndex, int secondIndex)
{
    if (! areDistinctGenerators (firstIndex, secondIndex))
        return;

    beginUndoTransaction (UndoTransactionNames::swapLfos (firstIndex, secondIndex));
    swapGeneratorSettings (*this, id::lfoSuffixes, &BrimvaleAudioProcessor::makeLfoParameterId, firstIndex, secondIndex);
}

void BrimvaleAudioProcessor::swapWanders (int firstIndex, int secondIndex)
{
    if (! areDistinctGenerators (firstIndex, secondIndex))
        return;

    beginUndoTransaction (UndoTransactionNames::swapWanders (firstIndex, secondIndex));
    swapGeneratorSettings (*this, id::wanderSuffixes, &BrimvaleAudioProcessor::makeWanderParameterId, firstIndex, secondIndex);
}

//==============================================================================
void BrimvaleAudioProcessor::enableMatrixRow (int rowIndex)
{
    if (! isValidIndex (rowIndex, numMatrixRows))
        return;

    // No transaction of its own: the change belongs to the source or destination edit that
    // caused it, whose transaction is the one open now.
    setParameterPlainValue (matrixId (rowIndex, id::matrixEnabled), 1.0f);
}

void BrimvaleAudioProcessor::assignMatrixSource (int rowIndex, int sourceNumber)
{
    // Source numbers start at 1 while rows start at 0: applyModulationMatrix reads source number 3
    // from modulationSourceValues[2]. A number of 0 is refused, so this call cannot empty a row.
    if (! isValidIndex (rowIndex, numMatrixRows) || sourceNumber < 1 || sourceNumber > numSources)
        return;

    beginUndoTransaction (UndoTransactionNames::assignMatrixSource);
    setParameterPlainValue (matrixId (rowIndex, id::matrixSource), (float) sourceNumber);
    setParameterPlainValue (matrixId (rowIndex, id::matrixEnabled), 1.0f);
}

void BrimvaleAudioProcessor::clearMatrixRow (int rowIndex)
{
    if (! isValidIndex (rowIndex, numMatrixRows))
        return;

    beginUndoTransaction (UndoTransactionNames::clearMatrixRow (rowIndex));
    // Disabling comes first because applyModulationMatrix tests this value before it reads the
    // row's other settings.
    setParameterPlainValue (matrixId (rowIndex, id::matrixEnabled), 0.0f);
    setParameterPlainValue (matrixId (rowIndex, id::matrixSource), (float) ModulationSource::off);
    setParameterPlainValue (matrixId (rowIndex, id::matrixDestination), (float) ModulationDestination::off);
    // The zero depth stays for the row's next use: assignMatrixSource sets neither destination nor
    // depth, so the row adds nothing until both are set.
    setParameterPlainValue (matrixId (rowIndex, id::matrixDepth), 0.0f);
}
