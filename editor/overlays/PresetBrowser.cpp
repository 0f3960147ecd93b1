/*
 * Runs one panel in two modes, saving or loading presets, with the mode field steering layout,
 * list content and what the action button does. Opening for load snapshots the processor's state
 * and scans the folder; selecting a row then loads that file straight into the processor. LOAD
 * therefore only closes the panel, while cancel writes the snapshot back if an audition has
 * replaced the state. Saving turns the typed name into a file name inside the preset folder and
 * hands the file to the processor. Both paths end in close, which drops the snapshot, so a restore
 * has to come before it.
 */
#include "PresetBrowser.h"

#include "../controls/LabelStyles.h"
#include "../look/Painters.h"
#include "../look/Palette.h"

#include <algorithm>

using PresetBrowser = BrimvaleAudioProcessorEditor::PresetBrowser;

namespace
{
// Serves twice: it prefills the name field when saving, and it replaces a typed name that is empty
// after trimming.
const juce::String defaultPresetName { "Brimvale Preset" };
const juce::String presetExtension { "bvpreset" };
constexpr int maxPresetNameLength = 96;

// Shared by the failed audition and by a LOAD press on the same row, so both report the failure in
// the same words.
juce::String couldNotReadMessage (const juce::File& file) { return "Could not read " + file.getFileNameWithoutExtension() + "."; }
} // namespace

PresetBrowser::PresetBrowser (BrimvaleAudioProcessor& processor) : audioProcessor (processor)
{
    setVisible (false);
    setAlwaysOnTop (true);

    // The shared styling sets font and text colour, so the label's own colour and bold font have
    // to follow it.
    styleCaptionLabel (titleLabel, 19.0f, juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, Palette::accent);
    titleLabel.setFont (juce::Font (19.0f, juce::Font::bold));

    styleCaptionLabel (subtitleLabel, 11.5f, juce::Justification::centredLeft);
    // The cast selects the 0 to 255 overload of withAlpha; the float overload expects 0 to 1. Here
    // 184 is about 72 percent opaque.
    subtitleLabel.setColour (juce::Label::textColourId, Palette::text.withAlpha ((juce::uint8) 184));

    styleCaptionLabel (statusLabel, 11.0f, juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::textColourId, Palette::text.withAlpha ((juce::uint8) 194));

    nameEditor.setMultiLine (false);
    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setJustification (juce::Justification::centredLeft); // the field is 38 px high
    nameEditor.setTextToShowWhenEmpty ("Preset name", Palette::text.withAlpha ((juce::uint8) 76));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff111114));
    nameEditor.setColour (juce::TextEditor::outlineColourId, Palette::accent.withAlpha ((juce::uint8) 122));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    nameEditor.onReturnKey = [this]
    {
        if (mode == save)
            savePreset();
    };

    presetList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff111114));
    presetList.setColour (juce::ListBox::outlineColourId, Palette::muted.withAlpha ((juce::uint8) 122));
    presetList.setOutlineThickness (1);
    presetList.setRowHeight (30);

    // One button serves both modes, so the mode is read at the click, not when the handler is set.
    actionButton.onClick = [this]
    {
        if (mode == save)
            savePreset();
        else if (mode == load)
            commitLoad();
    };
    cancelButton.onClick = [this] { cancel(); };
    refreshButton.onClick = [this] { rescan(); };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &subtitleLabel, &statusLabel, &nameEditor,
                                                                  &presetList, &actionButton, &cancelButton, &refreshButton })
        addAndMakeVisible (child);
}

PresetBrowser::~PresetBrowser()
{
    // The list must not call back into a model that is already being torn down.
    presetList.setModel (nullptr);
}

