#include "CommonLine.hpp"

#if defined(__SSE2__)
#include <cpuid.h>
#endif

LineForm fastestLineForm() {
#if defined(__SSE2__)
    // One CPUID, of the one feature asked: libgcc's __builtin_cpu_supports
    // would probe every feature at the program's start.
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    const bool ssse3 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
    return ssse3 ? LineForm::ssse3 : LineForm::sse2;
#else
    return LineForm::portable;
#endif
}

LineForm programLineForm() {
#if defined(WEEKDAY_LINE_FORM)
    return LineForm::WEEKDAY_LINE_FORM;
#else
    return fastestLineForm();
#endif
}
