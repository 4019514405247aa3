/*
 * Prints a fixed notice and ends with success, opening no window.
 */
#include <cstdio>

int main() {
    std::puts("The windows of the program are not built yet.");
    return 0;
}
