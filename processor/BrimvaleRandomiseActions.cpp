/*
 * Rewrites groups of parameters at random or, for scrambleMatrixRoutes, re-pairs the values
 * already there. An action usually opens an undo transaction, reads the current switches and
 * routes through the pointers that cacheParameterPointers filled, draws from actionRandom and
 * writes through the plain or normalised setter. randomiseAll chains several actions and uses
 * compoundActionInProgress to hold back their own transactions. Since the generator is shared
 * state, adding, removing or moving a draw changes the results of everything that follows it.
 */
#include "BrimvaleAudioProcessor.h"
#include "UndoTransactionNames.h"

#include <algorithm>
#include <numeric>

// The randomise actions draw only from actionRandom, in a fixed order, so the same actions on a
// new processor always give the same patch. Every draw is taken even when its parameter is
// missing, and always before the setter looks the parameter up, so the sequence never shifts.

namespace
{
namespace id = ParameterIds;

// Together with the next constant this marks an inclusive run of enum values, so a performance
// source added to ModulationSource has to fall between them to be recognised.
constexpr int firstPerformanceSource = (int) ModulationSource::modWheel;
constexpr int lastPerformanceSource = (int) ModulationSource::inputEnvelope;
// Must not exceed numMatrixRows, because it is used as an iterator offset into a list of that many
// rows.
constexpr int numRowsChosenFromEmptyMatrix = 6;

// A missing parameter reads as 0, which the helpers below turn into a switch that is off or a
// choice of index 0.
float readRaw (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load() : 0.0f;
}

bool isOn (const std::atomic<float>* value) noexcept { return readRaw (value) > 0.5f; }

int readChoice (const std::atomic<float>* value) noexcept { return (int) readRaw (value); }

// Keeps the pool free of duplicates. A source used by three rows would otherwise be three times as
// likely to be drawn as an extra.
void appendIfMissing (std::vector<int>& list, int value)
{
    if (std::find (list.begin(), list.end(), value) == list.end())
        list.push_back (value);
}

bool isPerformanceSource (int source) noexcept
{
    return source >= firstPerformanceSource && source <= lastPerformanceSource;
}

// The matrix actions pick sources from the eight generators, plus any performance source the
// patch already uses: randomising should not route a controller the user never set up.
std::vector<int> makeGeneratorSourcePool()
{
    // Fills the pool with consecutive values from lfo1, so the Wander sources must directly follow
    // the LFOs in the enum. With four of each it holds 1 to 8.
    std::vector<int> pool ((size_t) (2 * BrimvaleAudioProcessor::numGenerators));
    std::iota (pool.begin(), pool.end(), (int) ModulationSource::lfo1);
    return pool;
}

template <typename Value>
void fisherYatesShuffle (std::vector<Value>& values, juce::Random& random)
{
    // Each step swaps position i with one from 0 to i, itself included, which makes all orders
    // equally likely: three values use nextInt(3) and nextInt(2), for 6 outcomes. The size is cast
    // before the subtraction, so an empty list starts at -1 and ends at once. Lists of zero or one
    // value use no draws.
    for (int i = (int) values.size() - 1; i >= 1; --i)
    {
        const int j = random.nextInt (i + 1);
        std::swap (values[(size_t) i], values[(size_t) j]);
    }
}

// Turns a slot constant into a full ID through the same suffix tables the cached pointers use, so
// a slot read and a slot written refer to the same parameter.
juce::String lfoId (int index, int slot) { return BrimvaleAudioProcessor::makeLfoParameterId (index, id::lfoSuffixes[(size_t) slot]); }
juce::String wanderId (int index, int slot) { return BrimvaleAudioProcessor::makeWanderParameterId (index, id::wanderSuffixes[(size_t) slot]); }
juce::String matrixId (int row, int slot) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, id::matrixSuffixes[(size_t) slot]); }
} // namespace

//==============================================================================
void BrimvaleAudioProcessor::setRandomPlainValue (const juce::String& parameterId, float low, float high)
{
    // The draw lies from 0 up to but not including 1 and is spread evenly over the plain range:
    // for -72 to 72, a draw of 0.75 gives 36.
    const float u = actionRandom.nextFloat();
    setParameterPlainValue (parameterId, low + (high - low) * u);
}

