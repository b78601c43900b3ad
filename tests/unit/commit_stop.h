// The test-only stop of a commit: with this environment variable holding a number k, a test build
// (the unit tests, the programs' test builds) ends abruptly with exit code 3 right after the k-th
// rename of a commit (0: right before the journal's own rename, with the journal written beside
// itself), so the tests can prove that recovery undoes a commit cut at any point. The
// released programs and simmerlok-cli carry no such stop: commit_stop.cpp is linked into test builds
// only.
#pragma once

constexpr const char* STOP_AFTER_MOVE_VARIABLE = "SIMMERLOK_STOP_AFTER_MOVE";
constexpr int STOPPED_EXIT_CODE = 3;
