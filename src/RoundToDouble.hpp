// The precision guard of the conversion to a double. Each product and
// quotient of the conversion, its own and from_chars's, must round to the
// nearest double once. Where the processor evaluates in extended precision,
// a 64-bit mantissa, and storing the result as a double rounds it again,
// about one decimal in 2,000 of those exactDecimal reads would end one ulp
// off (37123334.252569e-4), and so would from_chars's own shortcut for a
// short mantissa times a power of ten (5967465e18). While a RoundToDouble is
// in scope, the processor's control register rounds each operation to a
// double's 53 bits at once, to nearest, whatever mode a library call left
// it in, and every other bit of the register (the exception masks among
// them) stays as it was; the results are normal, where that is the rounding
// of a double.
#pragma once

#include <cfloat>
#include <cstdint>

#if FLT_EVAL_METHOD != 0 && (defined(__i386__) || defined(__x86_64__))
// x87 (i386, where FLT_EVAL_METHOD is 2): the control word.
class RoundToDouble {
  public:
    RoundToDouble() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        // Precision control, bits 8 and 9: 53 bits; rounding control, bits
        // 10 and 11: to nearest.
        const auto control = static_cast<std::uint16_t>((saved_ & ~0xF00U) | 0x200U);
        __asm__ volatile("fldcw %0" : : "m"(control) : "memory");
    }
    ~RoundToDouble() {
        __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory");
    }
    RoundToDouble(const RoundToDouble&) = delete;
    RoundToDouble& operator=(const RoundToDouble&) = delete;

  private:
    std::uint16_t saved_ = 0;
};
#elif FLT_EVAL_METHOD != 0 && defined(__mc68000__)
// The 68881 and its successors (m68k): the floating-point control register.
class RoundToDouble {
  public:
    RoundToDouble() {
        __asm__ volatile("fmove.l %%fpcr, %0" : "=d"(saved_) : : "memory");
        // Rounding precision, bits 6 and 7: double; rounding mode, bits 4
        // and 5: to nearest.
        const std::uint32_t control = (saved_ & ~0xF0U) | 0x80U;
        __asm__ volatile("fmove.l %0, %%fpcr" : : "d"(control) : "memory");
    }
    ~RoundToDouble() {
        __asm__ volatile("fmove.l %0, %%fpcr" : : "d"(saved_) : "memory");
    }
    RoundToDouble(const RoundToDouble&) = delete;
    RoundToDouble& operator=(const RoundToDouble&) = delete;

  private:
    std::uint32_t saved_ = 0;
};
#else
static_assert(FLT_EVAL_METHOD == 0,
              "no RoundToDouble for this processor, which evaluates doubles in more precision");
// Each operation on doubles rounds to a double once: nothing to set.
struct RoundToDouble {};
#endif
