// The game's archives: the table cipher and LZHUF against fixed vectors, LZO1X against liblzo2
// (natively), and whole archives made by the test writer, read back and damaged every way.
#include "archive/game_archive.h"
#include "archive/lzhuf.h"
#include "archive/lzo1x.h"
#include "archive/table_cipher.h"
#include "platform/sha256.h"
#include "tests/support/game_archive_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#ifdef SIMMERLOK_HAVE_LZO2
#include <lzo/lzo1x.h>
#endif

#include <random>

// Turns each pair of hex digits into one byte. A trailing odd digit is ignored, and a pair that is
// not hex makes std::stoi throw.
static std::string from_hex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

static std::string random_bytes(size_t size, unsigned seed)
{
    // A fixed seed makes mt19937 give the same bytes on every run. Each byte keeps only the low 8
    // bits of one draw.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// Text with the repeats of a configuration file, so that matches of every distance occur.
static std::string ltx_like_text(size_t size)
{
    std::string text;
    // n * 7919 % 100003 varies the section numbers from record to record, while n % 977 and n % 13
    // repeat on short cycles, so repeats occur both near and far apart. The resize then cuts the
    // last record mid-way to hit the size exactly.
    for (size_t n = 0; text.size() < size; ++n)
        text += "[item_" + std::to_string(n * 7919 % 100003) + "]:identity_immunities\r\ncost = " + std::to_string(n % 977) +
                "\r\ninv_weight = 0." + std::to_string(n % 13) + "\r\n";
    text.resize(size);
    return text;
}

TEST(table_cipher_test, keys_give_the_known_substitution_and_keystream)
{
    struct {
        const TableKey* key;
        std::string substitution;  // a[0..7]
        std::string keystream;     // the first eight bytes
    } rows[] = {
        {&WORLDWIDE_KEY, from_hex("a8ed5732a58441c7"), from_hex("0aaaaddd" "feb99b5b")},
        {&RUSSIAN_KEY, from_hex("bed67d5bc576f666"), from_hex("88a47df7d1c998bb")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key->edition);
        // table_substitution gives the key's whole 256-byte table, but only its first eight bytes
        // are compared with the known row.
        const std::array<uint8_t, 256> table = table_substitution(*row.key);
        EXPECT_EQ(std::string(table.begin(), table.begin() + 8), row.substitution);
        // a[i] XOR keystream[i] is byte i of zeros enciphered at position i.
        std::string enciphered_zeros;
        // Substitution byte 0 serves every position because the plaintext byte is always zero.
        // decipher_table works on the string in place, so the check covers the table and the
        // keystream together.
        for (int i = 0; i < 8; ++i) enciphered_zeros.push_back(static_cast<char>(row.substitution[0] ^ row.keystream[i]));
        decipher_table(enciphered_zeros, *row.key);
        EXPECT_EQ(enciphered_zeros, std::string(8, '\0'));
    }
}

TEST(lzhuf_test, decodes_fixed_streams)
{
    // "abc", a match of 6 at distance 3, then 4 bytes of the blanks the ring starts with (position 3995,
    // whose upper bits take the 8-bit code).
    EXPECT_EQ(lzhuf_decode(from_hex("0d000000f6fbbdf1e028dfe6c0")), "abcabcabc    ");
    // A stream that holds only a zero size decodes to the empty string.
    EXPECT_EQ(lzhuf_decode(from_hex("00000000")), "");
    // 40000 literals: the tree is rebuilt with halved frequencies twice on the way; the expected
    // digest is of the stream an independent encoder wrote for these bytes.
    std::string text;
    for (uint32_t i = 0; i < 40000; ++i) text.push_back(static_cast<char>('a' + (i * i + i / 7) % 13));
    // The encoded stream is compared byte for byte against a fixed size and digest. Any change in
    // the codes this encoder picks therefore fails the test, even when decoding still round-trips.
    const std::string stream = lzhuf_encode(text, false);
    EXPECT_EQ(stream.size(), 19268u);
    EXPECT_EQ(sha256_hex(stream), "168253cce995f58cdc6681f76ef007bdaa285d82022e68e055da9a8dd192f67c");
    EXPECT_EQ(lzhuf_decode(stream), text);
}

TEST(lzhuf_test, round_trips_and_refuses_what_does_not_add_up)
{
    // The inputs are one byte, a long run of blanks, a large text full of repeats, and
    // incompressible bytes.
    for (const std::string& bytes : {std::string("x"), std::string(5000, ' '), ltx_like_text(300000), random_bytes(20000, 1)}) {
        const std::string payload = lzhuf_encode(bytes);
        ASSERT_EQ(lzhuf_decode(payload), bytes);
        // Cut short: the decoder would need bits past the end.
        EXPECT_EQ(lzhuf_decode(payload.substr(0, payload.size() - 1 - payload.size() / 3)), std::nullopt);
    }
    std::string claims_more = lzhuf_encode("abc");
    // Raising the stored size to 100 asks for more output than the stream's bits can give.
    claims_more[0] = 100;  // more than the stream holds
    EXPECT_EQ(lzhuf_decode(claims_more), std::nullopt);
    EXPECT_EQ(lzhuf_decode(from_hex("ffffffff00")), std::nullopt);  // 4 GiB from one byte
    // Two bytes cannot even hold the four-byte size that the 4 GiB row shows the stream begins
    // with.
    EXPECT_EQ(lzhuf_decode("ab"), std::nullopt);
}

// Decodes into a buffer of exactly the expected size, which lzo1x_decode must fill. The size is
// therefore part of what is checked, as the shorter and longer rows show.
static std::optional<std::string> lzo1x_decoded(const std::string& stream, size_t size)
{
    std::string out(size, '\0');
    if (!lzo1x_decode(stream, out.data(), out.size())) return std::nullopt;
    return out;
}

TEST(lzo1x_test, decodes_fixed_streams_and_refuses_bad_ones)
{
    struct {
        const char* name;
        std::string stream;
        size_t size;
        // nullopt means the decoder must refuse the stream.
        std::optional<std::string> expected;
    } rows[] = {
        {"end marker alone", from_hex("110000"), 0, std::string()},
        {"one literal", from_hex("1241110000"), 1, std::string("A")},
        {"overlapping match", from_hex("14616263a800110000"), 9, std::string("abcabcabc")},
        {"shorter than the size", from_hex("1241110000"), 2, std::nullopt},
        {"longer than the size", from_hex("14616263a800110000"), 8, std::nullopt},
        {"bytes after the end marker", from_hex("124111000000"), 1, std::nullopt},
        {"no end marker", from_hex("1241"), 1, std::nullopt},
        {"match before the start", from_hex("1241a800110000"), 7, std::nullopt},
        {"literals past the stream", from_hex("1a41"), 9, std::nullopt},
        {"empty stream", std::string(), 0, std::nullopt},
        {"endless length", std::string("\x00", 1) + std::string(100, '\0'), 1000, std::nullopt},
    };
    // Several refusing rows reuse a good stream and change only the expected size, or add or drop
    // bytes. That one change alone must cause the refusal.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lzo1x_decoded(row.stream, row.size), row.expected);
    }
}

