/*
 * Checks an index from string keys to positions: insert gives the position kept for the key and
 * whether the key was new, and find gives that position or npos. The keys are chosen to be easily
 * confused, or so many that the table must grow.
 */
#include "platform/files/KeyIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using files::KeyIndex;

TEST(KeyIndex, TheFirstPositionOfAKeyStays)
{
    KeyIndex index;
    EXPECT_EQ(index.find("ART00001"), KeyIndex::npos);
    EXPECT_EQ(index.insert("ART00001", 0), std::make_pair(std::size_t{0}, true));
    EXPECT_EQ(index.insert("ART00002", 1), std::make_pair(std::size_t{1}, true));
    // The key already has position 0, so 7 is dropped and the pair holds the old position with
    // false.
    EXPECT_EQ(index.insert("ART00001", 7), std::make_pair(std::size_t{0}, false));
    EXPECT_EQ(index.find("ART00001"), 0u);
    EXPECT_EQ(index.find("ART00002"), 1u);
    // Counts keys, not calls: three inserts, one of them a repeat.
    EXPECT_EQ(index.size(), 2u);
}

TEST(KeyIndex, KeysDifferingInLengthOrInOneByteAreApart)
{
    // a prefix, a NUL inside the key (a code and its lot), the empty key, and a
    // key too long for a slot
    const std::vector<std::string> chiavi = {
        "",
        "A",
        "AB",
        std::string("AB\0", 3),
        std::string("AB\0L1", 5),
        std::string("AB\0L2", 5),
        "ABCDEFGH",
        "ABCDEFGHI",
        std::string(51, 'X'),
        std::string(52, 'X'),
        std::string(53, 'X'),
    };
    KeyIndex index;
    // All keys go in before any is looked up. Two keys taken for one would show here as false, or
    // below as a wrong position.
    for (std::size_t i = 0; i < chiavi.size(); ++i)
        EXPECT_TRUE(index.insert(chiavi[i], i).second) << i;
    for (std::size_t i = 0; i < chiavi.size(); ++i)
        EXPECT_EQ(index.find(chiavi[i]), i) << i;
    // Longer than the stored "AB" and a prefix of "ABCDEFGH", but itself not stored.
    EXPECT_EQ(index.find("ABC"), KeyIndex::npos);
    EXPECT_EQ(index.find(std::string(54, 'X')), KeyIndex::npos);
}

TEST(KeyIndex, EveryKeyIsFoundAfterTheTableGrew)
{
    KeyIndex index;
    constexpr int quante = 50000;
    // Adds 0, 1 or 2 trailing blanks, so key 4 is "ART4 " with one blank. Blanks are part of the
    // key and must not be trimmed.
    const auto chiave = [](int i) { return "ART" + std::to_string(i) + std::string(i % 3, ' '); };
    for (int i = 0; i < quante; ++i)
        ASSERT_TRUE(index.insert(chiave(i), static_cast<std::size_t>(i)).second);
    for (int i = 0; i < quante; ++i)
        ASSERT_EQ(index.find(chiave(i)), static_cast<std::size_t>(i)) << i;
    EXPECT_EQ(index.find("ART" + std::to_string(quante)), KeyIndex::npos);
    EXPECT_EQ(index.size(), static_cast<std::size_t>(quante));
}
