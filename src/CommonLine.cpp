#include "CommonLine.hpp"

#if defined(__SSE2__)
#include <cpuid.h>
#endif

Forms fastestForms() {
#if defined(__SSE2__)
    // Two CPUIDs, of the features asked, and no more: libgcc's
    // __builtin_cpu_supports would probe every feature at the program's start.
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return {LineForm::sse2, false};
    }
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
#if defined(__x86_64__)
    // AVX2 where the system saves the 32-byte registers (XCR0's bits 1 and
    // 2), and BMI1 and BMI2, from the second CPUID.
    bool saved = false;
    if ((ecx & bit_OSXSAVE) != 0) {
        unsigned low = 0;
        unsigned high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        saved = (low & 6) == 6;
    }
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        ebx = 0;
    }
    const bool bmi = (ebx & bit_BMI) != 0 && (ebx & bit_BMI2) != 0;
    return {!ssse3 ? LineForm::sse2
            : bmi  ? LineForm::bmi2
                   : LineForm::ssse3,
            saved && (ebx & bit_AVX2) != 0};
#else
    return {ssse3 ? LineForm::ssse3 : LineForm::sse2, false};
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
