#include "sim/liverun.h"

#include "sim/keydecode.h"
#include "sim/machine.h"
#include "sim/rommachine.h"

namespace kelpasim {

void LiveRun::begin(const BootResult &result)
{
    const uint64_t toTop = uint64_t(Vic::linesPerFrame - rasterLine()) * Vic::cyclesPerLine;
    firstFrame_ = cycles() + toTop - frameCycles;
    stop_ = stopAtStart(result);
}

void LiveRun::runFrame()
{
    if (stop_)
        return;
    stop_ = runUntil((frames_ + 1) * frameCycles + firstFrame_);
    ++frames_;
}

namespace {

// The stand-ins' keyboard is the KERNAL's buffer: a key typed goes in as its code on the next scan of
// the 1/60 s interrupt, and a release has nothing to undo. The Commodore key alone types nothing.
class StandInLiveRun final : public LiveRun
{
public:
    explicit StandInLiveRun(std::unique_ptr<Machine> machine) : machine_(std::move(machine)) {}

    void press(int, const LiveKey &key) override
    {
        if (key.kind == LiveKey::Kind::Typed)
            machine_->keyboard().type(key.code);
    }
    void release(int) override {}
    void pressRestore() override { machine_->pressRestore(); }
    ScreenState screen() const override { return machine_->screenNow(); }
    VicFrame frame() const override { return machine_->frame(); }
    uint64_t cycles() const override { return machine_->cycles(); }
    int rasterLine() const override { return machine_->bus().vic().line(); }

protected:
    std::optional<LiveStop> runUntil(uint64_t cycle) override { return machine_->runLive(cycle); }
    // What the stand-ins did not run, the end at READY., a BASIC error and a crash end what they follow.
    std::optional<LiveStop> stopAtStart(const BootResult &result) const override
    {
        const ProgramRun &run = result.afterStart;
        if (run.outcome == AfterStart::Running)
            return std::nullopt;
        return LiveStop{run.outcome, run.address, run.message};
    }

private:
    std::unique_ptr<Machine> machine_;
};

// On the user's ROMs a key goes down on the matrix where the user's KERNAL's decode tables have its code
// (with Shift, the Commodore key or CTRL where the code lies in their tables), and comes up on release.
class RomLiveRun final : public LiveRun
{
public:
    RomLiveRun(std::unique_ptr<RomMachine> machine, const C64Roms &roms) : machine_(std::move(machine))
    {
        std::string error;
        tables_ = KeyDecodeTables::find(roms.kernal, error);
        if (!tables_)
            keysUnavailable_ = error;
    }

    void press(int id, const LiveKey &key) override
    {
        if (!tables_)
            return;
        const std::optional<MatrixKey> matrixKey = key.kind == LiveKey::Kind::Commodore
            ? std::optional<MatrixKey>(MatrixKey{tables_->commodoreKey(), std::nullopt})
            : tables_->keyFor(key.code);
        if (matrixKey)
            machine_->pressLive(id, *matrixKey);
    }
    void release(int id) override { machine_->releaseLive(id); }
    void pressRestore() override { machine_->pressRestore(); }
    ScreenState screen() const override { return machine_->screenNow(); }
    VicFrame frame() const override { return machine_->frame(); }
    uint64_t cycles() const override { return machine_->cycles(); }
    int rasterLine() const override { return machine_->rasterLine(); }
    std::optional<std::string> keysUnavailable() const override { return keysUnavailable_; }

protected:
    std::optional<LiveStop> runUntil(uint64_t cycle) override { return machine_->runLive(cycle); }
    // The real KERNAL and BASIC go on from READY., an error and a BRK as the C64 does; only a 6510 that
    // an opcode stopped goes no further.
    std::optional<LiveStop> stopAtStart(const BootResult &) const override { return machine_->cpuStop(); }

private:
    std::unique_ptr<RomMachine> machine_;
    std::optional<KeyDecodeTables> tables_;
    std::optional<std::string> keysUnavailable_;
};

bool liveAfter(const BootResult &result)
{
    return result.end == BootEnd::ProgramStarted && !result.stopped;
}

} // namespace

LiveBoot bootLive(const std::vector<uint8_t> &romImage, const BootOptions &options)
{
    LiveBoot boot;
    const std::optional<BootResult> refused = refusedImage(romImage);
    if (refused) {
        boot.result = *refused;
        return boot;
    }
    const uint32_t seed = bootSeed(options);
    if (options.roms) {
        auto machine = std::make_unique<RomMachine>(romImage, options, seed);
        boot.result = machine->run();
        machine->detachWatch();
        if (liveAfter(boot.result))
            boot.live = std::make_unique<RomLiveRun>(std::move(machine), *options.roms);
    } else {
        auto machine = std::make_unique<Machine>(romImage, options, seed);
        boot.result = machine->run();
        machine->detachWatch();
        if (liveAfter(boot.result))
            boot.live = std::make_unique<StandInLiveRun>(std::move(machine));
    }
    if (boot.live)
        boot.live->begin(boot.result);
    return boot;
}

} // namespace kelpasim
