#include "platform/sha256.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(sha256_test, digests_match_the_standard_and_sha256sum)
{
    struct {
        const char* name;
        std::string input;
        const char* digest;
    } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Lengths around the point where the length field no longer fits into the last block.
        {"55 bytes", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"65 bytes", std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {"119 bytes", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {"120 bytes", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sha256_hex(row.input), row.digest);
    }
}

// An attachment is hashed as it is unscrambled and a replaced file as it is read: the pieces give the
// digest of the whole, wherever they are cut.
TEST(sha256_test, pieces_and_files_give_the_digest_of_the_whole)
{
    const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const char* const digest = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    for (size_t cut : {size_t(0), size_t(1), size_t(55), size_t(56)}) {
        SCOPED_TRACE(cut);
        Sha256 hash;
        ASSERT_TRUE(hash.add(two_blocks.substr(0, cut)));
        ASSERT_TRUE(hash.add(two_blocks.substr(cut)));
        EXPECT_EQ(hash.finish_hex(), digest);
    }

    // Longer than one read: `head -c 2621440 /dev/zero | tr '\0' a | sha256sum`.
    TempDirectory dir;
    dir.write("\\a.bin", std::string(2621440, 'a'));
    FileDigest file;
    FileError error;
    ASSERT_TRUE(sha256_of_file(dir.file("\\a.bin"), file, error));
    EXPECT_EQ(file.size, 2621440u);
    EXPECT_EQ(file.sha256, "b19fda75b6c96f0cd6a27a6c371352dbe76e5a5f4ac1a10fb1352df725eb04be");
    EXPECT_FALSE(sha256_of_file(dir.file("\\missing.bin"), file, error));
    EXPECT_EQ(error.fault, FileFault::missing);
}

// Both ways of hashing bytes on their way to a writer: the writer gets every piece and the digest is
// of them all; a writer or a source that fails leaves the digest as it was, with the source's error.
TEST(sha256_test, digesting_sources_pass_every_piece_and_digest_them_all)
{
    const std::string bytes(2621440, 'a');  // the digest below is sha256sum's of the same
    const ByteSource in_pieces = [&bytes](const ByteSink& write, FileError&) {
        for (size_t at = 0; at < bytes.size(); at += 100000)
            if (!write(std::string_view(bytes).substr(at, 100000))) return false;
        return true;
    };
    const ByteSource failing = [](const ByteSink& write, FileError& error) {
        write("abc");
        error = {FileFault::in_use, 32};
        return false;
    };
    for (auto digesting : {digesting_source, digesting_source_beside}) {
        auto digest = std::make_shared<FileDigest>();
        std::string written;
        FileError error;
        EXPECT_TRUE(digesting(in_pieces, digest)(
            [&written](std::string_view piece) {
                written += piece;
                return true;
            },
            error));
        EXPECT_EQ(written, bytes);
        EXPECT_EQ(digest->size, bytes.size());
        EXPECT_EQ(digest->sha256, "b19fda75b6c96f0cd6a27a6c371352dbe76e5a5f4ac1a10fb1352df725eb04be");

        auto untouched = std::make_shared<FileDigest>();
        EXPECT_FALSE(digesting(in_pieces, untouched)([](std::string_view) { return false; }, error));
        EXPECT_FALSE(digesting(failing, untouched)([](std::string_view) { return true; }, error));
        EXPECT_EQ(error.fault, FileFault::in_use);
        EXPECT_TRUE(untouched->sha256.empty());
    }
}
