#include "Output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
