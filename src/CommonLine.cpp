#include "CommonLine.hpp"

LineForm fastestLineForm() {
#if defined(__SSE2__)
    return __builtin_cpu_supports("ssse3") ? LineForm::ssse3 : LineForm::sse2;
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
