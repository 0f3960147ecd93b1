#include "PlayingEditor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

// The editor at its default size, 1200 x 620: a full software-rendered paint of the MAIN and the
// MATRIX page, one timer tick with nothing changing and one during playback with modulation,
// and the message thread's share of a core while an open editor follows a playing processor.
// Run on a display: tests/support/with_display.sh build/release/bench/BrimvaleEditorBenchmarks

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

/** An open editor on the given page (MAIN for a negative sub-page) whose displays have filled up. */
struct OpenEditor : PlayingEditor
{
    explicit OpenEditor (int subPage = -1)
    {
        showPage (subPage);
        fillDisplays();
    }
};

/** Runs the message loop the way a host does, sleeping until something is due, for about the
    given time. (The tests' pumpMessages polls every millisecond, which would be measured too.) */
void runMessageLoop (int milliseconds)
{
    bool done = false;
    juce::Timer::callAfterDelay (milliseconds, [&done] { done = true; });

    while (! done)
        juce::dispatchNextMessageOnSystemQueue (false);
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

void fullPaint (benchmark::State& state, int subPage)
{
    OpenEditor open (subPage);
    juce::Image image (juce::Image::ARGB, Editor::defaultWidth, Editor::defaultHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        open.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void BM_FullPaintMain (benchmark::State& state) { fullPaint (state, -1); }
void BM_FullPaintMatrix (benchmark::State& state) { fullPaint (state, 2); }

/** What the window repaints after an idle tick on MAIN: the editor under the two stage displays. */
void BM_PaintIdleTickAreas (benchmark::State& state)
{
    OpenEditor open;
    juce::Image image (juce::Image::ARGB, Editor::defaultWidth, Editor::defaultHeight, true, juce::SoftwareImageType());
    juce::RectangleList<int> areas;
    areas.add (Access::ringWaveDisplay (*open.editor).getBounds());
    areas.add (Access::amWaveDisplay (*open.editor).getBounds());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.getInternalContext().clipToRectangleList (areas);
        open.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void BM_TimerTickIdle (benchmark::State& state)
{
    OpenEditor open;

    for (auto _ : state)
        Access::timerTick (*open.editor);
}

void BM_TimerTickPlaying (benchmark::State& state)
{
    OpenEditor open;

    for (auto _ : state)
    {
        state.PauseTiming();
        open.player.play (Editor::timerIntervalMs);
        state.ResumeTiming();
        Access::timerTick (*open.editor);
    }
}

/** An editor on screen for three seconds while an audio thread plays in real time (or stays
    silent): the message thread's CPU time (timer, painting, handing the pictures to the display)
    per second of wall time. */
void BM_OpenEditorDuringPlayback (benchmark::State& state)
{
    for (auto _ : state)
    {
        OpenEditor open ((int) state.range (0));
        const bool playing = state.range (1) != 0;
        EditorTestHarness::MouseDriver onScreen (*open.editor);
        std::atomic<bool> stop { false };

        std::thread audio ([&]
        {
            // One block at a time, at the pace a device would ask for them.
            const auto blockTime = std::chrono::microseconds ((int) (1.0e6 * EditorPlayback::blockSize / EditorPlayback::sampleRate));
            auto next = std::chrono::steady_clock::now();

            while (! stop.load())
            {
                if (playing)
                    open.player.play (1000.0 * EditorPlayback::blockSize / EditorPlayback::sampleRate);
                next += blockTime;
                std::this_thread::sleep_until (next);
            }
        });

        runMessageLoop (500); // settle: first paints, font caches
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = threadCpuSeconds();
        runMessageLoop (3000);
        const auto cpu = threadCpuSeconds() - cpuStart;
        const auto wall = 0.001 * (juce::Time::getMillisecondCounterHiRes() - wallStart);

        stop = true;
        audio.join();
        state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
    }
}
} // namespace

BENCHMARK (BM_FullPaintMain)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FullPaintMatrix)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PaintIdleTickAreas)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TimerTickIdle)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TimerTickPlaying)->Unit (benchmark::kMicrosecond);
// Page (-1 MAIN, 0 LFOs, 2 MATRIX), and whether audio plays.
BENCHMARK (BM_OpenEditorDuringPlayback)->Args ({ -1, 1 })->Args ({ 0, 1 })->Args ({ 2, 1 })->Args ({ -1, 0 })
    ->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