void BrimvaleAudioProcessor::setRandomNormalisedValue (const juce::String& parameterId, float low, float high)
{
    // Here low and high are positions from 0 to 1, so the spread is even along the control's
    // travel. On a skewed frequency range this favours low values far more than a plain draw
    // would.
    const float u = actionRandom.nextFloat();
    setParameterNormalisedValue (parameterId, low + (high - low) * u);
}

// Two overloads let row, source and destination indices and float depths share one shuffle and one
// generator.
void BrimvaleAudioProcessor::shuffleIndices (std::vector<int>& values) { fisherYatesShuffle (values, actionRandom); }

void BrimvaleAudioProcessor::shuffleIndices (std::vector<float>& values) { fisherYatesShuffle (values, actionRandom); }

//==============================================================================
void BrimvaleAudioProcessor::randomiseEffectParameters()
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::randomiseEffectParameters);

    // The upper bound of nextInt is exclusive, so the list size gives every valid index and none
    // past the end: 11 names give 0 to 10.
    const int numEffectWaveforms = getEffectWaveformNames().size();

    // Frequencies stay away from the extremes of their skewed ranges, feedback and drive away
    // from the loud end, and width, mix and depth never drop to nothing.
    setRandomNormalisedValue (id::ringFrequency, 0.18f, 0.95f);
    setRandomPlainValue (id::ringFine, -100.0f, 100.0f);
    setRandomPlainValue (id::ringPhase, 0.0f, 360.0f);
    setRandomPlainValue (id::ringStereoPhase, -180.0f, 180.0f);
    setRandomPlainValue (id::ringFeedback, -72.0f, 72.0f);
    setRandomPlainValue (id::ringShape, 0.0f, 100.0f);
    setRandomPlainValue (id::ringDrive, 0.0f, 3.0f);
    setRandomPlainValue (id::ringSpread, 0.0f, 100.0f);
    setRandomPlainValue (id::ringWidth, 20.0f, 200.0f);
    setRandomPlainValue (id::ringMix, 20.0f, 100.0f);
    setParameterPlainValue (id::ringWave, (float) actionRandom.nextInt (numEffectWaveforms));

    // The upper limit of 0.88 is a position, not a frequency: with the layout's centre of 5 on a
    // range up to 20000 it comes to about 4324.
    setRandomNormalisedValue (id::amFrequency, 0.1f, 0.88f);
    setRandomPlainValue (id::amDepth, 10.0f, 100.0f);
    setRandomPlainValue (id::amPhase, 0.0f, 360.0f);
    setRandomPlainValue (id::amStereoPhase, -180.0f, 180.0f);
    setRandomPlainValue (id::amBias, -85.0f, 85.0f);
    setRandomPlainValue (id::amShape, 0.0f, 100.0f);
    setRandomPlainValue (id::amDrive, 0.0f, 3.0f);
    setRandomPlainValue (id::amSpread, 0.0f, 100.0f);
    setRandomPlainValue (id::amWidth, 20.0f, 200.0f);
    setRandomPlainValue (id::amMix, 20.0f, 100.0f);
    setParameterPlainValue (id::amWave, (float) actionRandom.nextInt (numEffectWaveforms));
}

void BrimvaleAudioProcessor::randomiseAll()
{
    // Covers the ring and AM settings, their order, the LFOs and the matrix. The Wander settings,
    // the master controls and the limiter keep their values.
    beginUndoTransaction (UndoTransactionNames::randomiseAll);

    // The inner actions then open no transactions of their own, so this is one undo step.
    compoundActionInProgress = true;

    randomiseEffectParameters();
    setParameterPlainValue (id::effectOrder, actionRandom.nextBool() ? (float) EffectOrder::amThenRing
                                                                     : (float) EffectOrder::ringThenAm);
    randomiseLfos();
    randomiseMatrixAssignments();

    // Must be cleared on the way out, or actions run later on their own would open no undo
    // transaction.
    compoundActionInProgress = false;
}

