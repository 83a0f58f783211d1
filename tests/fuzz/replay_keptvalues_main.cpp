// Runs the kept values fuzzer's seed corpus and the inputs that once found
// faults through the same code as the fuzzer, in the ordinary builds.
#include "FuzzKeptValues.h"
#include "ReplayInputs.h"

int main(int argc, char** argv)
{
    FuzzKeptValuesInitialize(&argc, &argv);
    return ReplayInputs({VELMORA_FUZZ_DIR "/keptvalues/corpus", VELMORA_FUZZ_DIR "/keptvalues/regressions"},
                        FuzzKeptValuesRun);
}
