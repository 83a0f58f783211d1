// libFuzzer entry: every input is a command file.
#include "FuzzCommandFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzCommandFileInitialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzCommandFileRun(data, size);
    return 0;
}
