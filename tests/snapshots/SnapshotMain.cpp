/*
 * Renders the registered scenes one after another into a folder and stops at the first that fails.
 * The scene list fills itself from static registrations before main starts. The exit code is 2
 * without a folder argument, 1 for a failure and 0 otherwise.
 */
#include "SnapshotScenes.h"

#include <iostream>

// brimvale-snapshots <output folder> [file name ...]: renders every registered scene (or the
// named ones) and writes each as a PNG. Run it through scripts/screenshots.sh.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: brimvale-snapshots <output folder> [file name ...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    EditorTestHarness::parkDisplayPointer();
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    int written = 0;

    for (auto& scene : SnapshotScene::all())
    {
        if (! wanted.isEmpty() && ! wanted.contains (scene.fileName))
            continue;

        const auto image = scene.render();
        const auto file = folder.getChildFile (scene.fileName);
        // A juce::FileOutputStream starts at the end of an existing file, so without this the new
        // PNG would land behind the old one.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (image.isNull() || ! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
        ++written;
    }

    // An unknown name goes unreported when another one matched; only a run that wrote nothing ends
    // here.
    if (written == 0)
    {
        std::cerr << "no scene matched\n";
        return 1;
    }

    return 0;
}
