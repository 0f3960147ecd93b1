# The plug-in: one shared-code library (the target "Brimvale", compiled once) linked by the
# VST3 bundle, the standalone program, the tests and the benchmarks.

juce_add_plugin(Brimvale
    PRODUCT_NAME "Brimvale"
    COMPANY_NAME "Brimhollowfield"
    VERSION 0.1.0
    PLUGIN_MANUFACTURER_CODE Brim
    PLUGIN_CODE Bvle
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE)

include(${CMAKE_CURRENT_LIST_DIR}/PatchedVst3Wrapper.cmake)

# The standalone program has an entry point of its own, which starts the framework's standalone
# application only once an X server answers, and otherwise says so and exits with status 1.
# Linking libX11 for that check also keeps it mapped for the life of the process: the framework
# opens it at run time and closes it at shutdown, before LeakSanitizer looks, and Xlib's caches
# would then lose their roots and show as leaks from an unknown module.
find_package(X11 REQUIRED)
target_sources(Brimvale_Standalone PRIVATE
    ${PROJECT_SOURCE_DIR}/processor/standalone/StandaloneEntryPoint.cpp
    ${PROJECT_SOURCE_DIR}/processor/standalone/XDisplayCheck.cpp)
target_compile_definitions(Brimvale_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
target_link_libraries(Brimvale_Standalone PRIVATE X11::X11)

# processor/ holds the host-facing shell, processor/dsp/ the plain engine it drives.
file(GLOB BRIMVALE_PROCESSOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/processor/*.cpp)
file(GLOB BRIMVALE_DSP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/processor/dsp/*.cpp)
file(GLOB_RECURSE BRIMVALE_EDITOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/editor/*.cpp)
target_sources(Brimvale PRIVATE ${BRIMVALE_PROCESSOR_SOURCES} ${BRIMVALE_DSP_SOURCES} ${BRIMVALE_EDITOR_SOURCES})

# The logo and the icons, compiled in.
juce_add_binary_data(BrimvaleBinaryData
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES
        ${PROJECT_SOURCE_DIR}/resources/BrimvaleLogo.png
        ${PROJECT_SOURCE_DIR}/resources/undoIcon.svg
        ${PROJECT_SOURCE_DIR}/resources/redoIcon.svg
        ${PROJECT_SOURCE_DIR}/resources/diceIcon.svg)

# The system's own sources only: errno from math functions and floating-point traps are never
# looked at here, and without them the compiler may turn conditional arithmetic into vector
# selects. Neither option changes a computed value (no reassociation, no fast math).
set_source_files_properties(${BRIMVALE_PROCESSOR_SOURCES} ${BRIMVALE_DSP_SOURCES} PROPERTIES COMPILE_OPTIONS "-fno-math-errno;-fno-trapping-math")
target_include_directories(Brimvale PUBLIC ${PROJECT_SOURCE_DIR}/processor ${PROJECT_SOURCE_DIR}/editor)

target_compile_definitions(Brimvale
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1)

target_link_libraries(Brimvale
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        BrimvaleBinaryData
        PkgConfig::BRIMVALE_CODECS
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Consumers of the shared code (tests, benchmarks, fuzzers) compile only their own sources
# against the same headers and definitions and link the already-built library.
add_library(BrimvaleShared INTERFACE)
target_link_libraries(BrimvaleShared INTERFACE Brimvale)
target_include_directories(BrimvaleShared INTERFACE
    $<TARGET_PROPERTY:Brimvale,INCLUDE_DIRECTORIES>)
target_compile_definitions(BrimvaleShared INTERFACE
    $<TARGET_PROPERTY:Brimvale,COMPILE_DEFINITIONS>)

if(BRIMVALE_SANITIZERS MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The framework's graphics module holds the GIF decoder that tests/sanitizers/ubsan-ignorelist.txt names.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES
        COMPILE_OPTIONS "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/sanitizers/ubsan-ignorelist.txt")
endif()
