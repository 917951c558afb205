/*
 * Runs the GoogleTest suite under a QCoreApplication, unless the first argument is one of three
 * switches; then the process plays that helper role instead and its result becomes the exit code,
 * with no test run.
 */
#include <QCoreApplication>
#include <cstring>
#include <gtest/gtest.h>

namespace quillmere::testing {
int holdBarriers();
int guardAllDisplays();
int sendHugeRequest();
} // namespace quillmere::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--hold-barriers") == 0) {
        return quillmere::testing::holdBarriers();
    }
    if (argc > 1 && std::strcmp(argv[1], "--guard-all-displays") == 0) {
        return quillmere::testing::guardAllDisplays();
    }
    if (argc > 1 && std::strcmp(argv[1], "--send-huge-request") == 0) {
        return quillmere::testing::sendHugeRequest();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