//==============================================================================
void PresetBrowser::openForLoad (const juce::File& folder)
{
    // The mode has to be set before the rescan below: getNumRows reports 0 rows in any other mode,
    // so the list would refresh as empty.
    mode = load;
    presetFolder = folder;
    (void) presetFolder.createDirectory();

    // Taken before a row can be selected, since the first audition overwrites the processor's
    // state and cancel needs the sound from before it.
    audioProcessor.getStateInformation (stateSnapshot);
    auditioned = false;

    titleLabel.setText ("BRIMVALE PRESET BROWSER", juce::dontSendNotification);
    subtitleLabel.setText ("Single-click to audition. LOAD keeps the selection; CANCEL restores the sound from before browsing.",
                           juce::dontSendNotification);
    actionButton.setButtonText ("LOAD");

    nameEditor.setVisible (false);
    presetList.setVisible (true);
    refreshButton.setVisible (true);

    rescan();

    setVisible (true);
    toFront (true);
    // Called directly because the layout depends on the mode as well as the size, and a mode
    // change alone triggers no resize.
    resized();
}

void PresetBrowser::openForSave (const juce::File& folder)
{
    mode = save;
    presetFolder = folder;
    (void) presetFolder.createDirectory();

    titleLabel.setText ("SAVE BRIMVALE PRESET", juce::dontSendNotification);
    subtitleLabel.setText ("Save the complete Brimvale sound, order and modulation state.", juce::dontSendNotification);
    statusLabel.setText (presetFolder.getFullPathName(), juce::dontSendNotification);
    nameEditor.setText (defaultPresetName, false);
    actionButton.setButtonText ("SAVE");

    nameEditor.setVisible (true);
    presetList.setVisible (false);
    refreshButton.setVisible (false);

    // Saving never changes the sound, so cancel has nothing to restore in this mode.
    stateSnapshot.reset();
    auditioned = false;

    setVisible (true);
    toFront (true);
    resized();

    // Comes after the panel is shown, because a component that is not showing cannot take keyboard
    // focus. With the text selected, typing replaces the suggested name.
    nameEditor.grabKeyboardFocus();
    nameEditor.selectAll();
}

void PresetBrowser::rescan()
{
    presetFiles.clear();

    if (presetFolder.isDirectory())
    {
        // The false keeps the scan to the folder itself; presets in subfolders are not listed.
        for (const auto& entry : juce::RangedDirectoryIterator (presetFolder, false, "*." + presetExtension, juce::File::findFiles))
            presetFiles.push_back (entry.getFile());

        // Natural order without regard to case puts "Pad 2" before "pad 10". Row numbers index
        // this vector directly, so the sort has to finish before the list is refreshed.
        std::sort (presetFiles.begin(), presetFiles.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension(), false) < 0; });
    }

    presetList.updateContent();
    // After a rescan an old row number may stand for another file, so the selection is dropped.
    // The auditioned flag stays set, and cancel can still restore the earlier sound.
    presetList.deselectAllRows();
    unreadableSelection = juce::File();

    const auto count = (int) presetFiles.size();
    statusLabel.setText (juce::String (count) + " user preset" + (count == 1 ? "" : "s") + " in  " + presetFolder.getFullPathName(),
                         juce::dontSendNotification);
}

void PresetBrowser::selectedRowsChanged (int lastRowSelected)
{
    // Clearing the selection also reports here, with row -1, which the range check turns away
    // before it can index the vector.
    if (mode != load || ! juce::isPositiveAndBelow (lastRowSelected, (int) presetFiles.size()))
        return;

    const auto& file = presetFiles[(size_t) lastRowSelected];

    // The processor's reader and loadPresetData: an unreadable file or a block that is no
    // state leaves everything as it was (the previous audition stays in effect), and the current
    // controller mappings stay.
    if (! audioProcessor.loadPresetFile (file))
    {
        unreadableSelection = file;
        statusLabel.setText (couldNotReadMessage (file), juce::dontSendNotification);
        return;
    }

    unreadableSelection = juce::File();
    // Set only after a successful load and not cleared by a later failed one: cancel must restore
    // the snapshot once any audition has changed the sound.
    auditioned = true;
    statusLabel.setText ("AUDITIONING:  " + file.getFileNameWithoutExtension(), juce::dontSendNotification);

    if (onStateChanged != nullptr)
        onStateChanged();
}

