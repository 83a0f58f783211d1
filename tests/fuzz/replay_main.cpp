// Runs the fuzzer's seed corpus and the inputs that once found faults through
// the same code as the fuzzer, in the ordinary builds (no libFuzzer needed).
#include "FuzzCommandFile.h"
#include "ReplayInputs.h"

int main(int argc, char** argv)
{
    FuzzCommandFileInitialize(&argc, &argv);
    return ReplayInputs({VELMORA_FUZZ_DIR "/corpus", VELMORA_FUZZ_DIR "/regressions"}, FuzzCommandFileRun);
}
