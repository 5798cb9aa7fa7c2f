#include <cstdio>

int main() {
    std::puts("glintmere: the launcher is not built yet");
    return 0;
}