void BrimvaleAudioProcessor::randomiseLfos()
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::randomiseLfos);

    const int numWaveforms = getLfoWaveformNames().size();
    const int numDivisions = getLfoDivisionNames().size();

    // An LFO uses six draws whether it is synced or not, since both timing branches take exactly
    // one. One LFO's sync setting therefore does not move the draws of the next.
    for (int n = 0; n < numGenerators; ++n)
    {
        // Only the timing control that is in use changes; Sync itself is the user's choice.
        const bool synced = isOn (lfoParameterValues[n][id::lfoSync]);

        setParameterPlainValue (lfoId (n, id::lfoWave), (float) actionRandom.nextInt (numWaveforms));

        if (synced)
            setParameterPlainValue (lfoId (n, id::lfoDivision), (float) actionRandom.nextInt (numDivisions));
        else
            setRandomNormalisedValue (lfoId (n, id::lfoRate), 0.0f, 1.0f);

        setRandomPlainValue (lfoId (n, id::lfoPhase), 0.0f, 360.0f);
        // The fade range is skewed to put 1 at mid-travel, so the limit of 0.65 comes to about 2.4
        // out of 10 and long fades do not occur.
        setRandomNormalisedValue (lfoId (n, id::lfoFade), 0.0f, 0.65f);
        setRandomPlainValue (lfoId (n, id::lfoOffset), -65.0f, 65.0f);
        setParameterPlainValue (lfoId (n, id::lfoRetrigger), actionRandom.nextBool() ? 1.0f : 0.0f);
    }
}

// Changes only timing; waveform, phase, fade and offset stay. With includeSyncMode an LFO takes
// two draws instead of one, so the two variants give different results from the same generator
// state.
void BrimvaleAudioProcessor::randomiseLfoTiming (bool includeSyncMode)
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::randomiseLfoTiming (includeSyncMode));

    const int numDivisions = getLfoDivisionNames().size();

    for (int n = 0; n < numGenerators; ++n)
    {
        bool synced;

        if (includeSyncMode)
        {
            // The drawn value is used directly for the branch below, so the choice between
            // division and rate does not depend on reading the parameter back.
            synced = actionRandom.nextBool();
            setParameterPlainValue (lfoId (n, id::lfoSync), synced ? 1.0f : 0.0f);
        }
        else
        {
            synced = isOn (lfoParameterValues[n][id::lfoSync]);
        }

        // The timing control that is not in use keeps its value, so switching Sync by hand brings
        // back the earlier setting.
        if (synced)
            setParameterPlainValue (lfoId (n, id::lfoDivision), (float) actionRandom.nextInt (numDivisions));
        else
            setRandomNormalisedValue (lfoId (n, id::lfoRate), 0.0f, 1.0f);
    }
}

void BrimvaleAudioProcessor::randomiseWanderTiming (bool includeSyncMode)
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::randomiseWanderTiming (includeSyncMode));

    // Wander has its own, longer list of 21 divisions; the LFO count of 16 would leave the longest
    // periods out of reach.
    const int numDivisions = getWanderDivisionNames().size();

    for (int n = 0; n < numGenerators; ++n)
    {
        bool synced;

        if (includeSyncMode)
        {
            synced = actionRandom.nextBool();
            setParameterPlainValue (wanderId (n, id::wanderSync), synced ? 1.0f : 0.0f);
        }
        else
        {
            synced = isOn (wanderParameterValues[n][id::wanderSync]);
        }

        if (synced)
            setParameterPlainValue (wanderId (n, id::wanderDivision), (float) actionRandom.nextInt (numDivisions));
        else
            setRandomNormalisedValue (wanderId (n, id::wanderRate), 0.0f, 1.0f);
    }
}

