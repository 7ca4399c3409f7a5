// For the unit tests and the fuzz target: the program's readers side by side
// with the standard extraction of a double in the classic locale.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "Console.hpp"
#include "Scanners.hpp"
#include "TestDescriptors.hpp"
#include "Weekday.hpp"

namespace test_support {

struct Reading {
    bool ok;
    std::uint64_t bits;    // of the value, where ok
    std::size_t consumed;  // characters, white space before the number included
    bool operator==(const Reading&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << (r.ok ? "ok " : "fail ") << std::bit_cast<double>(r.bits) << " after "
               << r.consumed;
}

// One number as `std::istream >> double` reads it.
inline Reading standard(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    const bool ok = !in.fail();
    in.clear();
    const auto at = static_cast<std::streamoff>(in.tellg());
    return {ok, ok ? std::bit_cast<std::uint64_t>(value) : 0,
            at < 0 ? text.size() : static_cast<std::size_t>(at)};
}

// One number as NumberScanner reads it.
inline Reading scanned(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) {
        return {false, 0, text.size()};
    }
    NumberScanner scanner;
    while (at < text.size() && scanner.take(text[at])) {
        ++at;
    }
    double value = 0;
    const bool ok = scanner.value(value);
    return {ok, ok ? std::bit_cast<std::uint64_t>(value) : 0, at};
}

// One number as Input reads one that lies wholly in its buffer: by
// scanShortWhole, then scanNumber, over the text and a blank after it.
inline Reading onePass(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) {
        return {false, 0, text.size()};
    }
    // The text, a blank, and the end mark that Input keeps after the bytes
    // it has read, a character that continues a whole part.
    const std::string buffer = text + " .";
    const char* p = buffer.data() + at;
    const char* const end = buffer.data() + text.size() + 1;
    double value = 0;
    LeadingDigits digits;
    bool ok = scanShortWhole(p, value, digits);
    if (!ok) {
        const Scan scan = scanNumber(p, end, digits, value);
        if (scan == Scan::cut) {
            return {false, ~std::uint64_t{0}, 0};  // never the standard's reading
        }
        ok = scan == Scan::number;
    }
    return {ok, ok ? std::bit_cast<std::uint64_t>(value) : 0,
            static_cast<std::size_t>(p - buffer.data())};
}

// Numbers of every shape each reader takes (short whole ones, simple ones,
// ones past 18 digits or with exponents past exactDecimal's reach), with a
// character next to the digits, '/' or ':', after each run of digits in
// turn (whole part, fraction, exponent), then a digit.
inline std::vector<std::string> digitNeighbourTokens() {
    const char* const mantissas[] = {"7",
                                     "12",
                                     "1.5",
                                     ".25",
                                     "-3.",
                                     "123456789012345678901234",
                                     "1234567890.123456789012345",
                                     "0.000000000000000000001234"};
    const char* const exponents[] = {"", "e3", "e+3", "E-3", "e30", "e23", "e-30", "e12345"};
    std::vector<std::string> tokens;
    for (const char* mantissa : mantissas) {
        for (const char* exponent : exponents) {
            const std::string number = std::string(mantissa) + exponent;
            for (std::size_t i = 1; i <= number.size(); ++i) {
                const bool runEnds = digitValue(number[i - 1]) <= 9 &&
                                     (i == number.size() || digitValue(number[i]) > 9);
                for (const char neighbour : {'/', ':'}) {
                    if (runEnds) {
                        tokens.push_back(number.substr(0, i) + neighbour + "5" + number.substr(i));
                    }
                }
            }
        }
    }
    return tokens;
}

// What a reader makes of a whole input read as numbers, with the rest of the
// line dropped after each word that is not one: "ok <bits>", "bad", "end".
using Trace = std::vector<std::string>;

inline std::string okEntry(double value) {
    return "ok " + std::to_string(std::bit_cast<std::uint64_t>(value));
}

inline Trace standardTrace(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    Trace trace;
    for (;;) {
        in >> std::ws;
        if (in.peek() == std::char_traits<char>::eof()) {
            trace.push_back("end");
            return trace;
        }
        double value = 0;
        if (in >> value) {
            trace.push_back(okEntry(value));
        } else {
            trace.push_back("bad");
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
    }
}

// The same through Input, reading `capacity` bytes at a time.
inline Trace inputTrace(const std::string& text, std::size_t capacity) {
    TextFile file(text);
    Output output(-1, 1);  // never written: the input is a file
    Input input(file.fd(), output, capacity);
    Trace trace;
    for (;;) {
        double value = 0;
        switch (input.number(value)) {
            case Read::ok:
                trace.push_back(okEntry(value));
                break;
            case Read::unreadable:
                trace.push_back("bad");
                input.skipLine();
                break;
            case Read::ended:
                trace.push_back("end");
                return trace;
        }
    }
}

// What the dialogue reads of a text, date by date: each date's numbers
// ("ok <bits>") and weekday, or "bad" with the rest of its line dropped,
// then the answer, to the end. By the general readers alone, or with the common
// line's reader first and the general ones going on from where it stopped,
// as the dialogue reads.
inline Trace dialogueTrace(const std::string& text, std::size_t capacity, bool common) {
    TextFile file(text);
    Output output(-1, 1);  // never written: the input is a file
    Input input(file.fd(), output, capacity);
    Trace trace;
    const auto answer = [&trace](Answer a) {
        trace.push_back(a == Answer::no ? "no" : a == Answer::other ? "other" : "ended");
        return a != Answer::ended;
    };
    for (;;) {
        CommonDate date{};
        const std::size_t read = common ? input.commonDate(date) : 0;
        std::array<double, 3> numbers = {static_cast<double>(date.month),
                                         static_cast<double>(date.day),
                                         static_cast<double>(date.year)};
        bool bad = false;
        for (std::size_t i = read; i < numbers.size() && !bad; ++i) {
            switch (input.number(numbers[i])) {
                case Read::ok:
                    break;
                case Read::unreadable:
                    bad = true;
                    break;
                case Read::ended:
                    trace.push_back("end after " + std::to_string(i));
                    return trace;
            }
        }
        if (bad) {
            trace.push_back("bad");
            input.skipLine();
            continue;
        }
        std::transform(numbers.begin(), numbers.end(), std::back_inserter(trace), okEntry);
        // The weekday, as the dialogue works it: from the integers where the
        // common line's reader read all three numbers.
        const std::int32_t w = read >= CommonDate::kDate
                                   ? wholeDayOfWeek(date.month, date.day, date.year)
                                   : dayOfWeek(numbers[0], numbers[1], numbers[2]);
        trace.push_back("weekday " + std::to_string(w));
        Answer early{};
        if (common && input.answerInBuffer(early)) {
            answer(early);
        } else if (!answer(input.answer())) {
            return trace;
        }
    }
}

}  // namespace test_support
