#pragma once

#include <QRandomGenerator>
#include <QTest>
#include <QtGlobal>

// The seed for what the simulated C64 leaves to chance: power-on RAM and registers, and the registers
// that ROM routines do not promise to keep. KELPA_TEST_SEED in the environment chooses it (0: a fresh
// one); without it, a test run by CTest takes the fixed one that tests/CMakeLists.txt gives as
// KELPA_CTEST_SEED, so that a failure in CI repeats, and a test binary started by hand draws a fresh
// one. One seed serves every boot of a test program's run; a failing test names it.
inline quint32 testSeed()
{
    static const quint32 seed = [] {
        for (const char *name : {"KELPA_TEST_SEED", "KELPA_CTEST_SEED"}) {
            bool isNumber = false;
            const quint32 given = qEnvironmentVariable(name).toUInt(&isNumber);
            if (isNumber && given != 0)
                return given;
            if (isNumber)
                break;
        }
        quint32 fresh = 0;
        while (fresh == 0)
            fresh = QRandomGenerator::system()->generate();
        return fresh;
    }();
    return seed;
}

// For a test's cleanup(): names the seed when the test function just run has failed.
inline void reportSeedOfFailure()
{
    if (QTest::currentTestFailed())
        qWarning("simulator seed of the failing run: %u (KELPA_TEST_SEED=%u repeats it)", testSeed(), testSeed());
}
