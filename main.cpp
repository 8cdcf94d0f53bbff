#include "toolkit/toolkit.h"
#include "scenes/zumora.h"

int main(int argc, char** argv)
{
    return Toolkit::Run(argc, argv, Zumora::Main);
}
