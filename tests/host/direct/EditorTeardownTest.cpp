#include "ChildProcess.h"
#include "OpenEditor.h"
#include "PluginInstance.h"
#include "RecordingRunLoop.h"
#include "TestHostApplication.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// The built bundle closed by a host that talks to it through the VST3 interfaces alone: the view
// is detached from its frame (in either order), released, the plug-in deleted and then the run
// loop the frame handed out. Each scenario runs in a process of its own, so a crash or a hang in
// the teardown ends the scenario with a report, and every scenario meets a freshly loaded module.

// Beside the enumeration, in the global namespace, where the test framework looks for it.
static void PrintTo (DetachOrder order, std::ostream* stream)
{
    *stream << (order == DetachOrder::frameFirst ? "setFrame (nullptr), then removed()" : "removed(), then setFrame (nullptr)");
}

namespace
{
constexpr auto scenarioTimeout = std::chrono::seconds (30);
constexpr auto hostLoopTurn = std::chrono::milliseconds (100);

enum class Layout
{
    oneInstance,
    oneInstanceRunLoopGoneFirst,          // the run loop is destroyed before the view is released
    twoInstancesEditorClosedFirst,        // the instance with the editor goes first, then the other
    twoInstancesEditorClosedLast,
    twoEditorsOnOneRunLoop,               // two views whose frames hand out the same run loop
    twoEditorsOnOneRunLoopFirstNotRemoved // the first view is released while still attached
};

const char* const layoutNames[] = { "OneInstance", "OneInstanceRunLoopGoneFirst", "TwoInstancesEditorClosedFirst",
                                    "TwoInstancesEditorClosedLast", "TwoEditorsOnOneRunLoop",
                                    "TwoEditorsOnOneRunLoopFirstNotRemoved" };

void PrintTo (Layout layout, std::ostream* stream)
{
    *stream << layoutNames[(int) layout];
}

/** Once a view is detached its frame may go, and with it the run loop the view found there. */
void detachExpectingNothingLeft (OpenEditor& editor, DetachOrder order, RecordingRunLoop& runLoop, ChildReport& report)
{
    editor.detach (order);

    if (const auto handlers = runLoop.getEventHandlerCount(); handlers != 0)
        report.fail (std::to_string (handlers) + " event handler(s) still registered with the run loop after the host detached the view");

    runLoop.pump (hostLoopTurn);
}

void expectServed (const RecordingRunLoop& runLoop, const char* when, ChildReport& report)
{
    if (runLoop.getEventHandlerCount() == 0)
        report.fail (std::string ("no event handler registered with the run loop ") + when);
}

struct Host
{
    explicit Host (ChildReport& reportIn)
        : report (reportIn)
    {
        report.step ("loading the bundle");
        module.emplace (BRIMVALE_VST3_BINARY);
    }

    std::unique_ptr<PluginInstance> createInstance()
    {
        report.step ("creating an instance");
        return std::make_unique<PluginInstance> (module->getFactory(), application);
    }

    void deleteInstance (std::unique_ptr<PluginInstance>& instance)
    {
        report.step ("deleting an instance");
        instance.reset();
    }

    void destroyRunLoop (RecordingRunLoop& runLoop)
    {
        report.step ("destroying the run loop");
        runLoop.destroy();
    }

    void leaveModule()
    {
        report.step ("leaving the module");
        module.reset();
    }