TEST(lzo1x_test, test_compressor_round_trips)
{
    for (const std::string& bytes : {std::string(), std::string("q"), std::string(300, 'z'), ltx_like_text(200000),
                                     random_bytes(70000, 2), std::string(100000, '\0') + random_bytes(20000, 3)}) {
        // The test compressor's output must decode to the same bytes at exactly the input size.
        // The inputs include the empty string, a run, a long zero run, and a zero run followed by
        // random bytes.
        EXPECT_EQ(lzo1x_decoded(lzo1x_compress_for_tests(bytes), bytes.size()), bytes);
    }
}

#ifdef SIMMERLOK_HAVE_LZO2
TEST(lzo1x_test, decodes_what_liblzo2_writes)
{
    // lzo_init must succeed before any liblzo2 compression call.
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    std::vector<unsigned char> work(LZO1X_999_MEM_COMPRESS);
    // 12 MiB of text followed by 4 MiB of random bytes makes the 16 MiB input.
    const std::string sixteen_mib = ltx_like_text(12 << 20) + random_bytes(4 << 20, 4);
    struct {
        const char* name;
        std::string bytes;
    } inputs[] = {
        {"empty", std::string()},
        {"one byte", std::string("\x7f")},
        {"incompressible", random_bytes(1 << 20, 5)},
        {"text", ltx_like_text(1 << 20)},
        {"runs", std::string(70000, 'a') + std::string(70000, '\0')},
        {"16 MiB", sixteen_mib},
    };
    for (const auto& input : inputs) {
        for (bool best : {false, true}) {
            SCOPED_TRACE(std::string(input.name) + (best ? " lzo1x_999" : " lzo1x_1"));
            if (best && input.bytes.size() > (1 << 20)) continue;  // lzo1x_999 takes minutes on 16 MiB here
            // The buffer allows output larger than the input, since incompressible bytes grow when
            // compressed. length passes in that room and comes back as the length of the stream
            // written.
            std::string stream(input.bytes.size() + input.bytes.size() / 16 + 64 + 3, '\0');
            lzo_uint length = stream.size();
            const auto* in = reinterpret_cast<const unsigned char*>(input.bytes.data());
            auto* out = reinterpret_cast<unsigned char*>(stream.data());
            const int result = best ? lzo1x_999_compress(in, input.bytes.size(), out, &length, work.data())
                                    : lzo1x_1_compress(in, input.bytes.size(), out, &length, work.data());
            ASSERT_EQ(result, LZO_E_OK);
            stream.resize(length);
            // Comparing with == inside EXPECT_TRUE keeps a failure from printing the whole input.
            EXPECT_TRUE(lzo1x_decoded(stream, input.bytes.size()) == input.bytes);
            // And liblzo2 reads what the test compressor writes, so archives the tests make are real ones.
            const std::string ours = lzo1x_compress_for_tests(input.bytes);
            std::string back(input.bytes.size(), '\0');
            lzo_uint back_length = back.size();
            // lzo1x_decompress_safe bounds its writes by back_length and takes no work memory,
            // hence the nullptr.
            EXPECT_EQ(lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(ours.data()), ours.size(),
                                            reinterpret_cast<unsigned char*>(back.data()), &back_length, nullptr),
                      LZO_E_OK);
            EXPECT_TRUE(back == input.bytes);
        }
    }
}
#endif

