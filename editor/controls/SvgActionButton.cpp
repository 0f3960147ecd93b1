/*
 * Uses the button's toggle state purely as a picture selector: a taken right press sets it, the
 * release clears it, and paintButton reads it to pick the icon.
 */
#include "SvgActionButton.h"
#include "IconButtonFace.h"
#include "SvgIcon.h"

BrimvaleAudioProcessorEditor::SvgActionButton::SvgActionButton (const void* data, int size)
    : juce::Button ("UndoRedo"), icon (createSvgIcon (data, size))
{
    // A left click must not flip the toggle state, or the alternate icon would stay on after the
    // click.
    setClickingTogglesState (false);
}

void BrimvaleAudioProcessorEditor::SvgActionButton::setAlternateIcon (const void* data, int size)
{
    alternateIcon = createSvgIcon (data, size);
}

void BrimvaleAudioProcessorEditor::SvgActionButton::mouseDown (const juce::MouseEvent& e)
{
    if (rightPress.begin (e, onRightClick))
    {
        // The toggle state only chooses the icon: the alternate one shows while the button is held.
        setToggleState (true, juce::dontSendNotification);
        onRightClick();
        repaint();
        return;
    }

    Button::mouseDown (e);
}

void BrimvaleAudioProcessorEditor::SvgActionButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightPress.end (e))
    {
        setToggleState (false, juce::dontSendNotification);
        repaint();
        return;
    }

    Button::mouseUp (e);
}

void BrimvaleAudioProcessorEditor::SvgActionButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Without an alternate icon the normal one stays during a right press; if that is null too,
    // only the face is painted.
    auto* shown = getToggleState() && alternateIcon != nullptr ? alternateIcon.get() : icon.get();
    paintIconButtonFace (g, *this, shown, 8, highlighted, down);
}
