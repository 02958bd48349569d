/*
 * Sets up the allocator before the game starts, then returns runGame's result as the exit code.
 */
#include <iostream>

#include "app/Startup.hpp"
#include "core/Platform.hpp"

int main(int argc, char** argv)
{
    dz::shareOneAllocatorPool();
    return dz::runGame(argc, argv, std::cout, std::cerr);
}
