#include "CommonLine.hpp"

#if defined(__SSE2__)
#include <cpuid.h>
#endif

Forms fastestForms() {
#if defined(__SSE2__)
    // CPUID of the two features asked, and no more: libgcc's
    // __builtin_cpu_supports would probe every feature at the program's start.
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return {LineForm::sse2, false};
    }
    const LineForm line = (ecx & bit_SSSE3) != 0 ? LineForm::ssse3 : LineForm::sse2;
#if defined(__x86_64__)
    // AVX2, where the system saves the 32-byte registers (XCR0's bits 1 and 2).
    if ((ecx & bit_OSXSAVE) == 0) {
        return {line, false};
    }
    unsigned low = 0;
    unsigned high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    const bool saved = (low & 6) == 6;
    return {line,
            saved && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0};
#else
    return {line, false};
#endif
#else
    return {LineForm::portable, false};
#endif
}

Forms programForms() {
#if defined(WEEKDAY_LINE_FORM)
    return {LineForm::WEEKDAY_LINE_FORM, false};
#else
    return fastestForms();
#endif
}
