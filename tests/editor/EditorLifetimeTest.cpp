/*
 * Checks that the processor reports the opened editor as active, and none once it closes.
 */
#include "EditorFixture.h"

using EditorLifetime = EditorFixture;

TEST_F (EditorLifetime, OpensAsTheBrimvaleEditorAndCloses)
{
    auto& e = openEditor();
    EXPECT_EQ (processor.getActiveEditor(), &e);
    closeEditor();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
