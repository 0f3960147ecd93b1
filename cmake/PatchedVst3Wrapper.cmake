# Brimvale_VST3 compiles a patched copy of the framework's VST3 wrapper instead of the installed
# one, which stays untouched: the header of the patch says what it fixes. The copy is made at
# configure time, again whenever the patch or the framework's wrapper changes, and configuring
# stops if the patch no longer applies.

find_program(BRIMVALE_PATCH_EXECUTABLE patch REQUIRED)

set(BRIMVALE_VST3_WRAPPER_PATCH ${PROJECT_SOURCE_DIR}/cmake/patches/juce-vst3-wrapper-run-loop.patch)

# A function only to keep its variables to itself; source file properties still land in the
# directory that defines Brimvale_VST3.
function(brimvale_compile_patched_vst3_wrapper)
    # The framework's VST3 wrapper target names the translation unit that includes the wrapper.
    get_target_property(wrapperSources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(frameworkUnit ${wrapperSources})
    list(FILTER frameworkUnit INCLUDE REGEX "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
    list(LENGTH frameworkUnit frameworkUnitCount)

    if(NOT frameworkUnitCount EQUAL 1)
        message(FATAL_ERROR "The framework's VST3 wrapper target no longer lists juce_audio_plugin_client_VST3.cpp; "
            "cmake/PatchedVst3Wrapper.cmake cannot put the patched wrapper in its place.")
    endif()

    cmake_path(GET frameworkUnit PARENT_PATH clientDir)
    set(frameworkWrapper ${clientDir}/VST3/juce_VST3_Wrapper.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${BRIMVALE_VST3_WRAPPER_PATCH} ${frameworkWrapper} ${frameworkUnit})

    # The copy keeps the module's layout, so the copied unit's relative include finds the patched wrapper.
    set(patchedClientDir ${CMAKE_CURRENT_BINARY_DIR}/PatchedVst3Wrapper/juce_audio_plugin_client)
    set(patchedUnit ${patchedClientDir}/juce_audio_plugin_client_VST3.cpp)
    set(patchedWrapper ${patchedClientDir}/VST3/juce_VST3_Wrapper.cpp)
    set(scratchWrapper ${CMAKE_CURRENT_BINARY_DIR}/PatchedVst3Wrapper/scratch/juce_VST3_Wrapper.cpp)

    # Patched from a fresh copy every time, so configuring again never applies the patch twice. The
    # framework's sources end their lines with CRLF; the patch is kept with plain line ends.
    file(READ ${frameworkWrapper} wrapperText)
    string(REPLACE "\r\n" "\n" wrapperText "${wrapperText}")
    file(WRITE ${scratchWrapper} "${wrapperText}")

    execute_process(
        COMMAND ${BRIMVALE_PATCH_EXECUTABLE} --batch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=-
            --input=${BRIMVALE_VST3_WRAPPER_PATCH} ${scratchWrapper}
        RESULT_VARIABLE patchResult
        OUTPUT_VARIABLE patchOutput
        ERROR_VARIABLE patchOutput)

    if(NOT patchResult EQUAL 0)
        message(FATAL_ERROR "cmake/patches/juce-vst3-wrapper-run-loop.patch no longer applies to "
            "${frameworkWrapper}; the framework has changed, and the patch must be made again "
            "for it (or dropped if the framework has the fix):\n${patchOutput}")
    endif()

    file(MAKE_DIRECTORY ${patchedClientDir}/VST3)

    # Written only when they differ, so configuring again does not rebuild the wrapper.
    file(COPY_FILE ${scratchWrapper} ${patchedWrapper} ONLY_IF_DIFFERENT)
    file(COPY_FILE ${frameworkUnit} ${patchedUnit} ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/PatchedVst3Wrapper/scratch)

    # The wrapper target, linked by Brimvale_VST3 alone, lists the copied unit in place of the framework's.
    list(FIND wrapperSources ${frameworkUnit} frameworkUnitIndex)
    list(REMOVE_AT wrapperSources ${frameworkUnitIndex})
    list(INSERT wrapperSources ${frameworkUnitIndex} ${patchedUnit})
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${wrapperSources})

    # The wrapper's own "../utility/..." includes find the framework's headers beside its original.
    set_source_files_properties(${patchedUnit} PROPERTIES INCLUDE_DIRECTORIES ${clientDir}/VST3)
endfunction()

brimvale_compile_patched_vst3_wrapper()
