/*
 * Makes a uniquely named folder when a TempDir is built and deletes its tree when it dies; a
 * separate function picks and creates the folder for kept output.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace qm::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error_code a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path OutputFolder() {
    const char* out = std::getenv("QM_TEST_OUTPUT");
    std::filesystem::path p = out && *out ? std::filesystem::path(out) : std::filesystem::temp_directory_path();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

}  // namespace qm::test
