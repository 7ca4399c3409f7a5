#include "Output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CommonLine.hpp"
#include "TestDescriptors.hpp"

namespace {

using test_support::TextFile;

TEST(Output, HoldsTextUntilFlushedAndKeepsItsOrderPastTheCapacity) {
    TextFile file("");
    Output output(file.fd(), 4);
    output.write("ab");
    EXPECT_EQ(file.contents(), "");
    output.write("cdefghij");
    output.write("k");
    output.flush();
    EXPECT_FALSE(output.failed());
    EXPECT_EQ(file.contents(), "abcdefghijk");
}

TEST(Output, KeepsEveryTextWholeAtEveryFillOfItsBuffer) {
    // Texts and pieces of every length up to past the capacity, after every
    // fill of the buffer, a nearly full one among them.
    for (const std::size_t capacity : {std::size_t{7}, Piece::kSize + 9}) {
        for (std::size_t fill = 0; fill <= capacity; ++fill) {
            for (std::size_t length = 0; length <= Piece::kSize; ++length) {
                std::string text;
                for (std::size_t i = 0; i < length; ++i) {
                    text += static_cast<char>('a' + i % 26);
                }
                Piece piece;
                std::copy(text.begin(), text.end(), piece.bytes.begin());
                piece.size = length;
                TextFile file("");
                Output output(file.fd(), capacity);
                const std::string before(fill, '.');
                output.write(before);
                output.write(text);
                output.write(piece);
                output.write(text);
                output.flush();
                std::string expected = before;
                expected.append(text).append(text).append(text);
                ASSERT_EQ(file.contents(), expected)
                    << length << " bytes after " << fill << " of " << capacity;
            }
        }
    }
}

TEST(Output, WritesEachPieceOfARunWithEitherStoresAfterEveryFill) {
    // Pieces of every length a reply has and of the most, after every fill
    // of a buffer that takes a few, so that each lands before, across and
    // after its end; with 16-byte stores, and with 32-byte ones where the
    // processor has them.
    std::array<Piece, 3> pieces;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::size_t size = k == 2 ? Piece::kSize : 95 + 6 * k;
        for (std::size_t i = 0; i < size; ++i) {
            pieces[k].bytes[i] = static_cast<char>('a' + (i + k) % 26);
        }
        pieces[k].size = size;
    }
    const std::uint8_t indexes[] = {0, 2, 1, 1, 0, 2, 2, 1};
    std::vector<bool> forms = {false};
    if (fastestForms().wideStores) {
        forms.push_back(true);
    }
    const std::size_t capacity = 3 * Piece::kSize + 5;
    for (const bool wide : forms) {
        for (std::size_t fill = 0; fill <= capacity; ++fill) {
            TextFile file("");
            Output output(file.fd(), capacity, wide);
            const std::string before(fill, '.');
            output.write(before);
            output.writeEach(pieces, indexes, std::size(indexes));
            output.write("!");
            output.flush();
            std::string expected = before;
            for (const std::uint8_t i : indexes) {
                expected.append(pieces[i].bytes.data(), pieces[i].size);
            }
            ASSERT_EQ(file.contents(), expected + "!") << fill << (wide ? ", wide" : "");
        }
    }
}

TEST(Output, WritesHeldBytesOnlyOnReleaseAcrossAFlush) {
    Piece piece;
    const std::string text = "name|question?prompt:";
    std::copy(text.begin(), text.end(), piece.bytes.begin());
    piece.size = text.size();
    const std::size_t held = sizeof "prompt:" - 1;
    // After every fill of the buffer, so that the piece fits or not.
    const std::size_t capacity = Piece::kSize + 9;
    for (std::size_t fill = 0; fill <= capacity; ++fill) {
        for (const bool flushed : {false, true}) {
            for (const bool released : {false, true}) {
                TextFile file("");
                Output output(file.fd(), capacity);
                const std::string before(fill, '.');
                output.write(before);
                output.writeHolding(piece, held);
                if (flushed) {
                    output.flush();  // as a read that waits for the answer does
                    EXPECT_EQ(file.contents(), before + "name|question?");
                }
                if (released) {
                    output.release();
                }
                // Pieces after it, which find their room as after any text.
                output.write("!");
                for (int i = 0; i < 3; ++i) {
                    output.write(piece);
                }
                output.flush();
                std::string expected = before;
                expected.append(text.substr(0, text.size() - (released ? 0 : held))).append("!");
                expected.append(text).append(text).append(text);
                EXPECT_EQ(file.contents(), expected)
                    << fill << (flushed ? ", flushed" : "") << (released ? ", released" : "");
            }
        }
    }
}

TEST(Output, AFailedWriteIsReportedAndLaterTextDropped) {
    Output output(-1);  // a write to no descriptor fails
    output.write("Saturday\n");
    EXPECT_FALSE(output.failed());
    output.flush();
    EXPECT_TRUE(output.failed());
    output.write("more");
    output.flush();
    EXPECT_TRUE(output.failed());
}

}  // namespace