// A negative index means all LFOs. It changes less than randomiseLfos does: waveform and timing
// only, leaving phase, fade, offset and retrigger alone.
void BrimvaleAudioProcessor::randomiseLfo (int lfoIndex)
{
    const bool all = lfoIndex < 0;
    beginUndoTransaction (all ? juce::String (UndoTransactionNames::randomiseAllLfos)
                              : UndoTransactionNames::randomiseLfo (lfoIndex));

    // An index past the end is limited to the last LFO, so with four of them 7 selects index 3 and
    // the arrays are not read out of bounds.
    const int first = all ? 0 : juce::jmin (lfoIndex, numGenerators - 1);
    const int last = all ? numGenerators - 1 : first;
    const int numWaveforms = getLfoWaveformNames().size();
    const int numDivisions = getLfoDivisionNames().size();

    for (int n = first; n <= last; ++n)
    {
        setParameterPlainValue (lfoId (n, id::lfoWave), (float) actionRandom.nextInt (numWaveforms));

        if (isOn (lfoParameterValues[n][id::lfoSync]))
            setParameterPlainValue (lfoId (n, id::lfoDivision), (float) actionRandom.nextInt (numDivisions));
        else
            setRandomNormalisedValue (lfoId (n, id::lfoRate), 0.0f, 1.0f);
    }
}

// Follows the same index rules as randomiseLfo. A Wander has no waveform choice, so one draw per
// generator sets its division or its rate.
void BrimvaleAudioProcessor::randomiseWander (int wanderIndex)
{
    const bool all = wanderIndex < 0;
    beginUndoTransaction (all ? juce::String (UndoTransactionNames::randomiseAllWanders)
                              : UndoTransactionNames::randomiseWander (wanderIndex));

    const int first = all ? 0 : juce::jmin (wanderIndex, numGenerators - 1);
    const int last = all ? numGenerators - 1 : first;
    const int numDivisions = getWanderDivisionNames().size();

    for (int n = first; n <= last; ++n)
    {
        if (isOn (wanderParameterValues[n][id::wanderSync]))
            setParameterPlainValue (wanderId (n, id::wanderDivision), (float) actionRandom.nextInt (numDivisions));
        else
            setRandomNormalisedValue (wanderId (n, id::wanderRate), 0.0f, 1.0f);
    }
}

//==============================================================================
void BrimvaleAudioProcessor::randomiseMatrixAssignments()
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::randomiseMatrixAssignments);

    // The pool is completed from all rows before any row is rewritten. Drawing while scanning
    // would let an early row miss a performance source that only a later row uses.
    auto pool = makeGeneratorSourcePool();
    std::vector<int> chosenRows;

    for (int row = 0; row < numMatrixRows; ++row)
    {
        const auto* values = matrixParameterValues[row];
        const int source = readChoice (values[id::matrixSource]);

        // Only complete, enabled routes are replaced; a row that is switched off or lacks a source
        // or destination is left as it is.
        if (isOn (values[id::matrixEnabled]) && source > 0 && readChoice (values[id::matrixDestination]) > 0)
        {
            chosenRows.push_back (row);

            if (isPerformanceSource (source))
                appendIfMissing (pool, source);
        }
    }

    // An empty matrix gets a handful of routes on random rows instead of nothing.
    if (chosenRows.empty())
    {
        // Shuffling the full list and taking its front gives distinct rows, which separate random
        // row numbers would not guarantee. It also uses extra draws, one fewer than the number of
        // rows.
        std::vector<int> allRows ((size_t) numMatrixRows);
        std::iota (allRows.begin(), allRows.end(), 0);
        shuffleIndices (allRows);
        chosenRows.assign (allRows.begin(), allRows.begin() + numRowsChosenFromEmptyMatrix);
    }

    for (const int row : chosenRows)
    {
        // The pool starts with the generators and only grows, so the bound passed to nextInt is
        // always above zero.
        const int source = pool[(size_t) actionRandom.nextInt ((int) pool.size())];
        // Adding 1 skips the "Off" entry, giving 1 to numDestinations.
        const int destination = actionRandom.nextInt (numDestinations) + 1;
        // Gives at least 12 and less than 95, so a new route is audible in strength but short of
        // full depth: a draw of 0.5 gives 53.5, and the sign is drawn separately.
        const float magnitude = 83.0f * actionRandom.nextFloat() + 12.0f;
        const bool positive = actionRandom.nextBool();

        setParameterPlainValue (matrixId (row, id::matrixSource), (float) source);
        setParameterPlainValue (matrixId (row, id::matrixDestination), (float) destination);
        setParameterPlainValue (matrixId (row, id::matrixDepth), positive ? magnitude : -magnitude);
        // Switched on last, so a row that was off already has its new source, destination and
        // depth when it becomes active.
        setParameterPlainValue (matrixId (row, id::matrixEnabled), 1.0f);
    }
}