    ChildReport& report;
    TestHostApplication application;
    std::optional<Vst3Module> module;
};

// The run loops are declared before the host, so that their memory outlives the module and a late
// call is reported rather than undefined.

void oneInstance (DetachOrder order, bool runLoopGoesFirst, ChildReport& report)
{
    RecordingRunLoop runLoop ([&report] (const std::string& failure) { report.fail (failure); });
    Host host (report);

    auto plugin = host.createInstance();
    auto editor = std::make_unique<OpenEditor> (*plugin, runLoop, report);
    expectServed (runLoop, "while the editor is open", report);

    detachExpectingNothingLeft (*editor, order, runLoop, report);

    if (runLoopGoesFirst)
        host.destroyRunLoop (runLoop);

    editor.reset();
    host.deleteInstance (plugin);

    if (! runLoopGoesFirst)
        host.destroyRunLoop (runLoop);

    host.leaveModule();
}

void twoInstancesOneEditor (DetachOrder order, bool editorInstanceFirst, ChildReport& report)
{
    RecordingRunLoop runLoop ([&report] (const std::string& failure) { report.fail (failure); });
    Host host (report);

    auto withEditor = host.createInstance();
    auto withoutEditor = host.createInstance();
    auto editor = std::make_unique<OpenEditor> (*withEditor, runLoop, report);
    expectServed (runLoop, "while the editor is open", report);

    if (! editorInstanceFirst)
    {
        host.deleteInstance (withoutEditor);
        runLoop.pump (hostLoopTurn);
        expectServed (runLoop, "while the editor is open after the other instance went", report);
    }

    detachExpectingNothingLeft (*editor, order, runLoop, report);
    editor.reset();
    host.deleteInstance (withEditor);
    host.destroyRunLoop (runLoop);

    if (editorInstanceFirst)
        host.deleteInstance (withoutEditor);

    host.leaveModule();
}

void twoEditorsOnOneRunLoop (DetachOrder order, bool firstDetached, ChildReport& report)
{
    RecordingRunLoop runLoop ([&report] (const std::string& failure) { report.fail (failure); });
    Host host (report);

    auto first = host.createInstance();
    auto second = host.createInstance();
    auto firstEditor = std::make_unique<OpenEditor> (*first, runLoop, report);
    auto secondEditor = std::make_unique<OpenEditor> (*second, runLoop, report);

    if (firstDetached)
    {
        firstEditor->detach (order);
        runLoop.pump (hostLoopTurn);
        expectServed (runLoop, "while the second editor is still open", report);
    }

    firstEditor.reset();
    host.deleteInstance (first);
    runLoop.pump (hostLoopTurn);
    expectServed (runLoop, "while the second editor is still open", report);

    detachExpectingNothingLeft (*secondEditor, order, runLoop, report);
    secondEditor.reset();
    host.deleteInstance (second);
    host.destroyRunLoop (runLoop);
    host.leaveModule();
}

void runScenario (Layout layout, DetachOrder order, ChildReport& report)
{
    switch (layout)
    {
        case Layout::oneInstance:                           oneInstance (order, false, report); break;
        case Layout::oneInstanceRunLoopGoneFirst:           oneInstance (order, true, report); break;
        case Layout::twoInstancesEditorClosedFirst:         twoInstancesOneEditor (order, true, report); break;
        case Layout::twoInstancesEditorClosedLast:          twoInstancesOneEditor (order, false, report); break;
        case Layout::twoEditorsOnOneRunLoop:                twoEditorsOnOneRunLoop (order, true, report); break;
        case Layout::twoEditorsOnOneRunLoopFirstNotRemoved: twoEditorsOnOneRunLoop (order, false, report); break;
    }
}

using TeardownCase = std::tuple<Layout, DetachOrder>;

std::string caseName (const testing::TestParamInfo<TeardownCase>& info)
{
    const auto order = std::get<1> (info.param) == DetachOrder::frameFirst ? "_FrameClearedFirst" : "_RemovedFirst";
    return std::string (layoutNames[(int) std::get<0> (info.param)]) + order;
}

class EditorTeardown : public testing::TestWithParam<TeardownCase>
{
};
} // namespace

// Every event handler the plug-in registered is gone from the run loop once its view is detached,
// an editor still open keeps its registration, the destroyed run loop finds nothing registered or
// referenced and is not called again, and the whole teardown ends in time.
TEST_P (EditorTeardown, LeavesNothingOnTheHostsRunLoop)
{
    const auto [layout, order] = GetParam();
    const auto outcome = runInChildProcess ([layout = layout, order = order] (ChildReport& report) { runScenario (layout, order, report); },
                                            scenarioTimeout);

    EXPECT_TRUE (outcome.passed()) << outcome.describe();
}

INSTANTIATE_TEST_SUITE_P (Layouts,
                          EditorTeardown,
                          testing::Combine (testing::Values (Layout::oneInstance,
                                                             Layout::oneInstanceRunLoopGoneFirst,
                                                             Layout::twoInstancesEditorClosedFirst,
                                                             Layout::twoInstancesEditorClosedLast,
                                                             Layout::twoEditorsOnOneRunLoop,
                                                             Layout::twoEditorsOnOneRunLoopFirstNotRemoved),
                                            testing::Values (DetachOrder::frameFirst, DetachOrder::removedFirst)),
                          caseName);
