// The sources of the embedded stock files, read straight from the folder the build embeds them from,
// so the tests see the bytes without going through the code under test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string stock_source(const std::string& file_name)
{
#ifdef _WIN32
    const std::string folder = std::string("Z:") + SIMMERLOK_STOCK_DIR;  // Wine maps Z: to the root
#else
    const std::string folder = SIMMERLOK_STOCK_DIR;
#endif
    std::ifstream in(folder + "/" + file_name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read stock file " << file_name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
