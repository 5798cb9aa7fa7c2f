// The main of every test suite that brings none of its own.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No display and no sound hardware: SDL's null drivers, unless the caller chose others. Set here
    // rather than by CTest so that a suite run by hand behaves the same, and so that the launcher the
    // tests start inherits them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
