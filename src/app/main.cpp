#include <iostream>

#include "app/Startup.hpp"

int main(int argc, char** argv)
{
    return dz::runGame(argc, argv, std::cout, std::cerr);
}
