#pragma once

// The hot audio loops are compiled twice, for the baseline x86-64 instruction set and for AVX2,
// and the loader picks the version the CPU runs. The AVX2 one works on twice as many samples per
// instruction; without FMA it rounds exactly as the baseline does, so both give identical output.
// Clang (the sanitizer builds) and other targets get the baseline alone.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__)
 #define BRIMVALE_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define BRIMVALE_VECTOR_CLONES
#endif

// For helpers of a cloned function that must become part of each copy rather than stay one
// baseline function the copies call.
#if defined(__GNUC__)
 #define BRIMVALE_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
 #define BRIMVALE_ALWAYS_INLINE inline
#endif
