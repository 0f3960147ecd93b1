/*
 * Replaces the combo box's popup with a menu it shows itself, so that a choice made there can be
 * wrapped in two hooks. showPopup returns at once; the answer arrives later in applyMenuResult,
 * which runs the first hook, changes the selection and runs the second. Dropped sources take
 * another path: their number is parsed and handed to onSourceDrop, and the selection is not
 * touched here.
 */
#include "MatrixCombo.h"

#include "../look/Palette.h"
#include "DragDescriptions.h"

BrimvaleAudioProcessorEditor::MatrixCombo::MatrixCombo() : juce::ComboBox (juce::String()) {}

void BrimvaleAudioProcessorEditor::MatrixCombo::paintOverChildren (juce::Graphics& g)
{
    if (! dropHighlight)
        return;

    const juce::Rectangle<float> area { 1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0) };
    g.setColour (Palette::accent.withAlpha ((juce::uint8) 46));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (Palette::accent);
    g.drawRoundedRectangle (area, 3.0f, 2.0f);
}

void BrimvaleAudioProcessorEditor::MatrixCombo::showPopup()
{
    // A box disabled after the click that asked for this opens nothing (the framework has
    // already cleared its popup mark when it was disabled).
    if (! isEnabled())
        return;

    // A copy, so the ticks and the look set below stay out of the box's own menu.
    auto menu = *getRootMenu();
    const int selectedId = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& item = it.getItem();

        // Id 0 belongs to entries that cannot be chosen, such as separators and headings, so they
        // are left as they are.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selectedId;
    }

    menu.setLookAndFeel (&getLookAndFeel());

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withItemThatMustBeVisible (selectedId)
                             .withInitiallySelectedItem (selectedId)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (juce::jmax (18, getHeight() - 4));

    // The menu may answer after the selector (and the editor) are gone.
    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<MatrixCombo> (this)] (int itemId)
    {
        if (auto* combo = safeThis.getComponent())
            combo->applyMenuResult (itemId);
    });
}

void BrimvaleAudioProcessorEditor::MatrixCombo::applyMenuResult (int itemId)
{
    // Needed for a dismissed menu too, hence before the early return: it clears the box's popup
    // mark, without which the next click would not open the menu.
    hidePopup();

    if (itemId == 0)
        return;

    if (onBeforeUserChoice != nullptr)
        onBeforeUserChoice();

    // Synchronous, so the attachment has written the parameter before the second hook runs.
    setSelectedId (itemId, juce::sendNotificationSync);

    if (onAfterUserChoice != nullptr)
        onAfterUserChoice();
}

bool BrimvaleAudioProcessorEditor::MatrixCombo::isInterestedInDragSource (const SourceDetails& details)
{
    // Without a drop action the box shows no interest, so a source dragged over it brings up no
    // highlight.
    return onSourceDrop != nullptr && details.description.toString().startsWith (DragDescriptions::modSourcePrefix);
}

void BrimvaleAudioProcessorEditor::MatrixCombo::itemDragEnter (const SourceDetails&)
{
    dropHighlight = true;
    repaint();
}

void BrimvaleAudioProcessorEditor::MatrixCombo::itemDragExit (const SourceDetails&)
{
    dropHighlight = false;
    repaint();
}

void BrimvaleAudioProcessorEditor::MatrixCombo::itemDropped (const SourceDetails& details)
{
    dropHighlight = false;
    repaint();

    const int sourceNumber = DragDescriptions::numberAfterColon (details.description.toString());

    // "modsource:3" passes on 3; a description without digits parses as 0 and is ignored. No upper
    // limit is applied here.
    if (onSourceDrop != nullptr && sourceNumber >= 1)
        onSourceDrop (sourceNumber);
}
