/*
 * Checks that processing audio blocks requests no heap memory once the processor is prepared. The
 * C allocation functions are replaced by wrappers that bump a shared counter and forward to glibc,
 * and operator new goes through malloc, so C++ allocations are counted there once. An
 * AllocationCounter opens the counting window for its lifetime. The fixture prepares a heavily
 * patched processor, and runBlock builds its input before opening that window around the process
 * call.
 */
#include "BrimvaleAudioProcessor.h"
#include "ProcessorTestHelpers.h"
#include "TestPatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// This executable replaces the C allocation functions (which the framework's HeapBlock uses
// directly) and the global operator new/delete, so that the audio path can be proven
// allocation-free: while a test counts, every heap allocation on any thread is counted.

extern "C"
{
// glibc's own entry points, declared by hand. The wrappers must call these, since calling malloc
// from its replacement would recurse without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Both have constant initialisers, so they are valid even for allocations made before main, during
// static construction.
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

// Runs inside malloc, so it must not allocate. Relaxed order is enough for a plain tally.
inline void countAllocation()
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Counters must not overlap: they share one tally, so a second one would reset it and its
// destructor would end counting for the first.
struct AllocationCounter
{
    AllocationCounter() { allocations = 0; counting = true; }
    ~AllocationCounter() { counting = false; }
    long count() const { return allocations.load(); }
};
} // namespace

extern "C"
{
void* malloc (std::size_t size) { countAllocation(); return __libc_malloc (size); }
void* calloc (std::size_t count, std::size_t size) { countAllocation(); return __libc_calloc (count, size); }
// Counts even when the block could be resized in place, since a realloc call may allocate.
void* realloc (void* p, std::size_t size) { countAllocation(); return __libc_realloc (p, size); }
void* memalign (std::size_t alignment, std::size_t size) { countAllocation(); return __libc_memalign (alignment, size); }
void* aligned_alloc (std::size_t alignment, std::size_t size) { countAllocation(); return __libc_memalign (alignment, size); }
int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
// Passed through uncounted; the tally covers requests for memory only.
void free (void* p) { __libc_free (p); }
}

namespace
{
void* allocate (std::size_t size)
{
    // operator new must return a non-null pointer even for size 0, while malloc (0) may return
    // null, so one byte is requested instead.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
// Memory from the operators above comes from malloc, so it has to go back through free; the sized
// forms can ignore the size.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
using ProcessorTestHelpers::FakePlayHead;

struct RealtimeFixture : ::testing::Test
{
    static constexpr int preparedBlockSize = 512;

    BrimvaleAudioProcessor processor;
    FakePlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, preparedBlockSize };
    juce::MidiBuffer midi;

    void SetUp() override
    {
        TestPatches::applyHeavyPatch (processor);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, preparedBlockSize);
        midi.ensureSize (4096);
    }

    // Everything a block needs is made before counting starts; the counted part is what a host's audio thread runs.
    void runBlock (int blockIndex, int numSamples, bool bypassed)
    {
        playHead.set (true, blockIndex * 0.25, 128.0);
        // The last argument avoids reallocation, so shorter blocks reuse the memory of the
        // prepared size.
        buffer.setSize (2, numSamples, false, false, true);
        ProcessorTestHelpers::fillSine (buffer, 1000.0, 48000.0, 0.8f, (int64_t) blockIndex * preparedBlockSize);
        midi.clear();
        // An empty block still passes a length of 1 here, so the helper never gets a zero length.
        TestPatches::addPerformanceMidi (midi, blockIndex, juce::jmax (1, numSamples));

        AllocationCounter counter;
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        // The count is read before a failure message is built, so the message's own allocations do
        // not alter the result.
        EXPECT_EQ (counter.count(), 0) << "block " << blockIndex << " of " << numSamples << " samples";
    }
};
} // namespace

TEST_F (RealtimeFixture, ProcessBlockAllocatesNothingUpToThePreparedSize)
{
    // Covers the full size, single-sample, odd and empty blocks, then a return to full size; 20
    // rounds make 200 consecutive blocks.
    const int sizes[] = { 512, 1, 16, 17, 40, 100, 256, 511, 0, 512 };
    int blockIndex = 0;

    for (int round = 0; round < 20; ++round)
        for (int size : sizes)
            runBlock (blockIndex++, size, false);

    EXPECT_TRUE (ProcessorTestHelpers::allFinite (buffer));
}

TEST_F (RealtimeFixture, BypassedBlocksAllocateNothing)
{
    for (int block = 0; block < 50; ++block)
        runBlock (block, block % 2 == 0 ? 512 : 77, true);
}

TEST_F (RealtimeFixture, ABlockLargerThanPreparedGrowsTheDryBufferOnceOnly)
{
    runBlock (0, 512, false);

    // Four times the prepared size, and created before counting so that its own memory is not
    // included.
    juce::AudioBuffer<float> large (2, 2048);
    large.clear();

    long firstGrowth = 0;
    {
        AllocationCounter counter;
        processor.processBlock (large, midi);
        firstGrowth = counter.count();
    }
    // Together the two checks demand exactly one allocation; they are split so that a failure says
    // which way it went.
    EXPECT_GE (firstGrowth, 1) << "the dry buffer has to grow for a block larger than prepared";
    EXPECT_LE (firstGrowth, 1) << "only the dry buffer may allocate";

    for (int block = 0; block < 10; ++block)
    {
        AllocationCounter counter;
        processor.processBlock (large, midi);
        EXPECT_EQ (counter.count(), 0) << "the grown buffer is kept";
    }

    // Going back to the prepared size after the growth must not allocate either.
    runBlock (1, 512, false);
}
