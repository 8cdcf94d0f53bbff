#include "toolkit.h"
#include "zumora.h"

int main(int argc, char** argv)
{
    return Toolkit::Run(argc, argv, Zumora::Main);
}
