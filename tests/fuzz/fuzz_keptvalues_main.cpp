// libFuzzer entry: every input is a file of the library's kept values.
#include "FuzzKeptValues.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzKeptValuesInitialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzKeptValuesRun(data, size);
    return 0;
}
