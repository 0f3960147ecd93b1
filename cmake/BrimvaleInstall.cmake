# `cmake --install <build-dir>` puts Brimvale.vst3 where Linux hosts look for VST3 bundles: the
# per-user folder ~/.vst3 of whoever runs the install (HOME is read then, not at configure time),
# or BRIMVALE_VST3_INSTALL_DIR when that is set. DESTDIR is honoured as usual.

set(BRIMVALE_VST3_INSTALL_DIR "" CACHE PATH "Folder cmake --install puts Brimvale.vst3 in (empty: ~/.vst3 of the installing user)")

get_target_property(brimvaleVst3Bundle Brimvale_VST3 JUCE_PLUGIN_ARTEFACT_FILE)

install(CODE "
    set(vst3Folder [[${BRIMVALE_VST3_INSTALL_DIR}]])
    if(NOT vst3Folder)
        if(NOT DEFINED ENV{HOME} OR \"\$ENV{HOME}\" STREQUAL \"\")
            message(FATAL_ERROR \"HOME is not set: set BRIMVALE_VST3_INSTALL_DIR to say where Brimvale.vst3 goes\")
        endif()
        set(vst3Folder \"\$ENV{HOME}/.vst3\")
    endif()
    file(REMOVE_RECURSE \"\$ENV{DESTDIR}\${vst3Folder}/Brimvale.vst3\")
    file(INSTALL [[${brimvaleVst3Bundle}]] DESTINATION \"\${vst3Folder}\" USE_SOURCE_PERMISSIONS)
" COMPONENT VST3)