void PresetBrowser::commitLoad()
{
    if (mode != load)
        return;

    const int row = presetList.getSelectedRow (0);

    if (row < 0)
    {
        statusLabel.setText ("Select a preset first.", juce::dontSendNotification);
        return;
    }

    // A selection that could not be read was never loaded: closing would report it as loaded.
    if (juce::isPositiveAndBelow (row, (int) presetFiles.size()) && presetFiles[(size_t) row] == unreadableSelection)
    {
        statusLabel.setText (couldNotReadMessage (unreadableSelection), juce::dontSendNotification);
        return;
    }

    // The audition already loaded the selection; keeping it is all that is left.
    close();
}

void PresetBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    // The row only guards against clicks outside the list; commitLoad works from the list's own
    // selection, which the first click of the pair has already auditioned.
    if (mode == load && juce::isPositiveAndBelow (row, (int) presetFiles.size()))
        commitLoad();
}

juce::String PresetBrowser::getTooltipForRow (int)
{
    // The rows cover the list, so they carry its help text; the list's own would show only
    // below the last row.
    return presetList.getTooltip();
}

void PresetBrowser::cancel()
{
    // With no successful audition the processor still holds its original state, so it is left
    // alone and the listener is not called.
    if (mode == load && auditioned && ! stateSnapshot.isEmpty())
    {
        audioProcessor.setStateInformation (stateSnapshot.getData(), (int) stateSnapshot.getSize());

        if (onStateChanged != nullptr)
            onStateChanged();
    }

    // Runs last because it frees the snapshot that the restore above reads from.
    close();
}

void PresetBrowser::savePreset()
{
    if (mode != save)
        return;

    const auto target = presetFolder.getChildFile (sanitisePresetName (nameEditor.getText())).withFileExtension (presetExtension);

    // The sanitised name has no separator and no leading dot or tilde; the check keeps every
    // write inside the folder should a name ever get past the sanitiser.
    const bool insideFolder = target.getParentDirectory() == presetFolder;

    // On failure the panel stays open in save mode with the typed name intact, so another attempt
    // is possible.
    if (insideFolder && audioProcessor.savePresetFile (target))
    {
        statusLabel.setText ("SAVED:  " + target.getFileNameWithoutExtension(), juce::dontSendNotification);
        close();
        return;
    }

    statusLabel.setText ("Could not save preset.", juce::dontSendNotification);
}

juce::String PresetBrowser::sanitisePresetName (const juce::String& typedName)
{
    auto name = typedName.trim();

    // Each forbidden character becomes one underscore, so the length is unchanged here:
    // "../My:Lead" turns into ".._My_Lead".
    for (auto forbidden : { '\\', '/', ':', '*', '?', '"', '<', '>', '|' })
        name = name.replaceCharacter ((juce::juce_wchar) forbidden, '_');

    // A leading "." or ".." names the folder itself or its parent, and a leading tilde is read
    // as a home folder: the preset would land outside the folder.
    int leading = 0;

    while (leading < name.length() && (name[leading] == '.' || name[leading] == '~'))
        ++leading;

    if (leading > 0)
        name = juce::String::repeatedString ("_", leading) + name.substring (leading);

    // One pass can leave pairs behind, hence the loop: "___My_Lead" becomes "__My_Lead", then
    // "_My_Lead".
    while (name.contains ("__"))
        name = name.replace ("__", "_");

    if (name.isEmpty())
        name = defaultPresetName;

    // The limit counts characters of the bare name; the caller adds the extension afterwards.
    return name.substring (0, maxPresetNameLength);
}

void PresetBrowser::close()
{
    // Leaving load mode also empties the list and makes the row callbacks return early. Nothing is
    // restored here; that is up to cancel.
    mode = closed;
    setVisible (false);
    stateSnapshot.reset();
    auditioned = false;
    unreadableSelection = juce::File();
}

