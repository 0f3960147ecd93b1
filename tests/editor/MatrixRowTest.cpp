#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
class MatrixRowTest : public EditorFixture
{
protected:
    Editor& openOnMatrix()
    {
        auto& e = openEditor();
        e.showModulationPage();
        e.setModulationSubPage (2);
        mouseOnEditor();
        return e;
    }

    juce::String id (int row, const char* suffix) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, suffix); }
};
} // namespace

TEST_F (MatrixRowTest, ChoosingASourceInADisabledRowSetsAndEnablesItInOneUndoStep)
{
    auto& e = openOnMatrix();
    clearUndoHistory (processor);
    const auto before = ParameterSnapshot::take (processor);
    const int stepsBefore = undoSteps (processor).size();

    auto* menu = openPopup (*mouse, *Access::matrixRow (e, 2).source);
    ASSERT_NE (menu, nullptr);
    clickPopupItem (*menu, 2);

    EXPECT_EQ (plainValue (id (2, "Source")), 2.0f);
    EXPECT_EQ (plainValue (id (2, "Enabled")), 1.0f);
    EXPECT_TRUE (isOneUndoStep (processor, stepsBefore, before, ""));
}
