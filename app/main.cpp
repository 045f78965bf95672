#include <cstdio>

int main()
{
    std::puts("Jessamar: the main window is not built yet.");
    return 0;
}