static std::vector<ArchiveMember> sample_members()
{
    // Names ending in a backslash are folders with no bytes. The list mixes stored and compressed
    // files, an empty file and random bytes, in the order the table must list them back.
    std::vector<ArchiveMember> members = {
        stored_member("config\\", ""),
        stored_member("config\\misc\\", ""),
        compressed_member("config\\misc\\items.ltx", ltx_like_text(50000)),
        stored_member("config\\misc\\trade_dolg.ltx", "[trader]\r\nbuy_condition = dolg_generic_buy"),
        stored_member("config\\misc\\empty.ltx", ""),
        stored_member("textures\\ui\\noise.dds", random_bytes(3000, 6)),
    };
    return members;
}

static GameArchive opened(const std::string& path)
{
    GameArchive archive;
    ArchiveError error;
    // A failed open records a test failure with the fault number and returns the default archive;
    // the callers' size assertions then stop on it.
    EXPECT_TRUE(open_game_archive(path, archive, error)) << static_cast<int>(error.fault);
    return archive;
}

TEST(game_archive_test, every_table_coding_lists_and_reads_back_exactly)
{
    TempDirectory scratch;
    const std::vector<ArchiveMember> members = sample_members();
    // Each TableCoding writes the table differently, yet every one must list the same names in
    // order and give back the same bytes.
    for (TableCoding coding : {TableCoding::worldwide, TableCoding::russian, TableCoding::unenciphered, TableCoding::plain}) {
        SCOPED_TRACE(static_cast<int>(coding));
        scratch.write("/gamedata.db0", game_archive_bytes(members, coding));
        const GameArchive archive = opened(scratch.file("/gamedata.db0"));
        ASSERT_EQ(archive.entries.size(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            const ArchiveEntry& entry = archive.entries[i];
            EXPECT_EQ(entry.name, members[i].name);
            // A trailing backslash in the member name is what marks a folder; folders are skipped
            // for size and reading.
            EXPECT_EQ(entry.folder, members[i].name.back() == '\\');
            if (entry.folder) continue;
            EXPECT_EQ(entry.size, members[i].bytes.size());
            // packed_size must differ from size exactly for members built with a packed form.
            EXPECT_EQ(entry.packed_size != entry.size, !members[i].packed.empty());
            std::string bytes;
            ArchiveError error;
            ASSERT_TRUE(read_archive_file(archive, entry, bytes, error));
            EXPECT_TRUE(bytes == members[i].bytes) << entry.name;
        }
    }
}

TEST(game_archive_test, later_chunks_and_shared_offsets_are_read_as_the_game_does)
{
    TempDirectory scratch;
    // An INI chunk before the data (later games), and two entries on one file's bytes.
    const std::string header = "[header]\r\nauto_load = true\r\n";
    std::string data = "same bytes";
    // Past the header chunk's 8-byte head and its body, then past the data chunk's 8-byte head.
    // The header text is 28 bytes, so the data starts at 8 + 28 + 8 = 44.
    const uint32_t at = 8 + static_cast<uint32_t>(header.size()) + 8;
    // Both entries point at the same offset, which the reader must accept.
    std::string table = archive_table({stored_member("a.txt", data), stored_member("b.txt", data)}, {at, at});
    std::string archive;
    // Each chunk is a 4-byte id, a 4-byte little-endian size, then its body. Only the size's low
    // byte is set here, which holds while the body stays under 256 bytes.
    archive += std::string("\x9a\x02\x00\x00", 4) + static_cast<char>(header.size()) + std::string(3, '\0') + header;
    archive += std::string(4, '\0') + static_cast<char>(data.size()) + std::string(3, '\0') + data;
    archive += table_chunk(table, TableCoding::worldwide);
    scratch.write("/x.db0", archive);
    const GameArchive opened_archive = opened(scratch.file("/x.db0"));
    ASSERT_EQ(opened_archive.entries.size(), 2u);
    for (const ArchiveEntry& entry : opened_archive.entries) {
        std::string bytes;
        ArchiveError error;
        ASSERT_TRUE(read_archive_file(opened_archive, entry, bytes, error));
        EXPECT_EQ(bytes, data);
    }
}

// The archive of sample_members with its table rebuilt from entries whose numbers were changed.
static std::string archive_with_numbers(uint32_t size, uint32_t packed_size, uint32_t offset)
{
    // Builds a one-file archive whose data chunk holds the ten bytes at offset 8. Its table is
    // then rebuilt with the size, packed size and offset given as arguments.
    std::vector<ArchiveMember> members = {stored_member("a.txt", "0123456789")};
    std::string archive = game_archive_bytes(members, TableCoding::worldwide);
    std::string table = archive_table(members, {8});
    // Writes value little-endian at byte at of the table. Positions 2 and 6 and the last four
    // bytes are taken as the single entry's size, packed size and offset.
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) table[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(2, size);
    put(6, packed_size);
    put(table.size() - 4, offset);
    // Keeps the data chunk's 8-byte head and its ten bytes, then appends the rebuilt table.
    return archive.substr(0, 8 + 10) + table_chunk(table, TableCoding::worldwide);
}

TEST(game_archive_test, archives_that_do_not_add_up_give_the_reason)
{
    const std::string good = game_archive_bytes(sample_members());
    std::string flipped_lzo_data = good;
    // Folders have no bytes, so byte 100 of the data chunk's body falls in items.ltx's compressed
    // stream. The archive still opens, and only reading that file fails.
    flipped_lzo_data[8 + 100] = static_cast<char>(flipped_lzo_data[8 + 100] ^ 0x40);  // inside items.ltx's stream
    std::string first_chunk_other = good;
    // A first byte of 5 gives a first chunk id the reader treats as neither data nor header.
    first_chunk_other[0] = 5;
    struct {
        const char* name;
        std::string bytes;
        ArchiveFault open_fault;  // none: it opens, and reading its files gives read_fault
        ArchiveFault read_fault;
    } rows[] = {
        {"empty file", "", ArchiveFault::foreign, {}},
        {"text file", "[header]\r\nkey = value\r\n", ArchiveFault::foreign, {}},
        {"first chunk neither data nor header", first_chunk_other, ArchiveFault::foreign, {}},
        {"only the data chunk", good.substr(0, good.size() - table_chunk(archive_table(sample_members(), std::vector<uint32_t>(6, 8)), TableCoding::worldwide).size()), ArchiveFault::damaged, {}},
        {"cut in the table", good.substr(0, good.size() - 5), ArchiveFault::damaged, {}},
        {"cut in the data", good.substr(0, 5000), ArchiveFault::damaged, {}},
        {"cut in a chunk header", good.substr(0, 4), ArchiveFault::foreign, {}},
        {"table of another format", std::string(8, '\0') + table_chunk(std::string("a.txt\0\0\0\0\0\0\0\0\0", 14), TableCoding::plain), ArchiveFault::foreign, {}},
        {"offset past the data", archive_with_numbers(10, 10, 9), ArchiveFault::damaged, {}},
        {"offset before the data", archive_with_numbers(10, 10, 4), ArchiveFault::damaged, {}},
        {"packed size past the data", archive_with_numbers(10, 0xFFFFFFFF, 8), ArchiveFault::damaged, {}},
        {"size no LZO1X stream can give", archive_with_numbers(0xFFFFFFFF, 10, 8), ArchiveFault::damaged, {}},
        {"size without packed bytes", archive_with_numbers(10, 0, 8), ArchiveFault::damaged, {}},
        {"flipped bit in compressed data", flipped_lzo_data, ArchiveFault::none, ArchiveFault::damaged},
    };
    TempDirectory scratch;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        scratch.write("/bad.db0", row.bytes);
        GameArchive archive;
        ArchiveError error;
        const bool open = open_game_archive(scratch.file("/bad.db0"), archive, error);
        EXPECT_EQ(open ? ArchiveFault::none : error.fault, row.open_fault);
        if (!open) continue;
        // entries[2] is items.ltx in sample_members, the compressed member the flipped row
        // damages; only that row opens.
        const ArchiveEntry& items = archive.entries[2];
        std::string bytes;
        EXPECT_FALSE(read_archive_file(archive, items, bytes, error));
        EXPECT_EQ(error.fault, row.read_fault);
    }
    GameArchive archive;
    ArchiveError error;
    // A path that does not exist gives ArchiveFault::system with FileFault::missing, rather than
    // foreign or damaged.
    EXPECT_FALSE(open_game_archive(scratch.file("/missing.db0"), archive, error));
    EXPECT_EQ(error.fault, ArchiveFault::system);
    EXPECT_EQ(error.file_error.fault, FileFault::missing);
}

TEST(game_archive_test, any_flipped_bit_is_an_error_or_other_bytes_never_a_crash)
{
    TempDirectory scratch;
    std::vector<ArchiveMember> members = {compressed_member("a.ltx", ltx_like_text(600)), stored_member("b.bin", "raw!"),
                                          compressed_member("c.ltx", ltx_like_text(300))};
    const std::string good = game_archive_bytes(members);
    // Flips the lowest and then the highest bit of every byte in turn. Each result must either
    // fail to open with a fault, or open with every entry read at its listed size or refused as
    // damaged, and never crash.
    for (size_t at = 0; at < good.size(); ++at) {
        for (int bit : {0, 7}) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
            scratch.write("/flip.db0", bad);
            GameArchive archive;
            ArchiveError error;
            if (!open_game_archive(scratch.file("/flip.db0"), archive, error)) {
                EXPECT_NE(error.fault, ArchiveFault::none);
                continue;
            }
            for (const ArchiveEntry& entry : archive.entries) {
                std::string bytes;
                if (read_archive_file(archive, entry, bytes, error)) EXPECT_EQ(bytes.size(), entry.size);
                else EXPECT_EQ(error.fault, ArchiveFault::damaged);
            }
        }
    }
}