// Rebuilds the whole matrix as a block of active rows from the top and clears the rest, where
// randomiseMatrixAssignments keeps the rows that are in use.
void BrimvaleAudioProcessor::randomiseMatrixContiguous()
{
    beginUndoTransaction (UndoTransactionNames::randomiseMatrixContiguous);

    // Unlike the assignments, any row's performance source counts here, enabled or not.
    auto pool = makeGeneratorSourcePool();

    for (int row = 0; row < numMatrixRows; ++row)
    {
        const int source = readChoice (matrixParameterValues[row][id::matrixSource]);

        if (isPerformanceSource (source))
            appendIfMissing (pool, source);
    }

    // Gives 1 to numMatrixRows, so at least one route results. A filled row takes four draws and a
    // cleared row none, so a count of 3 uses 12 more draws.
    const int count = actionRandom.nextInt (numMatrixRows) + 1;

    for (int row = 0; row < numMatrixRows; ++row)
    {
        if (row < count)
        {
            const int source = pool[(size_t) actionRandom.nextInt ((int) pool.size())];
            const int destination = actionRandom.nextInt (numDestinations) + 1;
            const float magnitude = 83.0f * actionRandom.nextFloat() + 12.0f;

            setParameterPlainValue (matrixId (row, id::matrixSource), (float) source);
            setParameterPlainValue (matrixId (row, id::matrixDestination), (float) destination);

            const bool positive = actionRandom.nextBool();
            setParameterPlainValue (matrixId (row, id::matrixDepth), positive ? magnitude : -magnitude);
            setParameterPlainValue (matrixId (row, id::matrixEnabled), 1.0f);
        }
        else
        {
            // The reverse of the filling order: the row is switched off before its route is taken
            // apart. It ends with the same values the layout gives a new row.
            setParameterPlainValue (matrixId (row, id::matrixEnabled), 0.0f);
            setParameterPlainValue (matrixId (row, id::matrixSource), (float) ModulationSource::off);
            setParameterPlainValue (matrixId (row, id::matrixDestination), (float) ModulationDestination::off);
            setParameterPlainValue (matrixId (row, id::matrixDepth), 0.0f);
        }
    }
}

void BrimvaleAudioProcessor::scrambleMatrixRoutes()
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::scrambleMatrixRoutes);

    // Parallel lists: entry j of each describes the same route until the shuffles below. The rows
    // are not shuffled, so the same rows stay in use.
    std::vector<int> rows, sources, destinations;
    std::vector<float> depths;

    for (int row = 0; row < numMatrixRows; ++row)
    {
        const auto* values = matrixParameterValues[row];
        const int source = readChoice (values[id::matrixSource]);
        const int destination = readChoice (values[id::matrixDestination]);

        if (isOn (values[id::matrixEnabled]) && source > 0 && destination > 0)
        {
            rows.push_back (row);
            sources.push_back (source);
            destinations.push_back (destination);
            depths.push_back (readRaw (values[id::matrixDepth]));
        }
    }

    // With fewer than two routes there is nothing to exchange, and returning here leaves the
    // random sequence where it was.
    if (rows.size() < 2)
        return;

    // Three independent shuffles: the same sources, destinations and depths, paired anew.
    shuffleIndices (sources);
    shuffleIndices (destinations);
    // Depths move with their sign, so 40 and -25 may change places but keep their polarity. As
    // chance decides, the original pairing can also come up again.
    shuffleIndices (depths);

    // The enabled switches are not written, because the rows collected above were all on already.
    for (size_t j = 0; j < rows.size(); ++j)
    {
        setParameterPlainValue (matrixId (rows[j], id::matrixSource), (float) sources[j]);
        setParameterPlainValue (matrixId (rows[j], id::matrixDestination), (float) destinations[j]);
        setParameterPlainValue (matrixId (rows[j], id::matrixDepth), depths[j]);
    }
}
