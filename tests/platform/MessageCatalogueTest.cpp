/*
 * Checks reading a compiled gettext catalogue held in memory. MoBytes builds the bytes from key
 * and translation pairs in either byte order. The tests check which entries survive, that a
 * malformed catalogue is refused with a readable reason and leaves the catalogue empty, and that
 * the engine language decides what Tr returns. Keys are stored in UTF-8 but are found through the
 * engine's Shift-JIS form of the same text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUpTexts.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/MessageCatalogue.h"

namespace halcyra {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes a 32-bit word at byte offset at. Big-endian puts the top byte first: 0x950412de gives 95
// 04 12 de, and little-endian gives de 12 04 95. The string has to be long enough already, because
// bytes are assigned by index and never appended.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
  }
}

// A catalogue as msgfmt lays it out: the header words, the key table, the translation table,
// then the NUL-terminated strings.
std::string MoBytes(const Entries& entries, bool bigEndian = false) {
  // The header takes 28 bytes, and each table holds one 8-byte pair of length and offset per
  // entry. With two entries the key table is at 28, the translation table at 44, and the strings
  // start at 60.
  const std::size_t count = entries.size();
  const std::size_t keyTable = 28;
  const std::size_t valueTable = keyTable + 8 * count;
  std::string bytes(valueTable + 8 * count, '\0');
  // The revision word at offset 4 and the hash table's size and offset at 20 and 24 stay zero, so
  // the catalogue has no hash table.
  PutWord(bytes, 0, 0x950412de, bigEndian);
  PutWord(bytes, 8, static_cast<std::uint32_t>(count), bigEndian);
  PutWord(bytes, 12, static_cast<std::uint32_t>(keyTable), bigEndian);
  PutWord(bytes, 16, static_cast<std::uint32_t>(valueTable), bigEndian);
  for (std::size_t i = 0; i < count; ++i) {
    // Each entry's key and then its translation are appended. An offset is the string's size
    // before the append, and a length leaves out the closing NUL.
    for (const auto& [table, text] :
         {std::pair{keyTable, entries[i].first}, std::pair{valueTable, entries[i].second}}) {
      PutWord(bytes, table + 8 * i, static_cast<std::uint32_t>(text.size()), bigEndian);
      PutWord(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
      bytes += text;
      bytes += '\0';
    }
  }
  return bytes;
}

// 確認 in UTF-8 (the catalogue's form) and in Shift-JIS (the engine's).
constexpr char kConfirmUtf8[] = "\xE7\xA2\xBA\xE8\xAA\x8D";
constexpr char kConfirmShiftJis[] =
    "\x8am\x94"
    "F";

TEST(MessageCatalogueTest, ReadsEitherByteOrderAndKeepsOnlyPlainTranslatedEntries) {
  // Only the Confirm entry is kept, so Size is 1. The empty key is the header, which gives the
  // language name. An empty translation, a key with a NUL inside (a plural) and a key with a 0x04
  // byte (a context) are all dropped. The café entry is dropped too, and it is counted by
  // Unwritable.
  const Entries entries = {
      {"", "Language: en\nX-Language-Name: English\n"},
      {kConfirmUtf8, "Confirm"},
      {"untranslated", ""},
      {std::string("one\0many", 8), "plural"},
      {"menu\x04"
       "context",
       "with context"},
      {"accent", "caf\xC3\xA9"},  // café: code page 932 has no place for its é
  };
  for (const bool bigEndian : {false, true}) {
    MessageCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Read(MoBytes(entries, bigEndian), error)) << error;
    // ASSERT stops this byte order's checks when the key is missing, before STREQ compares the
    // lookup's result.
    ASSERT_NE(catalogue.Find(kConfirmShiftJis), nullptr);
    EXPECT_STREQ(catalogue.Find(kConfirmShiftJis), "Confirm");
    EXPECT_EQ(catalogue.Find("untranslated"), nullptr);
    EXPECT_EQ(catalogue.Find("accent"), nullptr);
    EXPECT_EQ(catalogue.Size(), 1u);
    EXPECT_EQ(catalogue.Unwritable(), 1u);
    EXPECT_EQ(catalogue.LanguageName(), "English");
  }
}

// Empty bytes and plain text are refused as not being a catalogue. Cutting the bytes at 30 leaves
// the tables past the end. A huge translation offset and a last string without its NUL both point
// outside the bytes. An entry count of 0xffffffff is reported as a claim the bytes cannot hold.
TEST(MessageCatalogueTest, BytesThatAreNotAWholeCatalogueAreRefusedInWords) {
  const std::string whole = MoBytes({{kConfirmUtf8, "Confirm"}});
  std::string pastTheEnd = whole;
  // With one entry the translation table starts at 28 + 8, and its offset word is the second word
  // of the pair.
  PutWord(pastTheEnd, 28 + 8 + 4, 0x7fffffff, false);  // the translation's offset
  std::string noNul = whole;
  // The last byte is the NUL that closes the translation.
  noNul.back() = 'x';
  std::string tooMany = whole;
  PutWord(tooMany, 8, 0xffffffff, false);
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a compiled message catalogue"},
      {"text", std::string(40, 'a'), "not a compiled message catalogue"},
      {"cut", whole.substr(0, 30), "lies outside"},
      {"past the end", pastTheEnd, "lies outside"},
      {"no closing NUL", noNul, "lies outside"},
      {"too many", tooMany, "claims"},
  };
  for (const auto& c : cases) {
    MessageCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.Read(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(catalogue.Size(), 0u) << c.name;
  }
}

// Japanese shows the key's own bytes; English its translation; an unknown language changes
// nothing.
TEST(MessageCatalogueTest, TheEngineLanguageShowsTheOriginalOrTheCarriedTranslation) {
  // Choose reports whether it knows the language. A refused "xx" leaves the current language at
  // "en", and choosing "ja" again at the end leaves the language as other tests expect it.
  ASSERT_TRUE(EngineLanguage::Choose("ja"));
  EXPECT_EQ(Tr(texts::kQuitQuestion), texts::kQuitQuestion.japanese);
  ASSERT_TRUE(EngineLanguage::Choose("en"));
  EXPECT_STREQ(Tr(texts::kQuitQuestion), "Do you really want to quit?");
  EXPECT_EQ(EngineLanguage::NameOf("en"), "English");
  EXPECT_FALSE(EngineLanguage::Choose("xx"));
  EXPECT_EQ(EngineLanguage::Current(), "en");
  EXPECT_TRUE(EngineLanguage::Choose("ja"));
  EXPECT_EQ(EngineLanguage::NameOf("ja"), "\x93\xfa\x96\x7b\x8c\xea");
}

}  // namespace
}  // namespace halcyra