void PresetBrowser::applyHelpTooltips (bool helpOn)
{
    const auto tip = [helpOn] (const char* text) { return helpOn ? juce::String (text) : juce::String(); };

    nameEditor.setTooltip (tip ("PRESET NAME: Enter the name used when saving an Brimvale .bvpreset file."));
    // The rows show this text too, through getTooltipForRow.
    presetList.setTooltip (tip ("PRESET LIST: Single-click a preset to audition it immediately. Double-click confirms the selected preset."));
    actionButton.setTooltip (tip ("PRESET ACTION: SAVE stores the named preset. In Load mode, LOAD confirms the currently auditioned preset."));
    cancelButton.setTooltip (tip ("CANCEL: Close the preset browser. During Load auditioning this restores the complete state from before the browser was opened."));
    refreshButton.setTooltip (tip ("REFRESH: Re-scan the Brimvale preset folder for .bvpreset files."));
}

//==============================================================================
int PresetBrowser::getNumRows()
{
    return mode == load ? (int) presetFiles.size() : 0;
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (mode != load || ! juce::isPositiveAndBelow (row, (int) presetFiles.size()))
        return;

    if (rowIsSelected)
    {
        g.setColour (Palette::accent.withAlpha ((juce::uint8) 61));
        g.fillRoundedRectangle (juce::Rectangle<int> (2, 2, width - 4, height - 4).toFloat(), 4.0f);
        g.setColour (Palette::white);
        g.setFont (juce::Font (12.0f, juce::Font::bold));
    }
    else
    {
        if (row % 2 == 1)
        {
            g.setColour (Palette::white.withAlpha ((juce::uint8) 6));
            g.fillRect (0, 0, width, height);
        }

        g.setColour (Palette::text.withAlpha ((juce::uint8) 209));
        g.setFont (juce::Font (12.0f, juce::Font::plain));
    }

    g.drawText (presetFiles[(size_t) row].getFileNameWithoutExtension(), 12, 0, width - 24, height,
                juce::Justification::centredLeft, true);
}

//==============================================================================
void PresetBrowser::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // The width follows the window less 80 pixels, between 460 and 720: a 700-pixel window gives
    // 620, a 1000-pixel one 720. The minimum wins in a smaller window, so the panel can then reach
    // past its edges.
    const int panelWidth = juce::jmax (460, juce::jmin (width - 80, 720));
    const int panelHeight = mode == load ? juce::jmax (360, juce::jmin (height - 80, 610)) : 230;
    panelBounds = { width / 2 - panelWidth / 2, height / 2 - panelHeight / 2, panelWidth, panelHeight };

    juce::Rectangle<int> inner (panelBounds.getX() + 22, panelBounds.getY() + 18, juce::jmax (0, panelWidth - 44),
                                juce::jmax (0, panelHeight - 36));

    titleLabel.setBounds (inner.removeFromTop (30));
    subtitleLabel.setBounds (inner.removeFromTop (38));
    inner.removeFromTop (4);

    // Buttons and status are cut from the bottom first, leaving the remainder to the field or
    // list. In save mode 230 pixels leave 194 inside the margins, 122 below the headings and 54
    // here, enough for the 38-pixel field.
    auto buttonRow = inner.removeFromBottom (38);
    cancelButton.setBounds (buttonRow.removeFromRight (100).reduced (3));
    actionButton.setBounds (buttonRow.removeFromRight (105).reduced (3));

    if (mode == load)
        refreshButton.setBounds (buttonRow.removeFromLeft (105).reduced (3));
    else
        refreshButton.setBounds ({});

    statusLabel.setBounds (inner.removeFromBottom (30));

    if (mode == save)
        nameEditor.setBounds (inner.withHeight (juce::jmin (inner.getHeight(), 38)));
    else
        presetList.setBounds (inner.getX(), inner.getY() + 4, inner.getWidth(), juce::jmax (0, inner.getHeight() - 8));
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // The panel rectangle comes from the last resized call, so the drawn frame and the child
    // controls share the same bounds.
    drawOverlayPanel (g, panelBounds.toFloat(), { 194, 11.0f, 0.085f, 24.0f, 230, 1.4f });
}
