#include "RoundToDouble.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The control register as the processor's manual lays it out, read and set
// here with no help from the guard: the precision and rounding fields, and
// the value the guard must give them (53 bits, to nearest).
#if FLT_EVAL_METHOD != 0 && (defined(__i386__) || defined(__x86_64__))
using Control = std::uint16_t;
constexpr Control kFields = 0x0F00;
constexpr Control kDoubleToNearest = 0x0200;
// The x87's state at start (all exceptions masked, 64 bits, to nearest),
// then toward zero, then 24 bits and upward.
constexpr Control kStarts[] = {0x037F, 0x0F7F, 0x087F};
Control control() {
    Control c = 0;
    __asm__ volatile("fnstcw %0" : "=m"(c) : : "memory");
    return c;
}
void setControl(Control c) {
    __asm__ volatile("fldcw %0" : : "m"(c) : "memory");
}
#define WEEKDAY_HAS_GUARD 1
#elif FLT_EVAL_METHOD != 0 && defined(__mc68000__)
using Control = std::uint32_t;
constexpr Control kFields = 0xF0;
constexpr Control kDoubleToNearest = 0x80;
// The 68881's state at start (no exception enabled, extended, to nearest),
// then toward plus infinity, then single precision and toward zero.
constexpr Control kStarts[] = {0x00, 0x30, 0x50};
Control control() {
    Control c = 0;
    __asm__ volatile("fmove.l %%fpcr, %0" : "=d"(c) : : "memory");
    return c;
}
void setControl(Control c) {
    __asm__ volatile("fmove.l %0, %%fpcr" : : "d"(c) : "memory");
}
#define WEEKDAY_HAS_GUARD 1
#endif

TEST(RoundToDouble, SetsThePrecisionAndRoundingOnlyAndRestoresThemAfter) {
#ifdef WEEKDAY_HAS_GUARD
    const Control original = control();
    for (const Control start : kStarts) {
        setControl(start);
        Control inside = 0;
        {
            [[maybe_unused]] const RoundToDouble rounding;
            inside = control();
        }
        const Control after = control();
        setControl(original);
        EXPECT_EQ(inside & kFields, kDoubleToNearest) << std::hex << "from " << start;
        EXPECT_EQ(inside & ~kFields, start & ~kFields) << std::hex << "from " << start;
        EXPECT_EQ(after, start) << std::hex;
    }
#else
    GTEST_SKIP() << "doubles round once on this processor: the guard sets nothing";
#endif
}

}  // namespace
