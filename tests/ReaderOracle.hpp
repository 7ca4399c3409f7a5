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

#include "CommonLine.hpp"
#include "DateReader.hpp"
#include "InputBuffer.hpp"
#include "Output.hpp"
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

// One number as readNumber reads one that lies wholly in the buffer: by
// scanShortWhole, then scanNumber, over the text and a blank after it.
inline Reading onePass(const std::string& text) {
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) {
        return {false, 0, text.size()};
    }
    // The text, a blank, and the end mark that InputBuffer keeps after the bytes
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

// The forms of the common line's reader that this build and this processor
// run: the portable one everywhere.
inline std::vector<LineForm> lineFormsHere() {
    std::vector<LineForm> forms = {LineForm::portable};
#if defined(__SSE2__)
    forms.push_back(LineForm::sse2);
    const LineForm fastest = fastestForms().line;
    if (fastest == LineForm::ssse3 || fastest == LineForm::bmi2) {
        forms.push_back(LineForm::ssse3);
    }
    if (fastest == LineForm::bmi2) {
        forms.push_back(LineForm::bmi2);
    }
#endif
    return forms;
}

inline const char* nameOf(LineForm form) {
    switch (form) {
        case LineForm::portable:
            return "portable";
        case LineForm::sse2:
            return "sse2";
        case LineForm::ssse3:
            return "ssse3";
        case LineForm::bmi2:
            return "bmi2";
    }
    return "?";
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
    InputBuffer input(file.fd(), output, capacity);
    Trace trace;
    for (;;) {
        double value = 0;
        switch (readNumber(input, value)) {
            case Read::whole:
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

// What the dialogue reads of a text, date by date, to the end: each date's
// weekday, or "bad" for a word that is not a number (the rest of its line
// dropped), or where the input ends inside a date or before it; then the
// answer. The program's own reader of the dialogue, DateReader: each date
// of a run with its answer, or a date and then its answer.
inline Trace dialogueTrace(const std::string& text, std::size_t capacity,
                           LineForm form = fastestForms().line) {
    TextFile file(text);
    Output output(-1, 1);  // never written: the input is a file
    InputBuffer input(file.fd(), output, capacity);
    DateReader reader(input, form);
    Trace trace;
    Dates dates{};
    for (;;) {
        switch (reader.date(dates)) {
            case DateRead::read:
                break;
            case DateRead::run:
                for (std::size_t i = 0; i < dates.count; ++i) {
                    trace.push_back("weekday " + std::to_string(dates.weekdays[i]));
                    trace.push_back("other");
                }
                continue;
            case DateRead::unreadable:
                trace.push_back("bad");
                continue;
            case DateRead::none:
                trace.push_back("none");
                return trace;
            case DateRead::cutShort:
                trace.push_back("cut short");
                return trace;
        }
        trace.push_back("weekday " + std::to_string(dates.weekdays[0]));
        const Answer answer = reader.answer();
        trace.push_back(answer == Answer::no ? "no" : answer == Answer::other ? "other" : "ended");
        if (answer == Answer::ended) {
            return trace;
        }
    }
}

// The same by the standard extraction of three doubles, dayOfWeek of them,
// and the standard extraction of a word.
inline Trace standardDialogueTrace(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    Trace trace;
    for (;;) {
        std::array<double, 3> numbers{};
        bool bad = false;
        for (std::size_t i = 0; i < numbers.size() && !bad; ++i) {
            in >> std::ws;
            if (in.peek() == std::char_traits<char>::eof()) {
                trace.push_back(i == 0 ? "none" : "cut short");
                return trace;
            }
            bad = !(in >> numbers[i]);
        }
        if (bad) {
            trace.push_back("bad");
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            continue;
        }
        trace.push_back("weekday " + std::to_string(dayOfWeek(numbers[0], numbers[1], numbers[2])));
        std::string word;
        if (!(in >> word)) {
            trace.push_back("ended");
            return trace;
        }
        trace.push_back(word == "n" || word == "N" ? "no" : "other");
    }
}

}  // namespace test_support
